#!/usr/bin/env bash
# Makes the README's example picture, docs/veltrane-picture.png, the way a
# musician would: an aaroh and avaroh of Bilawal from Sa C#3 (just ratios, a
# harmonic tone with a little vibrato, a short breath between notes, sung
# into the start of each note from a few cents below), written as a WAV
# named as a kept session is, then drawn by
#   veltrane --listen FILE --sa 138.5913 --picture OUT
# with no display.
#   bash scripts/picture_example.sh [OUT]      (default docs/veltrane-picture.png)
# Needs the everyday build and python3.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/veltrane-picture.png}
cmake --build build --target veltrane > /dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
recording=$scratch/2026-12-15_07-12-30.wav
python3 - "$recording" << 'PYTHON'
import math, struct, sys, wave

rate, sa = 48000, 138.5913
ratios = [1, 9/8, 5/4, 4/3, 3/2, 5/3, 15/8, 2]
notes = ratios + ratios[::-1]
samples, phase = [], 0.0
for i, ratio in enumerate(notes):
    length = 0.7 if ratio in (1, 2) else 0.5
    for n in range(int(length * rate)):
        t = n / rate
        # From 30 cents below into the note over its first 80 ms, then a
        # vibrato of 8 cents either way.
        cents = -30 * max(0.0, 1 - t / 0.08) + 8 * math.sin(2 * math.pi * 5.5 * t)
        phase += sa * ratio * 2 ** (cents / 1200) / rate
        fade = min(1.0, t / 0.02, (length - t) / 0.02)
        value = sum(math.sin(2 * math.pi * h * phase) / h for h in range(1, 7))
        samples.append(0.2 * fade * value)
    samples.extend([0.0] * int(0.12 * rate))
with wave.open(sys.argv[1], "wb") as out:
    out.setnchannels(1)
    out.setsampwidth(2)
    out.setframerate(rate)
    out.writeframes(b"".join(struct.pack("<h", int(32767 * s)) for s in samples))
PYTHON
config=$scratch/config
mkdir -p "$config"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$config" \
    build/veltrane --listen "$recording" --sa 138.5913 --picture "$out"
echo "wrote $out"
