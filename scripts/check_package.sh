#!/usr/bin/env bash
# The desktop program as a player installs it: validates the desktop entry and the AppStream
# metainfo (appstreamcli --pedantic --strict), builds the Debian package (cpack -G DEB), checks it
# with lintian (any error or warning fails; the package's own overrides say why each note it
# overrides is wrong), unpacks it into a scratch root and runs the installed program from there,
# headless with a short script; fails when a file is missing from the package or the program
# cannot find its assets. Installs the validators it needs itself. Quiet when all is well: one
# line at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh desktop-file-utils appstream dpkg-dev lintian

fail() { echo "check_package: $*" >&2; exit 1; }

log=$(mktemp /tmp/zuzod-check-package.XXXXXX)
root=$(mktemp -d /tmp/zuzod-root.XXXXXX)
trap 'rm -rf "$root" "$log"' EXIT

desktop-file-validate packaging/org.zuzod.Zuzod.desktop || fail "the desktop entry does not validate"

source scripts/lib/stages.sh
configure package
# The metainfo as configured, with the game's page from the settings. Pedantic hints are shown
# but pass; anything above them fails. (The one hint left: the id's capital letters, which the
# desktop entry, the icons and the window class share.)
appstreamcli validate --pedantic --strict --no-net build/package/org.zuzod.Zuzod.metainfo.xml >"$log" 2>&1 ||
  { cat "$log" >&2; fail "the metainfo does not validate"; }
build package "building the package"
# And as installed, with its translations merged in.
appstreamcli validate --pedantic --strict --no-net build/package/metainfo/org.zuzod.Zuzod.metainfo.xml >"$log" 2>&1 ||
  { cat "$log" >&2; fail "the translated metainfo does not validate"; }
rm -f build/package/zuzod_*.deb
(cd build/package && cpack -G DEB) >"$log" 2>&1 || { cat "$log" >&2; fail "cpack cannot build the package"; }
deb=$(ls build/package/zuzod_*.deb)

# lintian as Debian's archive runs it, and pedantic: anything it reports at any level but the
# informational ones fails the check.
lintian --pedantic --fail-on error,warning,pedantic "$deb" >"$log" 2>&1 ||
  { cat "$log" >&2; fail "lintian finds fault with $deb"; }

fields=$(dpkg-deb --field "$deb" Package Section Depends Maintainer)
grep -q "^Section: games$" <<<"$fields" || fail "$deb: not in section games"
grep -q "^Depends: .*libsdl2" <<<"$fields" || fail "$deb: the dependencies were not computed from the libraries"

dpkg -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/org.zuzod.Zuzod.desktop" || fail "the installed desktop entry does not validate"
for f in usr/games/zuzod usr/share/doc/zuzod/copyright usr/share/doc/zuzod/changelog.gz usr/share/zuzod/art/manifest.json usr/share/zuzod/settings/knifegame.json \
         usr/share/zuzod/sounds/background.json usr/share/applications/org.zuzod.Zuzod.desktop \
         usr/share/metainfo/org.zuzod.Zuzod.metainfo.xml usr/share/icons/hicolor/scalable/apps/org.zuzod.Zuzod.svg \
         usr/share/icons/hicolor/48x48/apps/org.zuzod.Zuzod.png usr/share/icons/hicolor/256x256/apps/org.zuzod.Zuzod.png \
         usr/share/man/man6/zuzod.6.gz; do
  [ -e "$root/$f" ] || fail "$deb: /$f is missing"
done
[ ! -e "$root/usr/share/zuzod/art/src" ] || fail "$deb: the art's sources were packaged"
# Every language of po/ has its catalogue, and the faces for Japanese, Chinese and Korean ship.
for po in po/*.po; do
  [ -e "$po" ] || continue
  lang=$(basename "$po" .po)
  [ -e "$root/usr/share/locale/$lang/LC_MESSAGES/zuzod.mo" ] || fail "$deb: the $lang catalogue is missing"
done
for lang in ja zh_CN ko; do
  [ -e "$root/usr/share/zuzod/fonts/NotoSansCJK-Bold-$lang.otf" ] || fail "$deb: the $lang face is missing"
done

# The installed program on its own: no assets but the packaged ones, scratch user folders.
printf 'seconds 5\npress playBtn\nseconds 1\ndump\nquit\n' >"$root/smoke.txt"
home="$root/home"
mkdir -p "$home"
if ! env -u ZUZOD_ASSETS HOME="$home" XDG_CACHE_HOME="$home/.cache" \
      "$root/usr/games/zuzod" --headless --script "$root/smoke.txt" --trace "$root/trace.jsonl" 2>"$root/stderr"; then
  cat "$root/stderr" >&2
  fail "the installed program did not run"
fi
grep -q '"name":"knifegame"' "$root/trace.jsonl" || fail "the installed program did not reach the game scene"
grep -q '"phase".*"Playing"' "$root/trace.jsonl" || fail "the installed program did not start a round"
# Read whole (no grep -q): a grep that stops at the first match would leave the program's second
# write to a closed pipe, and pipefail would call a good --help wrong.
"$root/usr/games/zuzod" -h | grep -- "--fullscreen" >/dev/null || fail "the installed program's --help is wrong"

# As the desktop's menu starts it: the entry's command found on the PATH, its icon in the theme.
entry="$root/usr/share/applications/org.zuzod.Zuzod.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
ls "$root"/usr/share/icons/hicolor/*/apps/"$icon".* >/dev/null 2>&1 || fail "the entry's icon $icon is not in the hicolor theme"
printf 'seconds 5\nquit\n' >"$root/menu.txt"
env -u ZUZOD_ASSETS PATH="$root/usr/games:$PATH" HOME="$home" XDG_CACHE_HOME="$home/.cache" \
  $exec_line --headless --script "$root/menu.txt" --trace "$root/menu.jsonl" 2>"$root/stderr" ||
  { cat "$root/stderr" >&2; fail "the entry's command '$exec_line' does not start the game"; }
grep -q '"name":"knifegame"' "$root/menu.jsonl" || fail "started from the entry, the game did not reach its scene"
echo "check_package: $deb installs, validates and runs"
