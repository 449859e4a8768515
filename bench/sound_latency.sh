#!/usr/bin/env bash
# Runs the sound latency benchmark on both sound servers that Debian desktops
# run, each private to the run (tests/sound/soundserver.py), with a private X
# server and D-Bus session.
#   bash bench/sound_latency.sh [LATER_PLAYS [drone]]   (default 10; needs the everyday build)
# With "drone", only the drone's Ctrl+D is measured.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target veltrane veltrane_audio > /dev/null
. scripts/xvfb.sh
trap stop_private_xvfb EXIT
start_private_xvfb
export QT_QPA_PLATFORM=xcb
for server in pulseaudio pipewire; do
    dbus-run-session -- /usr/bin/python3 bench/sound_latency.py "$server" build/veltrane "${1:-10}" ${2:-}
done
