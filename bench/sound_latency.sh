#!/usr/bin/env bash
# Runs the sound latency benchmark with a private PulseAudio and X server.
#   bash bench/sound_latency.sh [LATER_PLAYS]   (default 10; needs the everyday build)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target veltrane veltrane_audio > /dev/null
. tests/sound/pulse.sh
. scripts/xvfb.sh
trap 'stop_private_xvfb; stop_private_pulse' EXIT
start_private_pulse
start_private_xvfb
export QT_QPA_PLATFORM=xcb
/usr/bin/python3 bench/sound_latency.py build/veltrane "${1:-10}"
