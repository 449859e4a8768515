#!/usr/bin/python3
"""Veltrane's Practice window and lingot, Debian's instrument tuner, hearing
the same tones at the same virtual microphone in the same run: the null
sink's monitor of a private PulseAudio (tests/sound/room.py), under an X
server and a D-Bus session (bench/against_lingot.sh sets them up).

Usage: against_lingot.py PROGRAM

Tones of 110 to 880 Hz, in tune and 10 cents sharp, with eight harmonics and
white noise 30 dB below, and one whose fundamental is missing, 3.5 s each.
For each:
 - lingot's reading, its "f = ... Hz" field read from grabs of its window
   (python3-xlib) by tesseract, and Veltrane's, its "Pitch heard" figure
   read through AT-SPI, both polled as fast as they come;
 - from the tone's onset at the input (its first samples at the sink's
   monitor) to a reading that stays within 5 cents;
 - how far each reads from the tone over its last two seconds (lingot: the
   median of its readings; Veltrane: the median of its readout from the
   recording at the monitor, veltrane --listen, to a hundredth of a cent,
   the window's figures having tenths) and how far the reading moves then.
lingot runs with its own settings but for PulseAudio as its audio system
and 80 to 1000 Hz as its range (its default range, 82 to 330 Hz, is a
guitar's).
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np
from Xlib import X, display

from atspi_reader import running
from hear_practice import SA, Practice
from practice_listening import open_practice, settings_folder
from program_under_test import wait_for
from room import RATE, Room
from sinkmonitor import SinkMonitor
from soundserver import SKIP, SoundServer

SECONDS = 3.5


def tone(frequency, harmonics):
    """`harmonics` amplitudes (the fundamental first) as in room.tone."""
    t = np.arange(int(SECONDS * RATE)) / RATE
    samples = sum(a * np.sin(2 * np.pi * (h + 1) * frequency * t) for h, a in enumerate(harmonics))
    samples *= 0.1 / np.sqrt(np.mean(samples ** 2))
    fade = int(0.005 * RATE)
    samples[:fade] *= np.linspace(0, 1, fade)
    samples[-fade:] *= np.linspace(1, 0, fade)
    samples += np.random.default_rng(7).normal(0, 0.1 * 10 ** (-30 / 20), len(samples))
    return samples.astype("<f4")


def cents(a, b):
    return 1200.0 * np.log2(a / b)


def lingot_settings(home):
    folder = os.path.join(home, ".config", "lingot")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "lingot.conf")
    if not os.path.exists(path):
        subprocess.run(["timeout", "3", "lingot"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
    with open(path) as file:
        settings = json.load(file)
    settings["AUDIO_SYSTEM"] = "PulseAudio"
    settings["MINIMUM_FREQUENCY"] = 80.0
    settings["MAXIMUM_FREQUENCY"] = 1000.0
    with open(path, "w") as file:
        json.dump(settings, file)


class LingotWindow:
    """lingot's window, grabbed from the screen (the root window, which
    holds whatever is drawn on it)."""

    def __init__(self):
        self.display = display.Display()
        self.root = self.display.screen().root
        self.area = None
        for _ in range(100):
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^lingot"],
                                   capture_output=True, text=True).stdout.split()
            best = None
            for xid in found:
                window = self.display.create_resource_object("window", int(xid))
                geometry = window.get_geometry()
                at = window.translate_coords(self.root, 0, 0)
                size = geometry.width * geometry.height
                if best is None or size > best[0]:
                    best = (size, -at.x, -at.y, geometry.width, geometry.height)
            if best is not None and best[0] > 10000:
                _, x, y, width, height = best
                # In the screen's corner, above the Practice window.
                screen = self.root.get_geometry()
                x, y = screen.width - width, screen.height - height
                for xid in found:
                    subprocess.run(["xdotool", "windowmove", xid, str(x), str(y)],
                                   capture_output=True)
                    subprocess.run(["xdotool", "windowraise", xid], capture_output=True)
                time.sleep(0.5)
                # The "Tone" frame: the right half of the window's upper part.
                self.area = (x + width // 2, y, width // 2, height // 4)
                break
            time.sleep(0.1)
        if self.area is None:
            raise RuntimeError("lingot's window did not appear")

    def grab(self):
        x, y, width, height = self.area
        image = self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        return width, height, image.data

    @staticmethod
    def read(grab, folder):
        width, height, data = grab
        pixels = np.frombuffer(data, dtype=np.uint8).reshape(height, width, 4)[:, :, 2::-1]
        # Twice the size, for tesseract's sake.
        pixels = pixels.repeat(2, axis=0).repeat(2, axis=1)
        path = os.path.join(folder, "grab.ppm")
        with open(path, "wb") as out:
            out.write(b"P6 %d %d 255\n" % (pixels.shape[1], pixels.shape[0]))
            out.write(np.ascontiguousarray(pixels).tobytes())
        text = subprocess.run(["tesseract", path, "-", "--psm", "6"], capture_output=True,
                              text=True).stdout
        found = re.search(r"f\s*=\s*([0-9]+[.,][0-9]+)\s*Hz", text)
        return float(found.group(1).replace(",", ".")) if found else None


def settled(times, values, truth, onset, within):
    """From the onset to the first reading after which every reading while
    the tone sounds lies within `within` cents of `truth`, in ms; None where
    none does."""
    since = None
    for at, value in zip(times, values):
        if at > onset + SECONDS - 0.1:
            break
        if value is not None and abs(cents(value, truth)) <= within:
            since = at if since is None else since
        else:
            since = None
    return None if since is None else 1000.0 * (since - onset)


def veltrane_from_recording(program, samples, folder):
    """The readout of what the monitor heard, each line's frequency with its
    time in the recording."""
    import wave
    path = os.path.join(folder, "heard.wav")
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes((np.clip(samples, -1, 1) * 32767).astype("<i2").tobytes())
    lines = subprocess.run([program, "--listen", path, "--csv", "--sa", "440"], check=True,
                           capture_output=True, text=True).stdout.splitlines()[1:]
    return [(float(f[0]), float(f[1]) if f[1] else None) for f in (line.split(",") for line in lines)]


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    program = sys.argv[1]
    missing = [tool for tool in ("lingot", "tesseract", "xdotool") if shutil.which(tool) is None]
    if missing:
        print(f"missing: {' '.join(missing)}: skipped")
        return SKIP
    folder = tempfile.mkdtemp(prefix="veltrane-lingot-")
    server = SoundServer("pulseaudio")
    room = Room(server)
    rows = []
    lingot = None
    try:
        room.open()
        lingot_settings(os.environ["HOME"])
        lingot = subprocess.Popen(["lingot"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        env = dict(os.environ, XDG_CONFIG_HOME=settings_folder())
        with running(program, env) as (window, app):
            s = Practice("pulseaudio", window, app, room)
            open_practice(window)
            s.wait_for_state("Listening", 5.0)
            tuner = LingotWindow()
            # lingot greets a first start with a dialog over its needle.
            subprocess.run(["xdotool", "search", "--name", "^Lingot$", "key", "Return"],
                           capture_output=True)
            room.play(tone(220.0, [1.0])).wait()  # the first stream at a sink starts slowly
            cases = []
            for f in (110.0, 220.0, 440.0, 880.0):
                for sharp in (0.0, 10.0):
                    cases.append((f"{f:.0f} Hz" + (" +10 c" if sharp else ""),
                                  f * 2 ** (sharp / 1200), [1 / h for h in range(1, 9)]))
            cases.append(("220 Hz, no fundamental", 220.0, [0.0] + [1 / h for h in range(2, 9)]))
            for name, frequency, harmonics in cases:
                wait_for(lambda: s.figure("Pitch heard") == "\u2014", 3.0)
                time.sleep(0.5)
                monitor = SinkMonitor(latency_msec=5)
                monitor.arm(time.perf_counter())
                player = room.play(tone(frequency, harmonics))
                grabs, heard = [], []
                end = time.perf_counter() + SECONDS + 0.5
                while time.perf_counter() < end:
                    now = time.perf_counter()
                    grabs.append((now, tuner.grab()))
                    value = s.cents("Pitch heard")
                    heard.append((time.perf_counter(),
                                  SA * 2 ** (value / 1200) if value is not None else None))
                    time.sleep(0.01)
                player.wait()
                onset = monitor.sound_at(1.0)
                time.sleep(0.3)
                samples = monitor.recording()
                monitor.stop()
                if onset is None:
                    print(f"{name}: the tone never reached the input", flush=True)
                    continue
                readings = [(at, LingotWindow.read(grab, folder)) for at, grab in grabs]
                lingot_times = [at for at, _ in readings]
                lingot_values = [v for _, v in readings]
                late = [v for at, v in readings if at > onset + SECONDS - 2.0 and at < onset + SECONDS
                        and v is not None]
                shown = veltrane_from_recording(program, samples, folder)
                loud = np.flatnonzero(np.abs(samples) > 1e-3)
                start = loud[0] / RATE if len(loud) else 0.0
                ours = [hz for at, hz in shown
                        if start + SECONDS - 2.0 < at < start + SECONDS and hz is not None]
                rows.append((
                    name,
                    settled(lingot_times, lingot_values, frequency, onset, 5.0),
                    settled([at for at, _ in heard], [hz for _, hz in heard], frequency, onset, 5.0),
                    cents(np.median(late), frequency) if late else None,
                    cents(np.median(ours), frequency) if ours else None,
                    (cents(max(late), frequency) - cents(min(late), frequency)) if late else None,
                    (cents(max(ours), frequency) - cents(min(ours), frequency)) if ours else None))
                print(name, *[f"{x:.2f}" if x is not None else "-" for x in rows[-1][1:]],
                      flush=True)
    finally:
        if lingot is not None:
            lingot.kill()
            lingot.wait()
        room.close()
        server.remove()
        shutil.rmtree(folder, ignore_errors=True)
    print("\n| tone | onset to within 5 c, ms: lingot | Veltrane | off over the last 2 s, cents: "
          "lingot | Veltrane | moves over them, cents: lingot | Veltrane |")
    print("|---|---|---|---|---|---|---|")

    def number(x, digits):
        return f"{x:.{digits}f}".replace("-", "\u2212") if x is not None else "\u2014"

    for name, l5, v5, loff, voff, lmove, vmove in rows:
        print(f"| {name} | {number(l5, 0)} | {number(v5, 0)} | {number(loff, 2)} | "
              f"{number(voff, 3)} | {number(lmove, 2)} | {number(vmove, 3)} |")

    def column(i):
        return [row[i] for row in rows if row[i] is not None]

    for who, late, off, move in (("lingot", 1, 3, 5), ("Veltrane", 2, 4, 6)):
        if column(late) and column(off) and column(move):
            print(f"{who}: onset to within 5 cents {np.median(column(late)):.0f} ms at the median "
                  f"({min(column(late)):.0f} to {max(column(late)):.0f}); off by at most "
                  f"{max(abs(x) for x in column(off)):.3f} cents; moves by at most "
                  f"{max(column(move)):.3f} cents", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
