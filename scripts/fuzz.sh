#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang and libFuzzer and runs each for a bounded time:
# ZUZOD_FUZZ_SECONDS per target (default 60), all side by side, as CTest's fuzz label. What a
# fuzzer finds is kept under build/fuzz/fuzz/artifacts; a run fails if it finds anything.
set -euo pipefail
cd "$(dirname "$0")/.."
# clang and its libFuzzer runtime serve only this stage, so they are installed here.
./scripts/setup.sh clang libclang-rt-dev
source scripts/lib/stages.sh
seconds="${ZUZOD_FUZZ_SECONDS:-60}"
configure fuzz -DZUZOD_FUZZ_SECONDS="$seconds"
build fuzz "building the fuzz targets"
stage "fuzzing, ${seconds} s a target"
run_tests build/fuzz "fuzzing" ctest --preset fuzz -j4
