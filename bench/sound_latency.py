#!/usr/bin/python3
"""Sound latency: from the Ctrl+P key press to the first sound at the sink,
and from the end of the sound to the end of the program's stream; and for the
drone, from Ctrl+D to its first sound at the sink, and from Ctrl+D again to
the last.

Usage: sound_latency.py SERVER PROGRAM [LATER_PLAYS [drone]]   (SERVER:
pulseaudio or pipewire; under an X server and a D-Bus session;
bench/sound_latency.sh sets them up and runs both servers; with "drone", only
the drone is measured, and its first start loads the audio libraries)

The key goes in through XTest at a known moment; parec reads the null sink's
monitor with a 5 ms latency, and each chunk is stamped when it arrives, so a
sample's time is its chunk's arrival less what follows it in the chunk. The
first play of a run loads the audio libraries; it is reported apart from the
median of the later ones.

Under PulseAudio the null sink renders ahead of its clock: its monitor shows
a later play's sound a millisecond or two after the key, and the first stream
of a run most of a second late. A bare libpulse client sees the same, so
there the figures at the server are the program's own.

An idle null sink's monitor delivers samples late and sparse; while the drone
is measured, a silent pacat stream plays into the sink, asking for a long
latency (a second), so that it does not shorten the graph's period that the
drone's own stream sets under PipeWire.
"""
import os
import statistics
import subprocess
import sys
import threading
import time

from Xlib import X, XK, display as xdisplay
from Xlib.ext import xtest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "sound"))
from sinkmonitor import SinkMonitor  # noqa: E402
from soundserver import SoundServer  # noqa: E402


class StreamWatch(threading.Thread):
    """Stamps the moment each new playback stream opens at the server
    (pactl subscribe): the program's own part of a play, from the key to its
    stream, without the sink's scheduling after it."""

    def __init__(self):
        super().__init__(daemon=True)
        self.process = subprocess.Popen(["pactl", "subscribe"], stdout=subprocess.PIPE, text=True)
        self.opened, self.closed = [], []

    def run(self):
        for line in self.process.stdout:
            if "'new' on sink-input" in line:
                self.opened.append(time.perf_counter())
            elif "'remove' on sink-input" in line:
                self.closed.append(time.perf_counter())

    @staticmethod
    def first_after(stamps, since):
        later = [t for t in stamps if t >= since]
        return later[0] if later else None


def stream_latency(name=None):
    """What the program's stream asked of the server, as the server reports it
    while the stream plays: under PipeWire the graph's period (node.latency;
    the graph wakes once a period), under PulseAudio the stream's buffer.
    With `name`, the stream of that media name among others."""
    text = subprocess.run(["pactl", "list", "sink-inputs"], capture_output=True, text=True).stdout
    blocks = text.split("Sink Input #")
    if name:
        blocks = [block for block in blocks if f'media.name = "{name}"' in block]
    text = "".join(blocks)
    for line in text.splitlines():
        if "node.latency" in line:
            quantum, rate = line.split('"')[1].split("/")
            return (f"a period of {quantum} samples ({int(quantum) / int(rate) * 1000:.1f} ms, "
                    f"{int(rate) / int(quantum):.0f} wakeups a second)")
    found = [line.strip() for line in text.splitlines() if "Latency:" in line]
    return ", ".join(found) or "not seen"


def press(dpy, keysym, modifier=None):
    code = dpy.keysym_to_keycode(keysym)
    mod = dpy.keysym_to_keycode(modifier) if modifier else None
    if mod:
        xtest.fake_input(dpy, X.KeyPress, mod)
    xtest.fake_input(dpy, X.KeyPress, code)
    xtest.fake_input(dpy, X.KeyRelease, code)
    if mod:
        xtest.fake_input(dpy, X.KeyRelease, mod)
    dpy.sync()


def drone(kind, dpy, monitor, later):
    """Ctrl+D to the drone's first sound at the sink, and Ctrl+D again to its
    last, for the first start of a run (which loads nothing more after Play,
    the audio libraries otherwise) and the later ones."""
    keepalive = subprocess.Popen(
        ["pacat", "-d", "test", "--format=float32le", "--rate=48000", "--channels=1",
         "--latency-msec=1000", "--raw", "/dev/zero"])
    try:
        time.sleep(0.5)
        started, stopped = [], []
        asked = None
        for _ in range(1 + later):
            monitor.wait_for_silence(0.4)
            monitor.clear()
            pressed = time.perf_counter()
            monitor.arm(pressed)
            press(dpy, XK.XK_d, XK.XK_Control_L)
            sounded = monitor.sound_at(3.0)
            if sounded is None:
                raise RuntimeError("no drone within 3 s of Ctrl+D")
            started.append((sounded - pressed) * 1000)
            time.sleep(1.5)
            if asked is None:
                asked = stream_latency("Drone")
            pressed = time.perf_counter()
            press(dpy, XK.XK_d, XK.XK_Control_L)
            time.sleep(0.5)
            monitor.wait_for_silence(0.3)
            stopped.append(max(0.0, (monitor.last_loud - pressed) * 1000))
        for label, values, target in (("Ctrl+D to the drone's first sound at the sink", started, 150),
                                      ("Ctrl+D again to the drone's last sound at the sink",
                                       stopped, 50)):
            rest = values[1:]
            print(f"{label}: first {values[0]:.1f} ms; later median {statistics.median(rest):.1f} ms "
                  f"over {len(rest)} (max {max(rest):.1f}); target <= {target}")
        print(f"the drone's stream at the server while it plays: {asked}")
    finally:
        keepalive.terminate()
        keepalive.wait()


def main():
    kind, program = sys.argv[1], sys.argv[2]
    later = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    only_drone = len(sys.argv) > 4 and sys.argv[4] == "drone"
    server = SoundServer(kind)
    server.start()
    streams = StreamWatch()
    streams.start()
    dpy = xdisplay.Display()
    window = subprocess.Popen([program])
    monitor = SinkMonitor(latency_msec=5)
    try:
        xid = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Veltrane$"],
                             capture_output=True, text=True, check=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", xid], check=True)
        time.sleep(0.3)
        subprocess.run(["xdotool", "type", "3/2"], check=True)
        subprocess.run(["xdotool", "key", "Return"], check=True)
        time.sleep(0.3)
        if only_drone:
            print(f"== {kind}")
            drone(kind, dpy, monitor, later)
            return
        latencies, opened, closed = [], [], []
        asked = None
        for _ in range(1 + later):
            monitor.wait_for_silence(0.4)
            monitor.clear()
            pressed = time.perf_counter()
            monitor.arm(pressed)
            press(dpy, XK.XK_p, XK.XK_Control_L)
            sounded = monitor.sound_at(3.0)
            if sounded is None:
                raise RuntimeError("no sound within 3 s of the key")
            latencies.append((sounded - pressed) * 1000)
            if asked is None:
                asked = stream_latency()
            opened.append((streams.first_after(streams.opened, pressed) - pressed) * 1000)
            time.sleep(2.4)  # let it play out, and its stream end
            monitor.wait_for_silence(0.4)
            end = streams.first_after(streams.closed, pressed)
            if end is None:
                raise RuntimeError("the stream did not end after the sound")
            closed.append((end - monitor.last_loud) * 1000)
        print(f"== {kind}")
        for label, values in (("key to first sound at the sink", latencies),
                              ("key to the stream open at the server", opened)):
            first, rest = values[0], values[1:]
            print(f"{label}: first play {first:.1f} ms (target <= 150); later plays median "
                  f"{statistics.median(rest):.1f} ms over {len(rest)} (min {min(rest):.1f}, "
                  f"max {max(rest):.1f}; target <= 50)")
        print(f"the stream at the server while it plays: {asked}")
        print(f"end of the sound at the sink to the end of the stream: median "
              f"{statistics.median(closed):.0f} ms (max {max(closed):.0f}; target <= 1000)")
        drone(kind, dpy, monitor, later)
    finally:
        window.terminate()
        window.wait(timeout=10)
        monitor.stop()
        streams.process.terminate()
        server.remove()


main()
