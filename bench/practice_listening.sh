#!/usr/bin/env bash
# Runs the listening benchmark on both sound servers that Debian desktops run,
# each private to the run, with a private X server and D-Bus session; then,
# on each, the program's own sound taken out of what it hears: the drone
# alone for a minute, a voice over it at 6, 0, -6 and -12 dB, and a Play,
# with what falls short of the measures said (tests/sound/hear_practice.py
# --report).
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
config=$(mktemp -d)
trap 'stop_private_xvfb; rm -rf "$config"' EXIT
for server in pulseaudio pipewire; do
    XDG_CONFIG_HOME=$config dbus-run-session -- /usr/bin/python3 tests/sound/hear_practice.py \
        "$server" build/veltrane --own-sound 60 --levels 6,0,-6,-12 --report |
        grep -E 'drone|voice|Play|short'
done
