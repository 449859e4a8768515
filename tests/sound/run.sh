#!/usr/bin/env bash
# Hears Veltrane for real: a private PulseAudio with a null sink, a private X
# server, the real program playing 3/2, and the sink's monitor recorded with
# parec and analysed.
#   run.sh PROGRAM
# Exit 77 (skipped, and said so) only when a tool is missing: the sound
# server, or Qt Multimedia, without which the build has no sound output.
set -euo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)

. "$here/pulse.sh"
. "$here/../../scripts/xvfb.sh"
trap 'stop_private_xvfb; stop_private_pulse' EXIT
for tool in Xvfb xdotool /usr/bin/python3; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
if [ ! -e "$(dirname "$program")/plugins/libveltrane_audio.so" ]; then
    echo "SKIP: built without Qt Multimedia (qt6-multimedia-dev): there is no sound output to hear"
    exit 77
fi
start_private_pulse || exit
start_private_xvfb

export QT_QPA_PLATFORM=xcb
PYTHONPATH="$here:$here/.." /usr/bin/python3 "$here/hear_interval.py" "$program"
