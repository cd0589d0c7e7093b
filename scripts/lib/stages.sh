# shellcheck shell=bash
# Shared by the scripts that build and test: each stage says one line, and a build or a test
# run shows its progress on that line (updated in place on a terminal, written once at the end
# otherwise); what a failure printed is shown in full. Sourced, never run.
#   stage TEXT                          one line: "zuzod: TEXT"
#   configure PRESET [ARGS...]          cmake --preset PRESET ARGS, quiet unless it fails
#   build PRESET LABEL [ARGS...]        cmake --build --preset PRESET ARGS, with a percentage
#   run_tests BUILD_DIR LABEL CTEST...  ctest's run on one line, then failures in full, skips
#                                       with their reason and a summary; fails as ctest does
# The logs of the last configure and build of each preset are kept in build/logs/.

stage() { printf 'zuzod: %s\n' "$*"; }

# Rewrites the current line on a terminal; elsewhere says nothing until the line is done.
_progress() { if [ -t 1 ]; then printf '\r\033[Kzuzod: %s' "$*"; fi; }
_done() { if [ -t 1 ]; then printf '\r\033[K'; fi; printf 'zuzod: %s\n' "$*"; }

# mawk, Debian's awk, reads a pipe in blocks unless told otherwise; progress must show as it comes.
_awk() { if awk -W version 2>/dev/null | grep -q mawk; then awk -W interactive "$@"; else awk "$@"; fi; }

_log_dir() { mkdir -p build/logs && echo build/logs; }

configure() {
  local preset=$1 log
  shift
  log="$(_log_dir)/$preset-configure.log"
  # A build folder that an older checkout made for Make is set up again for Ninja (cmake would
  # refuse it); what was built in it is built again.
  local cache="build/$preset/CMakeCache.txt"
  if [ -f "$cache" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$cache"; then
    stage "build/$preset was set up for another build tool; setting it up again for Ninja"
    rm -rf "build/$preset/CMakeCache.txt" "build/$preset/CMakeFiles"
  fi
  if ! cmake --preset "$preset" "$@" >"$log" 2>&1; then
    cat "$log" >&2
    stage "configuring the $preset build failed (log: $log)" >&2
    return 1
  fi
}

build() {
  local preset=$1 label=$2 log status
  shift 2
  log="$(_log_dir)/$preset-build.log"
  _progress "$label: 0%"
  set +e
  local tty=""
  if [ -t 1 ]; then tty=1; fi
  cmake --build --preset "$preset" "$@" 2>&1 | tee "$log" | _awk -v label="$label" -v tty="$tty" '
    match($0, /^\[[0-9]+\/[0-9]+\]/) {
      split(substr($0, 2, RLENGTH - 2), step, "/")
      percent = int(100 * step[1] / step[2])
      if (tty && percent != shown) { printf "\r\033[Kzuzod: %s: %d%%", label, percent; shown = percent; fflush() }
    }'
  status=${PIPESTATUS[0]}
  set -e
  if [ "$status" -ne 0 ]; then
    [ -t 1 ] && printf '\r\033[K'
    # Everything but the progress lines: the failed command and what the compiler said.
    grep -v '^\[[0-9]*/[0-9]*\] ' "$log" >&2 || true
    stage "$label failed (log: $log)" >&2
    return "$status"
  fi
  _done "$label: 100%"
}

run_tests() {
  local dir=$1 label=$2 status
  shift 2
  set +e
  local tty=""
  if [ -t 1 ]; then tty=1; fi
  "$@" --output-on-failure 2>&1 | _awk -v label="$label" -v tty="$tty" -v lastlog="$dir/Testing/Temporary/LastTest.log" '
    function clear() { if (tty && shown) { printf "\r\033[K"; shown = 0 } }
    function name_of(line) {
      sub(/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /, "", line)
      sub(/ \.+.*$/, "", line)
      sub(/ +(\*\*\*|Passed|Failed|Not Run|Skipped).*$/, "", line)
      return line
    }
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
      split($1, count, "/"); done = count[1]; total = count[2]; infail = 0
      if ($0 ~ / Passed +[0-9.]+ sec$/) { passed++ }
      else if ($0 ~ /\*\*\*Skipped|Not Run|\*\*\*Disabled/) { skips[++nskips] = name_of($0) }
      else { clear(); line = $0; gsub(/ \.\.\.+ */, " ... ", line); print line; infail = 1; failed++ }
      if (tty) { printf "\r\033[Kzuzod: %s: %d/%d tests%s", label, done, total, failed ? ", " failed " failed" : ""; shown = 1; fflush() }
      next
    }
    /^ *Start +[0-9]+: / || /^Test project / || /^Total Test time/ { infail = 0; next }
    /^$/ { if (infail) print; next }
    /tests passed, [0-9]+ tests failed out of/ { summary = $0; infail = 0; next }
    /^The following tests did not run:/ { section = "skip"; next }
    /^Label Time Summary:/ { section = "labels"; next }
    section == "labels" && /^[A-Za-z0-9_-]+ += / { next }
    /^The following tests FAILED:/ { section = "fail"; clear(); print; next }
    section == "skip" && /^\t/ { next }
    { clear(); print }
    END {
      clear()
      # Why each skipped test was skipped: the line after gtest'"'"'s "Skipped", from the full log.
      for (i = 1; i <= nskips; i++) {
        reason = ""; inblock = 0; after = 0
        while ((getline line < lastlog) > 0) {
          if (line ~ /^[0-9]+\/[0-9]+ Test: /) { t = line; sub(/^[0-9]+\/[0-9]+ Test: /, "", t); inblock = (t == skips[i]); continue }
          if (!inblock) continue
          if (after && line != "") { reason = line; break }
          if (line ~ /: Skipped$/) after = 1
          if (line ~ /^<end of output>/) inblock = 0
        }
        close(lastlog)
        printf "zuzod: skipped %s: %s\n", skips[i], reason == "" ? "(no reason given)" : reason
      }
      if (summary == "") summary = "no result from ctest"
      printf "zuzod: %s: %s\n", label, summary
    }'
  status=${PIPESTATUS[0]}
  set -e
  return "$status"
}
