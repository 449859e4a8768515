#!/usr/bin/env bash
# Veltrane's Practice window beside lingot, Debian's instrument tuner, on the
# same tones at the same private PulseAudio, under a private X server and
# D-Bus session (bench/against_lingot.py tells what is measured and how).
#   bash bench/against_lingot.sh   (needs the everyday build)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target veltrane veltrane_audio > /dev/null
. scripts/xvfb.sh
trap stop_private_xvfb EXIT
start_private_xvfb
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
export PYTHONPATH="$PWD/bench:$PWD/tests/sound:$PWD/tests:$PWD/tests/accessibility"
dbus-run-session -- /usr/bin/python3 bench/against_lingot.py build/veltrane
