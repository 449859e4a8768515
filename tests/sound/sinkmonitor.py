"""Listens at the null sink of the test's own sound server (soundserver.py): parec
on its monitor, read in a thread, every chunk stamped when it arrives.

The null sink can be slow to start a stream (well over a second on a busy
machine), and its monitor sends nothing while no stream plays, so callers
wait for sound and for the silence after it rather than for a fixed time.
"""
import subprocess
import threading
import time

import numpy as np

RATE = 48000
LOUD = 1e-3


class SinkMonitor(threading.Thread):
    def __init__(self, latency_msec=5, sink="test", loud=LOUD):
        super().__init__(daemon=True)
        self.loud = loud  # what counts as sound
        self.process = subprocess.Popen(
            ["parec", "-d", f"{sink}.monitor", "--format=float32le", f"--rate={RATE}",
             "--channels=1", f"--latency-msec={latency_msec}", "--raw"],
            stdout=subprocess.PIPE, bufsize=0)
        self.lock = threading.Lock()
        self.chunks = []
        self.last_loud = None  # when the last loud chunk arrived
        self.armed_since = None
        self.first_loud = None  # the first loud sample's time after arm()
        self.start()

    def run(self):
        rest = b""
        while True:
            data = self.process.stdout.read(960)
            if not data:
                return
            now = time.perf_counter()
            data = rest + data
            whole = len(data) // 4 * 4
            rest = data[whole:]
            samples = np.frombuffer(data[:whole], dtype="<f4")
            loud = np.flatnonzero(np.abs(samples) > self.loud)
            with self.lock:
                self.chunks.append(samples)
                if len(loud):
                    self.last_loud = now
                    at = now - (len(samples) - loud[0]) / RATE
                    if self.armed_since is not None and self.first_loud is None \
                            and at >= self.armed_since:
                        self.first_loud = at

    def arm(self, since):
        """From now on, note the first loud sample after `since`."""
        with self.lock:
            self.armed_since, self.first_loud = since, None

    def sound_at(self, timeout=10.0):
        """When the first loud sample after arm() sounded, or None."""
        deadline = time.perf_counter() + timeout
        while time.perf_counter() < deadline:
            with self.lock:
                if self.first_loud is not None:
                    return self.first_loud
            time.sleep(0.002)
        return None

    def wait_for_silence(self, seconds=0.5, timeout=15.0):
        """Waits until nothing loud has arrived for `seconds`."""
        deadline = time.perf_counter() + timeout
        while time.perf_counter() < deadline:
            with self.lock:
                last = self.last_loud
            if last is None or time.perf_counter() - last > seconds:
                return
            time.sleep(0.05)

    def recording(self):
        with self.lock:
            return np.concatenate(self.chunks) if self.chunks else np.zeros(0, dtype="<f4")

    def clear(self):
        with self.lock:
            self.chunks = []

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)
