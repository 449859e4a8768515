#!/usr/bin/python3
"""Plays 3/2 in the real program and listens at the sound server's sink.

Usage: hear_interval.py PROGRAM   (under an X server, with the private
PulseAudio of tests/sound/pulse.sh)

Checks:
 - before the first Play, no audio library is mapped into the program;
 - Ctrl+P plays Sa and the fifth: both pitches are in the recording, at the
   ratio 3/2 within 0.5 cents, and no sample is clipped;
 - an edit of the entry stops the sound;
 - closing the window while a sound plays ends the program at once.
Exit 0 on success, 1 on a failure.
"""
import subprocess
import sys
import time

import numpy as np
from Xlib import X, display as xdisplay, protocol

from program_under_test import Program
from sinkmonitor import LOUD, RATE, SinkMonitor

AUDIO_LIBRARIES = ("libQt6Multimedia", "libpulse")


def mapped_audio_libraries(pid):
    with open(f"/proc/{pid}/maps") as maps:
        return sorted({line.split("/")[-1].strip() for line in maps
                       if any(name in line for name in AUDIO_LIBRARIES)})


def sounding(samples):
    loud = np.flatnonzero(np.abs(samples) > LOUD)
    return (loud[0], loud[-1]) if len(loud) else None


def pitch(samples, near):
    """The frequency of the strongest component within 5% of `near`: a
    Hann-windowed spectrum, zero-padded, with a parabola through its peak."""
    window = samples * np.hanning(len(samples))
    size = 1 << 22
    spectrum = np.abs(np.fft.rfft(window, size))
    bins = np.fft.rfftfreq(size, 1 / RATE)
    band = np.flatnonzero((bins > near * 0.95) & (bins < near * 1.05))
    k = band[np.argmax(spectrum[band])]
    a, b, c = np.log(spectrum[k - 1:k + 2])
    return bins[k] + (a - c) / (2 * (a - 2 * b + c)) * (bins[1] - bins[0])


def level(samples, frequency):
    n = np.arange(len(samples))
    return 2 * abs(np.sum(samples * np.exp(-2j * np.pi * frequency * n / RATE))) / len(samples)


def close_window(dpy, window):
    """Asks the window to close, as a window manager's close button does."""
    protocols = dpy.intern_atom("WM_PROTOCOLS")
    delete = dpy.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event)
    dpy.flush()


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout


def main():
    program = sys.argv[1]
    window = Program([program])
    try:
        xid = window.x_window()
        xdotool("windowfocus", "--sync", xid)
        time.sleep(0.3)
        before = mapped_audio_libraries(window.pid)
        print(f"audio libraries mapped at start: {before or 'none'}")
        if before:
            window.fail("start-up mapped audio libraries")

        monitor = SinkMonitor(latency_msec=10)
        time.sleep(0.3)
        xdotool("type", "--delay", "30", "3/2")
        xdotool("key", "Return")
        pressed = time.perf_counter()
        monitor.arm(pressed)
        xdotool("key", "ctrl+p")
        if monitor.sound_at() is None:
            window.fail("no sound within 10 s of Ctrl+P")
        monitor.wait_for_silence()
        samples = monitor.recording()
        after = mapped_audio_libraries(window.pid)
        print(f"audio libraries mapped after Play: {after}")
        if not any("Multimedia" in name for name in after):
            window.fail("Play did not load the sound output")

        span = sounding(samples)
        if span is None:
            window.fail("the recording is silent")
        start, end = span
        seconds = (end - start) / RATE
        peak = float(np.max(np.abs(samples)))
        print(f"recorded {len(samples) / RATE:.2f} s, sound for {seconds:.2f} s, peak {peak:.3f}")
        if not 1.9 < seconds < 2.3:
            window.fail("the sound is not about two seconds long")
        if peak >= 0.999:
            window.fail("the recording holds a clipped sample")

        sa = pitch(samples[start + 4800:start + 4800 + 19200], 261.63)
        fifth = pitch(samples[start + 33600:start + 33600 + 19200], 392.4)
        off = 1200 * np.log2(fifth / sa / 1.5)
        print(f"Sa {sa:.3f} Hz, then {fifth:.3f} Hz: the ratio 3/2 {off:+.4f} cents")
        if abs(off) > 0.5:
            window.fail("the two pitches are not at the ratio 3/2 within 0.5 cents")
        both = samples[start + 62400:start + 62400 + 19200]
        levels = level(both, sa), level(both, fifth)
        print(f"together: Sa at {levels[0]:.3f}, the fifth at {levels[1]:.3f}")
        if min(levels) < 0.02:
            window.fail("the dyad does not hold both pitches")

        # An edit stops the sound.
        monitor.clear()
        monitor.arm(time.perf_counter())
        xdotool("key", "ctrl+p")
        if monitor.sound_at() is None:
            window.fail("the second Play is silent")
        time.sleep(0.6)
        xdotool("type", "x")
        monitor.wait_for_silence()
        start, end = sounding(monitor.recording())
        monitor.stop()
        print(f"played for {(end - start) / RATE:.2f} s until the edit")
        if (end - start) / RATE > 1.0:
            window.fail("an edit of the entry did not stop the sound")

        # Closing the window while the sound plays ends the program at once.
        xdotool("key", "BackSpace", "Return", "ctrl+p")
        time.sleep(0.3)
        dpy = xdisplay.Display()
        closed = time.monotonic()
        close_window(dpy, dpy.create_resource_object("window", int(xid)))
        try:
            window.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            window.fail("the program did not end when its window closed while playing")
        print(f"closed while playing: the program ended after {time.monotonic() - closed:.2f} s,"
              f" exit code {window.process.returncode}")
        if time.monotonic() - closed > 1.0 or window.process.returncode != 0:
            window.fail("the program did not end at once and cleanly")
        print("sound check passed")
    finally:
        window.end()


main()
