# shellcheck shell=bash
# Installs Debian packages quietly, as root or through sudo. Shared by scripts/setup.sh and the
# developer tools' installers (scripts/lib/python-tools.sh). Sourced, never run.
#   apt_install TOOL PACKAGE...
# TOOL names the calling script in its lines; returns 1, saying so, when the machine gives
# neither root nor sudo.
apt_install() {
  local tool=$1
  shift
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      as_root=(sudo)
    else
      echo "$tool: these packages are missing and neither root nor sudo is available: $*" >&2
      return 1
    fi
  fi
  echo "$tool: installing $*"
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq >/dev/null
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "$@" >/dev/null
}
