#!/usr/bin/env bash
# The balance sweep on a local Dask cluster over loopback (tests/tools/sweep_test.py): installs
# Dask's distributed scheduler (scripts/sweep-tools.sh) and runs the sweep's test against the
# release program of the package build, since a sanitizer build plays too slowly for the
# hundreds of players the test compares.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/sweep-tools.sh
cmake --preset package >/dev/null
cmake --build --preset package -j"$(nproc)" --target zuzod >/dev/null
python=/usr/bin/python3
[ -x "$python" ] || python=python3
echo "test-sweep: tools/sweep.py on a local cluster of 2 workers"
ZUZOD_PROGRAM="$PWD/build/package/zuzod" ZUZOD_REMINDERS=memory \
  "$python" -W ignore::DeprecationWarning tests/tools/sweep_test.py
