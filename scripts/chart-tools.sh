#!/usr/bin/env bash
# Installs what tools/balance_report.py draws its charts with (python3-matplotlib), when it is
# missing. Only the commands that make charts call it; playing needs none of it.
set -euo pipefail
source "$(dirname "$0")/lib/python-tools.sh"
need_python_module chart-tools matplotlib python3-matplotlib
