#!/usr/bin/env bash
# Installs what tools/sweep.py runs balance sweeps with, when it is missing: the charts' tools
# for its compare report (scripts/chart-tools.sh) and Dask's distributed scheduler from Debian
# (python3-distributed). Only the sweep and its test call it; playing needs none of it. The same
# package on every machine of a cluster gives `dask scheduler` and `dask worker`.
set -euo pipefail
"$(dirname "$0")/chart-tools.sh"
# Debian's own Python, which the Debian package serves (a python3 earlier on PATH may be another).
python=/usr/bin/python3
[ -x "$python" ] || python=python3
if "$python" -c 'import distributed' 2>/dev/null; then exit 0; fi
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "sweep-tools: python3-distributed is missing and neither root nor sudo is available" >&2
  exit 1
fi
echo "sweep-tools: installing python3-distributed"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq >/dev/null
"${as_root[@]}" apt-get install -y -qq --no-install-recommends python3-distributed >/dev/null
