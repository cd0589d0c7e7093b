#!/usr/bin/env bash
# The balance sweep on a local Dask cluster over loopback (tests/tools/sweep_test.py): installs
# Dask's distributed scheduler (scripts/sweep-tools.sh) and runs the sweep's test against the
# release program of the package build, since a sanitizer build plays too slowly for the
# hundreds of players the test compares. Quiet when it passes; a failure prints the test's output.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/stages.sh
./scripts/sweep-tools.sh
configure package
build package "building the program for the sweep" --target zuzod
python=/usr/bin/python3
[ -x "$python" ] || python=python3
log=$(mktemp /tmp/zuzod-test-sweep.XXXXXX)
trap 'rm -f "$log"' EXIT
if ! ZUZOD_PROGRAM="$PWD/build/package/zuzod" ZUZOD_REMINDERS=memory \
     "$python" -W ignore::DeprecationWarning tests/tools/sweep_test.py >"$log" 2>&1; then
  cat "$log" >&2
  stage "the sweep's test on a local Dask cluster failed" >&2
  exit 1
fi
stage "the sweep on a local Dask cluster: $(grep -E '^Ran [0-9]+ tests' "$log")"
