#!/usr/bin/python3
"""What listening in the Practice window gives and costs, with the real
program at a sound server of the run's own (the null sink's monitor as the
microphone: tests/sound/room.py), under an X server and a D-Bus session
(bench/practice_listening.sh sets them up).

Usage: practice_listening.py SERVER PROGRAM MINUTES

 - from a tone's onset at the input (its first samples at the sink's
   monitor) to the window's readout within 5 cents and within 0.5 cents of
   it, read through AT-SPI; with the machine idle, and with both cores kept
   busy by other work;
 - how often the readout changes while a voice with vibrato sings;
 - what listening costs the program, in % of one core (its own CPU time
   over half a minute of singing, without a screen reader), beside the
   Practice window paused;
 - its resident memory after the first minute of listening and after
   MINUTES, with a tone and silence in turn.
"""
import os
import subprocess
import sys
import tempfile
import time

import numpy as np

from atspi_reader import running
from hear_practice import FIFTH, SA, Practice, xdotool
from program_under_test import Program, wait_for
from room import Room, tone
from sinkmonitor import SinkMonitor
from soundserver import SoundServer


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


class Busy:
    """Both cores kept busy by other work, as a build does."""

    def __enter__(self):
        self.workers = [subprocess.Popen([sys.executable, "-c", "while True: pass"])
                        for _ in range(os.cpu_count() or 2)]
        return self

    def __exit__(self, *_):
        for worker in self.workers:
            worker.kill()
            worker.wait()


def settings_folder():
    config = tempfile.mkdtemp(prefix="veltrane-config-")
    os.makedirs(os.path.join(config, "veltrane"))
    with open(os.path.join(config, "veltrane", "veltrane.conf"), "w") as settings:
        settings.write(f"[Sa]\nfrequency={SA!r}\nreferenceA4=440\n")
    return config


def open_practice(window, practice=None):
    """3/2, Enter and Ctrl+L in the main window."""
    xid = window.x_window()
    xdotool("windowfocus", "--sync", xid)
    time.sleep(0.3)
    xdotool("type", "--delay", "20", "3/2")
    xdotool("key", "Return")
    time.sleep(0.3)
    xdotool("key", "ctrl+l")


def latencies(kind, s, room, trials):
    """From each of `trials` onsets at the input to the readout within 5
    and within 0.5 cents, in ms."""
    monitor = SinkMonitor(latency_msec=5)
    within5, within05 = [], []
    try:
        for _ in range(trials):
            if not wait_for(lambda: s.figure("Pitch heard") == "\u2014", 3.0):
                s.fail("the readout does not clear between tones")
            time.sleep(0.3)
            monitor.arm(time.perf_counter())
            player = room.play(tone(SA * 1.5, 1.0))
            first5 = first05 = None
            deadline = time.perf_counter() + 3.0
            while time.perf_counter() < deadline and first05 is None:
                heard = s.cents("Pitch heard")
                now = time.perf_counter()
                if heard is not None and abs(heard - FIFTH) <= 5.0 and first5 is None:
                    first5 = now
                if heard is not None and abs(heard - FIFTH) <= 0.5:
                    first05 = now
                time.sleep(0.001)
            onset = monitor.sound_at(1.0)
            player.wait()
            if onset is None or first5 is None or first05 is None:
                s.fail("a tone was not read within 3 s")
            within5.append(1000 * (first5 - onset))
            within05.append(1000 * (first05 - onset))
    finally:
        monitor.stop()
    return within5, within05


def update_rate(s, room, seconds=4.0):
    """How many times a second the readout changes while a voice with
    vibrato sings."""
    player = room.play(tone(SA * 1.5, seconds + 2.0, vibrato=30.0))
    time.sleep(1.0)
    changes, last = 0, s.figure("Pitch heard")
    start = time.perf_counter()
    while time.perf_counter() - start < seconds:
        now = s.figure("Pitch heard")
        if now != last:
            changes, last = changes + 1, now
        time.sleep(0.002)
    player.wait()
    return changes / seconds


def summary(values):
    return f"median {np.median(values):.0f} ms, worst {max(values):.0f} ms"


def read_and_time(kind, program, config):
    server = SoundServer(kind)
    room = Room(server)
    try:
        room.open()
        env = dict(os.environ, XDG_CONFIG_HOME=config)
        with running(program, env) as (window, app):
            s = Practice(kind, window, app, room)
            open_practice(window)
            s.wait_for_state("Listening", 5.0)
            room.play(tone(SA * 1.5, 1.0)).wait()  # the first stream at a sink starts slowly
            five, half = latencies(kind, s, room, 10)
            print(f"{kind}: onset to readout within 5 cents: {summary(five)}; "
                  f"within 0.5 cents: {summary(half)}", flush=True)
            rate = update_rate(s, room)
            print(f"{kind}: the readout changes {rate:.0f} times a second", flush=True)
            with Busy():
                five, half = latencies(kind, s, room, 5)
                rate = update_rate(s, room)
            print(f"{kind}: both cores busy: within 5 cents {summary(five)}, within 0.5 cents "
                  f"{summary(half)}; {rate:.0f} changes a second", flush=True)
    finally:
        room.close()
        server.remove()


def cost_and_memory(kind, program, config, minutes):
    server = SoundServer(kind)
    room = Room(server)
    env = dict(os.environ, XDG_CONFIG_HOME=config)
    # No screen reader: what a musician's desktop runs.
    for name in ("QT_LINUX_ACCESSIBILITY_ALWAYS_ON",):
        env.pop(name, None)
    env["NO_AT_BRIDGE"] = "1"
    try:
        room.open()
        window = Program([program], env=env)
        try:
            open_practice(window)
            time.sleep(3.0)
            if room.recorders(window.pid) != 1:
                window.fail("Ctrl+L did not start listening")
            singing = room.play(tone(SA * 1.5, 32.0, vibrato=30.0))
            time.sleep(1.0)
            before, start = cpu_seconds(window.pid), time.perf_counter()
            time.sleep(30.0)
            listening = (cpu_seconds(window.pid) - before) / (time.perf_counter() - start)
            singing.wait()
            print(f"{kind}: listening to a voice costs {100 * listening:.1f} % of one core",
                  flush=True)

            # A tone and silence in turn; memory after the first minute and at the end.
            end = time.monotonic() + 60 * minutes
            first = None
            while time.monotonic() < end:
                room.play(tone(SA * 1.5 * 2 ** (np.random.uniform(-1, 1) / 12), 4.0,
                               vibrato=20.0)).wait()
                time.sleep(1.0)
                if first is None and time.monotonic() > end - 60 * minutes + 60:
                    first = resident_kib(window.pid)
                window.check_running("while it listened")
            last = resident_kib(window.pid)
            print(f"{kind}: resident memory {first} KiB after a minute of listening, {last} KiB "
                  f"after {minutes} minutes ({(last - first) / 1024:+.2f} MiB)", flush=True)
        finally:
            window.end()
    finally:
        room.close()
        server.remove()


def main():
    kind, program, minutes = sys.argv[1], sys.argv[2], float(sys.argv[3])
    config = settings_folder()
    read_and_time(kind, program, config)
    cost_and_memory(kind, program, config, minutes)


if __name__ == "__main__":
    main()
