#!/usr/bin/env bash
# The tanpura drone of the real program for ten minutes (or MINUTES) with
# both cores kept busy by other work, on a private PulseAudio and a private
# PipeWire (or the one named): the recording at the null sink's monitor never
# falls silent for more than 20 ms and never clicks (on PipeWire, no more than
# a plain pacat stream beside it), and the program's resident memory at the
# end is within 1 MiB of its first minute's. The everyday test runs the same
# check for a minute; this is the long run, not part of the test suite.
#   bash bench/drone_soak.sh [MINUTES] [pulseaudio|pipewire]   (needs the everyday build)
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
servers=${2:-pulseaudio pipewire}
cmake --build build --target veltrane veltrane_audio > /dev/null
status=0
for server in $servers; do
    echo "== $server: $minutes minutes of drone"
    bash tests/sound/run.sh "$server" build/veltrane hear_drone.py --only-soak \
        --soak "$((minutes * 60))" || status=$?
done
exit "$status"
