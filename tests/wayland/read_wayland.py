#!/usr/bin/python3
"""Reads Veltrane on Wayland through the desktop's accessibility tree: the
entry, the window's own caption with its buttons, and the help panel after
pressing Help; then saves a screenshot of the compositor's output.

Usage: read_wayland.py PROGRAM SCREENSHOT.png   (under Weston and a D-Bus session)
Exit 0 on success, 1 on a failure, 77 when no accessibility bus can be had.
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

from atspi_reader import Atspi, fail, find, open_and_read_help, running, walk


def screenshot(path):
    folder = tempfile.mkdtemp()
    subprocess.run(["weston-screenshooter"], cwd=folder, check=True, timeout=20)
    shots = glob.glob(os.path.join(folder, "*.png"))
    if not shots:
        fail("weston-screenshooter saved nothing")
    shutil.move(shots[0], path)
    shutil.rmtree(folder)
    print(f"screenshot: {path}")


def main():
    program, shot = sys.argv[1], sys.argv[2]
    with running(program) as (_, app):
        # The caption the window draws itself: the whole name, and no button
        # to maximize a window of fixed size.
        caption = find(app, Atspi.Role.LABEL, "Veltrane")
        if caption is None:
            fail("no caption reading Veltrane")
        buttons = sorted(n.get_name() for n in walk(app) if n.get_role() == Atspi.Role.PUSH_BUTTON)
        print(f"caption: '{caption.get_name()}'; buttons: {buttons}")
        if "Minimize" not in buttons or "Close window" not in buttons:
            fail("the caption has no minimize or close button")
        if any("aximi" in name for name in buttons):
            fail("a window of fixed size offers to maximize")

        _, height = open_and_read_help(app)
        if height != 300:  # the expanded client area, 273, below the 27-pixel caption
            fail(f"the expanded window is {height} pixels high, not 300")
        time.sleep(0.3)
        screenshot(shot)
        print("wayland check passed")


main()
