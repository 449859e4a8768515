#!/usr/bin/env bash
# Runs the start-up benchmark on a private X server.
#   bash bench/startup.sh [RUNS]     (default 15; needs the everyday build)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target veltrane bare_window > /dev/null
. scripts/xvfb.sh
start_private_xvfb
trap stop_private_xvfb EXIT
export QT_QPA_PLATFORM=xcb
/usr/bin/python3 bench/startup.py build/veltrane build/bench/bare_window "${1:-15}"
