# shellcheck shell=bash
# Shared by the scripts that install the developer tools' Python libraries from Debian: the
# charts' (scripts/chart-tools.sh) and the sweep's (scripts/sweep-tools.sh). Sourced, never run.
#   need_python_module TOOL MODULE PACKAGE
# installs PACKAGE when Debian's own Python (which the Debian packages serve; a python3 earlier
# on PATH may be another) cannot import MODULE; TOOL names the script in its lines.
need_python_module() {
  local tool=$1 module=$2 package=$3 python=/usr/bin/python3
  [ -x "$python" ] || python=python3
  if "$python" -c "import $module" 2>/dev/null; then return 0; fi
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      as_root=(sudo)
    else
      echo "$tool: $package is missing and neither root nor sudo is available" >&2
      return 1
    fi
  fi
  echo "$tool: installing $package"
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq >/dev/null
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "$package" >/dev/null
}
