#!/usr/bin/env bash
# Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
# How exactly Veltrane reads real instruments: thirty notes of the FluidR3
# General MIDI soundfont (cello to flute, sitar and shehnai, 65 to 1800 Hz)
# rendered by fluidsynth, each read by Praat, aubio and veltrane --listen
# over its steady part (tests/pitch/praat_comparison.py tells the method and
# every setting), with the README's table of the three side by side; then
# the time veltrane --listen takes to read a minute of sound.
#   bash bench/real_instruments.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
status=0
python3 tests/pitch/praat_comparison.py "$build/veltrane" --all --table || status=$?

# A minute of music: a phrase of a dozen instruments' notes, rendered once,
# read three times; the fastest run is the figure.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
python3 - "$scratch/minute.mid" << 'PYTHON'
import struct, sys
events = b""
def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))
programs = [73, 40, 42, 104, 111, 71, 68, 22, 21, 107, 57, 52]
scale = [0, 2, 4, 5, 7, 9, 11, 12, 11, 9, 7, 5, 4, 2, 0]
for i in range(60):
    program = programs[i % len(programs)]
    note = 55 + scale[i % len(scale)] + 12 * (i % 3 == 0)
    events += vlq(0) + bytes([0xC0, program]) + vlq(0) + bytes([0x90, note, 100])
    events += vlq(900) + bytes([0x80, note, 0]) + vlq(60) + bytes([0xB0, 120, 0])
events += vlq(0) + b"\xff\x2f\x00"
with open(sys.argv[1], "wb") as out:
    out.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" +
              struct.pack(">I", len(events)) + events)
PYTHON
fluidsynth -ni -q -F "$scratch/minute.wav" -r 48000 -g 0.5 /usr/share/sounds/sf2/FluidR3_GM.sf2 \
    "$scratch/minute.mid" > /dev/null 2>&1
python3 - "$build/veltrane" "$scratch/minute.wav" << 'PYTHON'
import resource, subprocess, sys, time, wave
program, path = sys.argv[1:]
with wave.open(path) as recording:
    seconds = recording.getnframes() / recording.getframerate()
best = cpu = None
for _ in range(3):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    lines = subprocess.run([program, "--listen", path, "--sa", "261.63"], check=True,
                           capture_output=True, text=True).stdout.count("\n")
    took = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    used = after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime
    best = took if best is None else min(best, took)
    cpu = used if cpu is None else min(cpu, used)
print(f"veltrane --listen: {seconds:.1f} s of sound (WAV, 48 kHz, stereo) read in {best:.2f} s"
      f" ({cpu:.2f} s of processor time), {lines} lines")
PYTHON
exit $status
