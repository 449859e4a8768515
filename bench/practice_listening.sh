#!/usr/bin/env bash
# Runs the listening benchmark on both sound servers that Debian desktops run,
# each private to the run, with a private X server and D-Bus session.
#   bash bench/practice_listening.sh [MINUTES]   (default 10: how long the
#   memory is watched on each server; needs the everyday build)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target veltrane veltrane_audio > /dev/null
. scripts/xvfb.sh
trap stop_private_xvfb EXIT
start_private_xvfb
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
export PYTHONPATH="$PWD/tests/sound:$PWD/tests:$PWD/tests/accessibility"
for server in pulseaudio pipewire; do
    dbus-run-session -- /usr/bin/python3 bench/practice_listening.py "$server" build/veltrane \
        "${1:-10}"
done
