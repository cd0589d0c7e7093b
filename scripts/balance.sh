#!/usr/bin/env bash
# Runs simulated players and makes the balance report: installs what the charts need
# (python3-matplotlib; the game itself does not need it), builds the release version and runs
# `zuzod --simulate` with the arguments given (e.g. --players 1000 --skill casual --out DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/chart-tools.sh
source scripts/lib/stages.sh
configure release
build release "building the game" --target zuzod
exec build/release/zuzod --simulate "$@"
