#!/usr/bin/python3
"""A kept session played back by the real program, heard at a sound server
of the test's own.

Usage: play_session.py SERVER PROGRAM   (SERVER: pulseaudio or pipewire;
under an X server and a D-Bus session; tests/sound/run.sh sets both up)

A session of the test's own (five seconds of a 220 Hz tone, sox's FLAC, and
its readings) in the data folder: in the Practice window (Ctrl+L), Ctrl+O and
Enter open it, Space plays it, and the null sink's monitor hears the tone at
220 Hz through the sound plugin's stream; Esc goes back to listening, and the
sound stops. It takes about 10 s. Exit 0 on success, 1 on a failure, 77
where sox is missing.
"""
import array
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

from program_under_test import Program, fail, wait_for
from soundserver import SKIP, SoundServer

RATE = 48000
TONE = 220.0
STEM = "2026-12-15_07-12-30"


def write_session(folder):
    sessions = os.path.join(folder, "veltrane", "sessions")
    os.makedirs(sessions)
    subprocess.run(["sox", "-n", "-r", str(RATE), "-c", "1", "-b", "24",
                    os.path.join(sessions, STEM + ".flac"), "synth", "5", "sine", str(TONE),
                    "vol", "0.5"], check=True)
    with open(os.path.join(sessions, STEM + ".csv"), "w") as csv:
        csv.write("time_s,heard_hz,shown_hz,cents,swara,offset_cents,offset_from,target,"
                  "from_target_cents,sa_hz\n")
        for i in range(500):
            csv.write(f"{i / 100:.3f},220.0000,220.0000,0.00,Sa,0.00,1/1,,,220.0000\n")


def heard(seconds):
    """The sink's monitor for `seconds`: its samples."""
    recorder = subprocess.Popen(["parec", "-d", "test.monitor", "--format=float32le",
                                 "--channels=1", f"--rate={RATE}", "--latency-msec=20"],
                                stdout=subprocess.PIPE)
    time.sleep(seconds)
    recorder.terminate()
    raw = recorder.communicate()[0]
    samples = array.array("f")
    samples.frombytes(raw[: len(raw) - len(raw) % 4])
    return samples


def loudness(samples):
    return math.sqrt(sum(x * x for x in samples) / len(samples)) if samples else 0.0


def frequency(samples):
    """From the first upward zero crossing to the last, in the loud part."""
    crossings = [i for i in range(1, len(samples))
                 if samples[i - 1] < 0.0 <= samples[i] and abs(samples[i - 1]) < 0.2]
    if len(crossings) < 10:
        return 0.0
    return (len(crossings) - 1) * RATE / (crossings[-1] - crossings[0])


def title(window):
    return subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                          text=True).stdout.strip()


def main():
    server_kind, program_path = sys.argv[1], sys.argv[2]
    if shutil.which("sox") is None:
        print("SKIP: sox is not installed")
        sys.exit(SKIP)
    server = SoundServer(server_kind)
    server.start()
    data = tempfile.mkdtemp(prefix="veltrane-data-")
    write_session(data)
    env = dict(os.environ, XDG_DATA_HOME=data)
    program = Program([program_path], env=env)
    try:
        main_window = program.x_window()
        subprocess.run(["xdotool", "windowfocus", "--sync", main_window])
        time.sleep(0.3)
        subprocess.run(["xdotool", "key", "ctrl+l"])
        practice = wait_for(lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Veltrane Practice"],
            capture_output=True, text=True).stdout.split(), 10)
        if not practice:
            program.fail("Ctrl+L showed no Practice window")
        practice = practice[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", practice])
        time.sleep(0.3)
        subprocess.run(["xdotool", "key", "ctrl+o"])
        if not wait_for(lambda: subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", "^Open Session$"],
                capture_output=True).returncode == 0, 10):
            program.fail("Ctrl+O showed no Open Session dialog")
        subprocess.run(["xdotool", "key", "Return"])
        if not wait_for(lambda: "session of" in title(practice), 10):
            program.fail(f"the session did not open: the window is '{title(practice)}'")
        subprocess.run(["xdotool", "key", "space"])
        played = heard(2.0)
        level, pitch = loudness(played), frequency(played)
        print(f"played: {len(played)} samples, RMS {level:.3f}, {pitch:.2f} Hz")
        if level < 0.1 or abs(pitch - TONE) > 0.5:
            program.fail(f"the session's tone was not heard at {TONE} Hz (RMS {level:.3f}, "
                         f"{pitch:.2f} Hz)")
        subprocess.run(["xdotool", "key", "Escape"])
        if not wait_for(lambda: "session of" not in title(practice), 5):
            program.fail("Esc did not go back to listening")
        time.sleep(0.5)
        after = loudness(heard(0.5))
        print(f"back to listening: RMS {after:.4f}")
        if after > 0.01:
            program.fail(f"the session still sounds after Esc (RMS {after:.4f})")
        program.check_running("at the end")
    finally:
        program.end()
        server.remove()
        shutil.rmtree(data, ignore_errors=True)
    print("PASS")


if __name__ == "__main__":
    main()
