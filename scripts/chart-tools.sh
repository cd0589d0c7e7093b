#!/usr/bin/env bash
# Installs what tools/balance_report.py draws its charts with (python3-matplotlib), when it is
# missing. Only the commands that make charts call it; playing needs none of it.
set -euo pipefail
# Debian's own Python, which the Debian package serves (a python3 earlier on PATH may be another).
python=/usr/bin/python3
[ -x "$python" ] || python=python3
if "$python" -c 'import matplotlib' 2>/dev/null; then exit 0; fi
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "chart-tools: python3-matplotlib is missing and neither root nor sudo is available" >&2
  exit 1
fi
echo "chart-tools: installing python3-matplotlib"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq >/dev/null
"${as_root[@]}" apt-get install -y -qq --no-install-recommends python3-matplotlib >/dev/null
