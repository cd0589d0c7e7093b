#!/usr/bin/env bash
# Builds the release version and prints the table of performance figures, each beside its
# floor (a plain SDL2 program doing the same work) measured in the same run, with its goal.
# Extra arguments go to the figures program (--quick: fewer repeats).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
source scripts/lib/stages.sh
configure release
build release "building the benchmarks"
./build/release/bench/figures "$@"
