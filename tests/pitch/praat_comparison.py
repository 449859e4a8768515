#!/usr/bin/env python3
# Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
"""Real instruments' notes heard by Veltrane, against Praat and aubio.

Each note is rendered from the FluidR3 General MIDI soundfont with
fluidsynth (48 kHz), then measured three ways over its steady part:
  - Praat, To Pitch (ac): time step 0.01 s, pitch floor two thirds of the
    note's nominal pitch and ceiling one and a half times it (so that Praat's
    own octave errors stay out), 15 candidates, very accurate (a Gaussian
    window of six floor periods), silence threshold 0.03, voicing threshold
    0.45, octave cost 0.01, octave-jump cost 0.35, voiced/unvoiced cost 0.14;
    the median (Get quantile 0.5, Hertz) over the steady part;
  - aubio, aubiopitch -p yinfft -B 4096 -H 256: the median of its pitched
    frames over the same part;
  - veltrane --listen: the median over the same part of what its readout
    shows, each line counted for as long as it stands.
Notes whose Praat and aubio medians lie more than a cent apart are left
out: no reference says what their pitch is. On the others Veltrane must lie
within half a cent of Praat, and never show a pitch more than 50 cents off
it for a tenth of a second or more while the note is played.

  praat_comparison.py VELTRANE [--all] [--table]

Without --all, a few notes across the range, the test's; with it, every
note, the benchmark's. Exit status 0 when every note kept passes, 1
otherwise, 77 where praat, aubiopitch, fluidsynth or the soundfont is
missing.
"""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 48000
NOTE_SECONDS = 2.0
AGREE = 1.0  # cents between Praat and aubio for a note to be kept
WITHIN = 0.5  # cents from Praat for Veltrane's median
OFF = 50.0  # cents: a reading this far off ...
OFF_FOR = 0.1  # ... may not be shown for this long

# (instrument, General MIDI program, MIDI note, plucked, in the test)
NOTES = [
    ("cello", 42, 36, False, False),
    ("cello", 42, 43, False, False),
    ("cello", 42, 50, False, False),
    ("trombone", 57, 41, False, True),
    ("trombone", 57, 46, False, False),
    ("organ", 19, 48, False, False),
    ("choir", 52, 57, False, False),
    ("choir", 52, 64, False, False),
    ("sitar", 104, 56, True, False),
    ("sitar", 104, 61, True, False),
    ("koto", 107, 62, True, False),
    ("koto", 107, 69, True, True),
    ("clarinet", 71, 62, False, True),
    ("clarinet", 71, 71, False, False),
    ("violin", 40, 55, False, False),
    ("violin", 40, 76, False, False),
    ("violin", 40, 88, False, False),
    ("accordion", 21, 67, False, False),
    ("accordion", 21, 84, False, True),
    ("oboe", 68, 69, False, False),
    ("oboe", 68, 77, False, False),
    ("shehnai", 111, 69, False, False),
    ("shehnai", 111, 74, False, True),
    ("harmonica", 22, 72, False, True),
    ("harmonica", 22, 88, False, False),
    ("flute", 73, 72, False, False),
    ("flute", 73, 79, False, False),
    ("flute", 73, 93, False, False),
    ("organ", 19, 84, False, False),
    ("organ", 19, 93, False, False),
]

NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]

PRAAT_SCRIPT = """form Pitch
    sentence file
    real floor 75
    real ceiling 600
    real fromTime 0.3
    real toTime 1.7
endform
sound = Read from file: file$
pitch = To Pitch (ac): 0.01, floor, 15, "yes", 0.03, 0.45, 0.01, 0.35, 0.14, ceiling
median = Get quantile: fromTime, toTime, 0.5, "Hertz"
writeInfoLine: fixed$(median, 6)
"""


def nominal(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def note_name(midi):
    return f"{NAMES[midi % 12]}{midi // 12 - 1}"


def cents(a, b):
    return 1200.0 * math.log2(a / b)


def steady_part(plucked):
    """Seconds from the onset: past the attack, before the release (a
    plucked string's while it rings loud)."""
    return (0.2, 1.0) if plucked else (0.5, NOTE_SECONDS - 0.2)


def midi_file(path, program, midi):
    def vlq(n):
        out = [n & 0x7F]
        n >>= 7
        while n:
            out.append(0x80 | (n & 0x7F))
            n >>= 7
        return bytes(reversed(out))

    ticks_per_second = 960  # 480 a quarter note at 120 a minute
    events = (vlq(0) + bytes([0xC0, program]) + vlq(0) + bytes([0x90, midi, 100]) +
              vlq(int(NOTE_SECONDS * ticks_per_second)) + bytes([0x80, midi, 0]) +
              vlq(ticks_per_second // 2) + b"\xff\x2f\x00")
    with open(path, "wb") as out:
        out.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" +
                  struct.pack(">I", len(events)) + events)


def render(folder, program, midi):
    mid = os.path.join(folder, f"{program}-{midi}.mid")
    wav = os.path.join(folder, f"{program}-{midi}.wav")
    midi_file(mid, program, midi)
    subprocess.run(["fluidsynth", "-ni", "-q", "-F", wav, "-r", str(RATE), "-g", "0.5",
                    "-o", "synth.reverb.active=0", "-o", "synth.chorus.active=0",
                    SOUNDFONT, mid], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return wav


def praat(folder, wav, hz, part):
    script = os.path.join(folder, "pitch.praat")
    if not os.path.exists(script):
        with open(script, "w") as out:
            out.write(PRAAT_SCRIPT)
    out = subprocess.run(["praat", "--run", script, wav, str(hz / 1.5), str(hz * 1.5),
                          str(part[0]), str(part[1])], check=True, capture_output=True,
                         text=True).stdout
    try:
        return float(out.strip())
    except ValueError:
        return None


def aubio(wav, part):
    out = subprocess.run(["aubiopitch", "-i", wav, "-p", "yinfft", "-B", "4096", "-H", "256",
                          "-u", "Hz"], check=True, capture_output=True, text=True).stdout
    values = sorted(float(f) for t, f in (line.split() for line in out.splitlines())
                    if part[0] <= float(t) <= part[1] and float(f) > 0)
    return values[len(values) // 2] if values else None


def veltrane(program, wav):
    """What the readout shows: (from, to, Hz or None) for each line."""
    out = subprocess.run([program, "--listen", wav, "--csv", "--sa", "440"], check=True,
                         capture_output=True, text=True).stdout.splitlines()[1:]
    lines = []
    for line in out:
        fields = line.split(",")
        lines.append([float(fields[0]), None, float(fields[1]) if fields[1] else None])
    for this, after in zip(lines, lines[1:]):
        this[1] = after[0]
    if lines:
        lines[-1][1] = lines[-1][0] + 0.01
    return lines


def shown_median(lines, part):
    spans = []
    for start, end, hz in lines:
        overlap = min(end, part[1]) - max(start, part[0])
        if hz is not None and overlap > 0:
            spans.append((hz, overlap))
    if not spans:
        return None
    spans.sort()
    half = sum(length for _, length in spans) / 2.0
    below = 0.0
    for hz, length in spans:
        below += length
        if below >= half:
            return hz
    return spans[-1][0]


def longest_off(lines, reference):
    """The longest stretch for which a pitch more than OFF cents off is shown
    while the note is played (its release, after the key is let go, is no
    part of it: a sample's damper may leave the octave above ringing)."""
    longest = run = 0.0
    for start, end, hz in lines:
        if start > NOTE_SECONDS:
            break
        if hz is not None and abs(cents(hz, reference)) > OFF:
            run += end - start
            longest = max(longest, run)
        else:
            run = 0.0
    return longest


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    every = "--all" in sys.argv
    table = "--table" in sys.argv
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    program = args[0]
    for tool in ("praat", "aubiopitch", "fluidsynth"):
        if shutil.which(tool) is None:
            print(f"{tool} is missing: skipped")
            return 77
    if not os.path.exists(SOUNDFONT):
        print(f"{SOUNDFONT} (fluid-soundfont-gm) is missing: skipped")
        return 77
    failed = 0
    kept = 0
    rows = []
    with tempfile.TemporaryDirectory() as folder:
        for instrument, gm, midi, plucked, in_test in NOTES:
            if not every and not in_test:
                continue
            hz = nominal(midi)
            part = steady_part(plucked)
            wav = render(folder, gm, midi)
            by_praat = praat(folder, wav, hz, part)
            by_aubio = aubio(wav, part)
            lines = veltrane(program, wav)
            by_veltrane = shown_median(lines, part)
            name = f"{instrument} {note_name(midi)}"
            if by_praat is None or by_aubio is None:
                verdict = "left out: Praat or aubio found no pitch"
                rows.append((name, hz, by_praat, by_aubio, by_veltrane, None, None, verdict))
                print(f"{name}: {verdict}")
                continue
            apart = cents(by_aubio, by_praat)
            off = longest_off(lines, by_praat)
            error = cents(by_veltrane, by_praat) if by_veltrane else None
            if abs(apart) > AGREE:
                verdict = f"left out: Praat and aubio {apart:+.2f} c apart"
            else:
                kept += 1
                wrong = []
                if error is None or abs(error) > WITHIN:
                    wrong.append("median not within half a cent of Praat")
                if off >= OFF_FOR:
                    wrong.append(f"{off:.2f} s shown more than 50 cents off")
                verdict = "; ".join(wrong) if wrong else "ok"
                failed += 1 if wrong else 0
            rows.append((name, hz, by_praat, by_aubio, by_veltrane, error, off, verdict))
            print(f"{name} ({hz:.2f} Hz): Praat {by_praat:.3f}, aubio {by_aubio:.3f} "
                  f"({apart:+.2f} c), Veltrane "
                  + (f"{by_veltrane:.3f} ({error:+.3f} c)" if by_veltrane else "nothing")
                  + f", longest shown >50 c off {off:.2f} s: {verdict}", flush=True)
    if table:
        print("\n| note | nominal Hz | Praat Hz | aubio Hz | Veltrane Hz | Veltrane − Praat, cents "
              "| longest >50 c off, s |")
        print("|---|---|---|---|---|---|---|")
        for name, hz, p, a, v, error, off, verdict in rows:
            def number(x, digits=2):
                return f"{x:.{digits}f}" if x is not None else "—"
            mark = "" if verdict == "ok" else f" ({verdict})"
            print(f"| {name} | {hz:.2f} | {number(p)} | {number(a)} | {number(v)} | "
                  f"{number(error, 3).replace('-', '−')}{mark} | {number(off)} |")
    print(f"{kept} notes kept where Praat and aubio agree within {AGREE:g} cent; "
          f"{kept - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
