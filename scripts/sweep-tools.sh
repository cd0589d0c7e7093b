#!/usr/bin/env bash
# Installs what tools/sweep.py runs balance sweeps with, when it is missing: the charts' tools
# for its compare report (scripts/chart-tools.sh) and Dask's distributed scheduler from Debian
# (python3-distributed). Only the sweep and its test call it; playing needs none of it. The same
# package on every machine of a cluster gives `dask scheduler` and `dask worker`.
set -euo pipefail
"$(dirname "$0")/chart-tools.sh"
source "$(dirname "$0")/lib/python-tools.sh"
need_python_module sweep-tools distributed python3-distributed
