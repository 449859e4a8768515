#!/usr/bin/env bash
# Hears Veltrane for real: a sound server of the test's own with a null sink
# (PulseAudio, or PipeWire with its PulseAudio service), a private X server, a
# private D-Bus session with the accessibility bus, the real program playing
# 3/2, and the sink's monitor recorded with parec and analysed.
#   run.sh pulseaudio|pipewire PROGRAM [SCRIPT [ARGUMENTS...]]
# SCRIPT is the check to run in that setting: hear_interval.py (Play, by
# default), hear_practice.py (the Practice window) or hear_drone.py (the
# drone), with its own ARGUMENTS.
# Exit 77 (skipped, and said so) only when a tool is missing: the sound
# server, or PulseAudio's client library, without which the build has no
# sound output.
set -euo pipefail
server=$1
program=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
script=${3:-hear_interval.py}
here=$(cd "$(dirname "$0")" && pwd)

for tool in Xvfb xdotool dbus-run-session /usr/bin/python3; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
missing=$(cd "$here" && /usr/bin/python3 -c \
    "import soundserver; print(' '.join(soundserver.missing_tools('$server')))")
[ -z "$missing" ] || { echo "SKIP: $missing not installed"; exit 77; }
if [ ! -e "$(dirname "$program")/plugins/libveltrane_audio.so" ]; then
    echo "SKIP: built without PulseAudio's client library (libpulse-dev): there is no sound output to hear"
    exit 77
fi

. "$here/../../scripts/xvfb.sh"
# Settings of its own: the program reads none of the user's.
config=$(mktemp -d)
export XDG_CONFIG_HOME=$config
trap 'stop_private_xvfb; rm -rf "$config"' EXIT
start_private_xvfb

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
export PYTHONPATH="$here:$here/..:$here/../accessibility"
dbus-run-session -- /usr/bin/python3 "$here/$script" "$server" "$program" "${@:4}"
