#!/usr/bin/env bash
# Runs the start-up benchmark on a private X server.
#   bash bench/startup.sh [RUNS]     (default 15; needs the everyday build)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target veltrane bare_window > /dev/null
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2> /dev/null' EXIT
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
/usr/bin/python3 bench/startup.py build/veltrane build/bench/bare_window "${1:-15}"
