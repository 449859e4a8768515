#!/usr/bin/python3
"""Records a practice session with the real program's Practice window,
through a sound server of the test's own, and reads the files it keeps.

Usage: record_practice.py SERVER PROGRAM   (SERVER: pulseaudio or pipewire;
under an X server and a D-Bus session; tests/sound/run.sh sets both up)

The room and the microphone are hear_practice.py's: a null sink, and a
source remapped from its monitor. With Sa C#3 and 3/2 on display:
 - Ctrl+R in the Practice window records, and the window says so
   ("Recording, 2 s"); a tone sequence is played meanwhile (3/2 of Sa,
   silence, 4/3 of Sa), and what "Pitch heard" shows is read all the while;
   Ctrl+R again ends the session, and the window says where it is kept;
 - the FLAC file passes flac -t and sox reads it; its length lies within
   20 ms of the time its readings cover; the 3/2 in it lies within 0.1 cent
   of the tone played; the CSV's readings are those the window showed: each
   figure shown is a row's, Pa against 3/2 while 3/2 sounds, nothing during
   the silence, Ma after it;
 - recording again, the program killed (SIGKILL) after some seconds: both
   files are readable (flac -t, sox, whole CSV rows) and hold all but at
   most the last 2 seconds recorded.
It takes about 25 s. Exit 0 on success, 1 on a failure, 77 where flac or sox
is missing.
"""
import csv
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import numpy as np

from atspi_reader import Atspi, find, find_app, walk
from hear_practice import Practice, xdotool
from program_under_test import Program, fail, wait_for
from room import RATE, Room, tone
from soundserver import SoundServer

SA = 138.59131548843604  # C#3 at A4 = 440
NOTE_SECONDS = 3.0
SILENCE_SECONDS = 1.0
# At most this much of a session may be lost to a kill.
LOST_AT_MOST = 2.0


def recording_label(s):
    """What the window says about recording: "Recording, 2 s", "Kept: …",
    "Not recording: …"; empty where it says nothing."""
    frame = s.frame()
    if frame is None:
        return ""
    for node in walk(frame):
        name = node.get_name() or ""
        if node.get_role() == Atspi.Role.LABEL and (
                name.startswith("Recording") or name.startswith("Kept: ")
                or name.startswith("Not recording")):
            return name
    return ""


def says(s, start, seconds):
    """Waits until the recording label starts with `start`; returns it."""
    if not wait_for(lambda: recording_label(s).startswith(start), seconds):
        s.fail(f"the window says '{recording_label(s)}' about recording, not '{start}…'")
    return recording_label(s)


def sound_of(path):
    """The FLAC file's samples, as sox decodes them; fails where flac -t or
    sox finds it damaged."""
    tested = subprocess.run(["flac", "--silent", "--test", path], capture_output=True, text=True)
    if tested.returncode != 0:
        fail(f"flac -t {path}: {tested.stderr.strip()}")
    decoded = subprocess.run(["sox", path, "-t", "f32", "-"], capture_output=True)
    if decoded.returncode != 0:
        fail(f"sox cannot read {path}: {decoded.stderr.decode().strip()}")
    rate = subprocess.run(["soxi", "-r", path], capture_output=True, text=True).stdout.strip()
    if rate != str(RATE):
        fail(f"{path} is at {rate} Hz, not {RATE}")
    return np.frombuffer(decoded.stdout, dtype="<f4")


def rows_of(path):
    """The CSV's rows as dictionaries; fails on a row cut short."""
    with open(path, newline="", encoding="utf-8") as file:
        text = file.read()
    if not text.endswith("\n"):
        fail(f"{path} ends within a row: {text[-80:]!r}")
    rows = list(csv.DictReader(text.splitlines()))
    if not rows:
        fail(f"{path} holds no readings")
    for row in rows:
        if len(row) != 10 or None in row.values():
            fail(f"{path}: a row of the wrong shape: {row}")
    return rows


def pitch_of(samples):
    """The fundamental of a harmonic tone, in Hz, from the peak of a
    Hann-windowed spectrum, zero-padded 16 times and interpolated."""
    windowed = samples * np.hanning(len(samples))
    size = 16 * len(samples)
    spectrum = np.abs(np.fft.rfft(windowed, size))
    low, high = int(100 * size / RATE), int(400 * size / RATE)
    peak = low + int(np.argmax(spectrum[low:high]))
    a, b, c = np.log(spectrum[peak - 1:peak + 2])
    return (peak + 0.5 * (a - c) / (a - 2 * b + c)) * RATE / size


def onsets(samples):
    """Where the sound turns loud after quiet, in samples: blocks of 10 ms."""
    block = RATE // 100
    count = len(samples) // block
    loud = np.abs(samples[:count * block]).reshape(count, block).max(axis=1) > 0.05
    return [i * block for i in range(1, count) if loud[i] and not loud[i - 1]] + \
        ([0] if count and loud[0] else [])


def check_session(s, folder, stem, shown_figures):
    flac = os.path.join(folder, stem + ".flac")
    samples = sound_of(flac)
    rows = rows_of(os.path.join(folder, stem + ".csv"))
    seconds = len(samples) / RATE
    covered = float(rows[-1]["time_s"]) + 0.01
    s.say(f"kept {seconds:.3f} s of sound and {len(rows)} readings covering {covered:.3f} s")
    if abs(seconds - covered) > 0.02:
        s.fail(f"the sound lasts {seconds:.3f} s, its readings cover {covered:.3f} s")
    if abs(len(rows) - 100 * covered) > 3:
        s.fail(f"{len(rows)} readings in {covered:.3f} s, not a hundred a second")

    # The 3/2 as the server delivered it, from its steady middle.
    starts = sorted(onsets(samples))
    if len(starts) < 2:
        s.fail(f"the tones are not in the sound kept (onsets at {starts})")
    fifth = samples[starts[0] + RATE // 2:starts[0] + int((NOTE_SECONDS - 0.5) * RATE)]
    heard = pitch_of(fifth)
    off = 1200 * np.log2(heard / (SA * 1.5))
    s.say(f"the 3/2 kept lies {off:+.4f} cents from the tone played")
    if abs(off) > 0.1:
        s.fail(f"the 3/2 kept is {heard:.4f} Hz, {off:+.3f} cents from {SA * 1.5:.4f} Hz")

    def during(begin, end):
        return [row for row in rows if begin <= float(row["time_s"]) * RATE <= end]
    for begin, end, swara, target, ratio in (
            (starts[0] + RATE // 2, starts[0] + (NOTE_SECONDS - 0.3) * RATE, "Pa", "3/2", 1.5),
            (starts[1] + RATE // 2, starts[1] + (NOTE_SECONDS - 0.3) * RATE, "Ma", "3/2", 4 / 3)):
        steady = during(begin, end)
        wrong = [row for row in steady if row["swara"] != swara or row["target"] != target
                 or abs(float(row["shown_hz"]) / (SA * ratio) - 1) > 0.0006]
        if not steady or wrong:
            s.fail(f"while {swara} sounded the readings were {wrong[:3]} ({len(steady)} in all)")
    quiet = during(starts[1] - int(0.6 * RATE), starts[1] - int(0.2 * RATE))
    if not quiet or any(row["shown_hz"] or row["heard_hz"] for row in quiet):
        s.fail(f"during the silence the readings were {quiet[:3]}")
    # Every figure the window showed is a reading's.
    cents = np.array([float(row["cents"]) for row in rows if row["cents"]])
    for figure in shown_figures:
        if np.min(np.abs(cents - figure)) > 0.051:
            s.fail(f"the window showed {figure:+.1f} cents, which no reading kept holds")
    s.say(f"the {len(shown_figures)} figures the window showed are each a reading's")


def check(kind, program):
    for tool in ("flac", "sox", "soxi"):
        if shutil.which(tool) is None:
            print(f"SKIP: {tool} is not installed")
            sys.exit(77)
    server = SoundServer(kind)
    room = Room(server)
    config = tempfile.mkdtemp(prefix="veltrane-config-")
    data = tempfile.mkdtemp(prefix="veltrane-data-")
    os.makedirs(os.path.join(config, "veltrane"))
    with open(os.path.join(config, "veltrane", "veltrane.conf"), "w") as settings:
        settings.write(f"[Sa]\nfrequency={SA!r}\nreferenceA4=440\n")
    env = dict(os.environ, XDG_CONFIG_HOME=config, XDG_DATA_HOME=data)
    folder = os.path.join(data, "veltrane", "sessions")
    if Atspi.init() != 0 and Atspi.get_desktop(0) is None:
        fail("the AT-SPI registry did not start")
    began = time.monotonic()
    window = None
    try:
        room.open()
        window = Program([program], env=env)
        app = find_app("Veltrane", 15)
        if app is None:
            window.fail("Veltrane did not appear on the accessibility bus")
        s = Practice(kind, window, app, room)
        xdotool("windowfocus", "--sync", window.x_window())
        time.sleep(0.3)
        xdotool("type", "--delay", "20", "3/2")
        xdotool("key", "Return", "ctrl+l")
        if not wait_for(s.frame, 5.0):
            s.fail("Ctrl+L opened no Practice window")
        s.wait_for_state("Listening", 5.0)
        practice = s.practice_window()
        xdotool("windowfocus", "--sync", practice)
        record = [node for node in walk(s.frame()) if node.get_name() == "Record"
                  and node.get_role() in (Atspi.Role.TOGGLE_BUTTON, Atspi.Role.PUSH_BUTTON,
                                          Atspi.Role.CHECK_BOX)]
        if not record:
            s.fail("no Record button")

        xdotool("key", "ctrl+r")
        says(s, "Recording, ", 2.0)
        gap = np.zeros(int(SILENCE_SECONDS * RATE), dtype="<f4")
        player = room.play(np.concatenate([tone(SA * 1.5, NOTE_SECONDS), gap,
                                           tone(SA * 4 / 3, NOTE_SECONDS)]))
        shown = []
        deadline = time.monotonic() + 2 * NOTE_SECONDS + SILENCE_SECONDS + 0.6
        while time.monotonic() < deadline:
            figure = s.cents("Pitch heard")
            if figure is not None:
                shown.append(figure)
            time.sleep(0.05)
        player.wait()
        said = recording_label(s)
        xdotool("key", "ctrl+r")
        stem = says(s, "Kept: ", 2.0)[len("Kept: "):]
        s.say(f"the window said '{said}', then 'Kept: {stem}'")
        check_session(s, folder, stem, shown)

        # Killed while recording: all but the last seconds are kept,
        # readable.
        xdotool("key", "ctrl+r")
        says(s, "Recording, 0 s", 2.0)
        recording_since = time.monotonic()
        says(s, "Recording, 3 s", 6.0)
        window.check_running("while it recorded")
        recorded = time.monotonic() - recording_since
        os.kill(window.pid, signal.SIGKILL)
        window.process.wait()
        stems = sorted(name[:-len(".flac")] for name in os.listdir(folder)
                       if name.endswith(".flac") and name[:-len(".flac")] != stem)
        if len(stems) != 1:
            fail(f"after the kill the sessions' folder holds {sorted(os.listdir(folder))}")
        samples = sound_of(os.path.join(folder, stems[0] + ".flac"))
        rows = rows_of(os.path.join(folder, stems[0] + ".csv"))
        seconds = len(samples) / RATE
        covered = float(rows[-1]["time_s"])
        print(f"{kind}: killed after {recorded:.2f} s of recording: {seconds:.2f} s of sound "
              f"and readings for {covered:.2f} s kept, read by flac -t and sox", flush=True)
        if seconds < recorded - LOST_AT_MOST or covered < recorded - LOST_AT_MOST:
            fail(f"killed after {recorded:.2f} s of recording, only {seconds:.2f} s of sound "
                 f"and {covered:.2f} s of readings were kept")
    finally:
        if window is not None:
            window.end()
        room.close()
        server.remove()
        shutil.rmtree(config, ignore_errors=True)
        shutil.rmtree(data, ignore_errors=True)
    print(f"{kind}: a session recorded and kept whole in {time.monotonic() - began:.1f} s")


def main():
    check(sys.argv[1], sys.argv[2])


if __name__ == "__main__":
    main()
