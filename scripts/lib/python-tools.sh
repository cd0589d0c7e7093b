# shellcheck shell=bash
# Shared by the scripts that install the developer tools' Python libraries from Debian: the
# charts' (scripts/chart-tools.sh) and the sweep's (scripts/sweep-tools.sh). Sourced, never run.
#   need_python_module TOOL MODULE PACKAGE
# installs PACKAGE when Debian's own Python (which the Debian packages serve; a python3 earlier
# on PATH may be another) cannot import MODULE; TOOL names the script in its lines.
# shellcheck source=scripts/lib/apt-install.sh
source "${BASH_SOURCE[0]%/*}/apt-install.sh"

need_python_module() {
  local tool=$1 module=$2 package=$3 python=/usr/bin/python3
  [ -x "$python" ] || python=python3
  if "$python" -c "import $module" 2>/dev/null; then return 0; fi
  apt_install "$tool" "$package"
}
