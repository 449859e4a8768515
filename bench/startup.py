#!/usr/bin/python3
"""Start-up benchmark: the time from starting a program until the X server
maps its window, and its resident memory at that moment, over several runs,
for Veltrane and for a bare Qt Widgets window side by side; then, in
Veltrane, the time from Ctrl+T until the Swaras window is mapped (its first
opening, which makes it: the target is 100 ms).

Usage: startup.py VELTRANE BARE_WINDOW [RUNS]   (under an X server, e.g. Xvfb)

The script watches the root window for MapNotify on a connection of its own,
so the time is the X server's, not a poll's.
"""
import statistics
import subprocess
import sys
import time

from Xlib import X, XK, display as xdisplay
from Xlib.ext import xtest


def window_title(dpy, window):
    net_wm_name = dpy.intern_atom("_NET_WM_NAME")
    utf8 = dpy.intern_atom("UTF8_STRING")
    try:
        prop = window.get_full_property(net_wm_name, utf8)
        if prop is not None:
            return prop.value.decode("utf-8", "replace")
        name = window.get_wm_name()
        return name.decode() if isinstance(name, bytes) else name
    except Exception:  # the window may be gone already
        return None


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def one_run(dpy, program, title, timeout=20.0):
    root = dpy.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    dpy.sync()
    while dpy.pending_events():
        dpy.next_event()
    start = time.perf_counter()
    process = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = start + timeout
        while time.perf_counter() < deadline:
            if not dpy.pending_events():
                time.sleep(0.0002)
                continue
            event = dpy.next_event()
            if event.type == X.MapNotify and window_title(dpy, event.window) == title:
                elapsed = time.perf_counter() - start
                return elapsed, rss_kib(process.pid)
        raise RuntimeError(f"no window titled {title!r} was mapped within {timeout} s")
    finally:
        process.terminate()
        process.wait(timeout=10)


def wait_for_map(dpy, title, start, timeout=20.0):
    """The mapped window titled `title`, and the time since `start`."""
    deadline = start + timeout
    while time.perf_counter() < deadline:
        if not dpy.pending_events():
            time.sleep(0.0002)
            continue
        event = dpy.next_event()
        if event.type == X.MapNotify and window_title(dpy, event.window) == title:
            return event.window, time.perf_counter() - start
    raise RuntimeError(f"no window titled {title!r} was mapped within {timeout} s")


def swaras_run(dpy, program):
    """Starts Veltrane, gives its window the keyboard and presses Ctrl+T: the
    time from the key until the Swaras window is mapped."""
    root = dpy.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    dpy.sync()
    while dpy.pending_events():
        dpy.next_event()
    process = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        main, _ = wait_for_map(dpy, "Veltrane", time.perf_counter())
        time.sleep(0.5)  # settled, as a window is before a user's first key
        main.set_input_focus(X.RevertToParent, X.CurrentTime)
        dpy.sync()
        control = dpy.keysym_to_keycode(XK.string_to_keysym("Control_L"))
        t = dpy.keysym_to_keycode(XK.string_to_keysym("t"))
        start = time.perf_counter()
        xtest.fake_input(dpy, X.KeyPress, control)
        xtest.fake_input(dpy, X.KeyPress, t)
        xtest.fake_input(dpy, X.KeyRelease, t)
        xtest.fake_input(dpy, X.KeyRelease, control)
        dpy.sync()
        _, elapsed = wait_for_map(dpy, "Veltrane Swaras", start)
        return elapsed
    finally:
        process.terminate()
        process.wait(timeout=10)


def summary(label, samples, unit, scale=1.0):
    values = [s * scale for s in samples]
    median = statistics.median(values)
    print(f"{label:<10} median {median:9.1f} {unit}   min {min(values):9.1f}   max {max(values):9.1f}"
          f"   stdev {statistics.pstdev(values):7.1f}")
    return median


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    veltrane, bare = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    dpy = xdisplay.Display()
    programs = {"veltrane": (veltrane, "Veltrane"), "bare": (bare, "Bare")}
    times = {name: [] for name in programs}
    memory = {name: [] for name in programs}
    one_run(dpy, veltrane, "Veltrane")  # warm the file cache for both
    one_run(dpy, bare, "Bare")
    for _ in range(runs):  # interleaved, so that both see the same machine
        for name, (program, title) in programs.items():
            elapsed, rss = one_run(dpy, program, title)
            times[name].append(elapsed)
            memory[name].append(rss)

    print(f"start-up until the window is mapped, {runs} runs each:")
    t_v = summary("veltrane", times["veltrane"], "ms", 1000)
    t_b = summary("bare", times["bare"], "ms", 1000)
    print("resident memory (VmRSS) at that moment:")
    m_v = summary("veltrane", memory["veltrane"], "KiB")
    m_b = summary("bare", memory["bare"], "KiB")
    print(f"ratio veltrane/bare: start-up {t_v / t_b:.3f} (target <= 1.15), "
          f"memory {m_v / m_b:.3f} (target <= 1.10)")

    swaras = [swaras_run(dpy, veltrane) for _ in range(runs)]
    print(f"Ctrl+T until the Swaras window is mapped, its first opening, {runs} runs:")
    t_s = summary("swaras", swaras, "ms", 1000)
    print(f"(target <= 100 ms: {'met' if t_s <= 100 else 'not met'})")


main()
