"""The null sink of the test's own sound server (soundserver.py) as a room
with a microphone in it: a source remapped from the sink's monitor is the
microphone, and the default input, so that what plays into the sink (the
program's drone, the test's voice) reaches it as a laptop's speakers and
singer reach its microphone. A monitor itself is no microphone, and the
program does not take one for it. A silent stream plays into the sink all
the while, since an idle null sink's monitor sends its samples late and
sparse.
"""
import os
import re
import shutil
import subprocess
import tempfile

import numpy as np

from program_under_test import wait_for
from soundserver import pactl

RATE = 48000


def tone(frequency, seconds, vibrato=0.0):
    """Eight harmonics falling as 1/h, faded in and out over 5 ms, with white
    noise 30 dB below; with `vibrato`, 5.5 times a second that many cents
    either way."""
    t = np.arange(int(seconds * RATE)) / RATE
    turns = frequency * t
    if vibrato:
        # The phase of a pitch that swings: the integral of its frequency.
        swing = frequency * 2 ** (vibrato * np.sin(2 * np.pi * 5.5 * t) / 1200)
        turns = np.cumsum(swing) / RATE
    samples = sum(np.sin(2 * np.pi * h * turns) / h for h in range(1, 9))
    samples *= 0.1 / np.sqrt(np.mean(samples ** 2))
    fade = int(0.005 * RATE)
    samples[:fade] *= np.linspace(0, 1, fade)
    samples[-fade:] *= np.linspace(1, 0, fade)
    samples += np.random.default_rng(5).normal(0, 0.1 * 10 ** (-30 / 20), len(samples))
    return samples.astype("<f4")


class Room:
    """The server's null sink as a room: what plays into it, its monitor hears."""

    def __init__(self, server):
        self.server = server
        self.silence = None
        self.folder = tempfile.mkdtemp(prefix="veltrane-room-")

    def open(self, sink=True, microphone=True):
        """Starts the server: with its null sink and a microphone on its
        monitor, the default input; with the sink alone, whose monitor is
        then the server's default input; or with no sink and no input at
        all."""
        self.server.start(sink=sink)
        if sink:
            self.keep_awake()
            if microphone:
                self.add_microphone()

    def add_input(self):
        """A sink and its microphone, where there were none."""
        self.server.add_sink()
        self.keep_awake()
        self.add_microphone()

    def add_microphone(self):
        pactl("load-module", "module-remap-source", "master=test.monitor", "source_name=mic",
              "source_properties=device.description=Microphone")
        wait_for(lambda: "\tmic\t" in pactl("list", "short", "sources", check=False))
        pactl("set-default-source", "mic", check=False)
        wait_for(lambda: pactl("get-default-source", check=False).strip() == "mic")

    def keep_awake(self):
        if self.silence and self.silence.poll() is None:
            self.silence.kill()
            self.silence.wait()
        self.silence = subprocess.Popen(
            ["pacat", "--playback", "--device=test", "--format=float32le", f"--rate={RATE}",
             "--channels=1", "--raw", "--latency-msec=20"],
            stdin=open("/dev/zero", "rb"), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def play(self, samples):
        """Plays `samples` into the sink, and returns the player. The player
        keeps a quarter of a second in hand: with a shorter buffer, a player
        kept waiting for the processor (the tests run two at a time) leaves
        gaps of silence in the tone, which the microphone would rightly hear."""
        path = os.path.join(self.folder, "tone.raw")
        samples.tofile(path)
        return subprocess.Popen(
            ["pacat", "--playback", "--device=test", "--format=float32le", f"--rate={RATE}",
             "--channels=1", "--raw", "--latency-msec=250", path],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def recorders(self, pid):
        """The program's record streams at the server."""
        text = pactl("list", "source-outputs", check=False)
        return len(re.findall(rf'application\.process\.id = "{pid}"', text))

    def close(self):
        if self.silence and self.silence.poll() is None:
            self.silence.kill()
            self.silence.wait()
        shutil.rmtree(self.folder, ignore_errors=True)
