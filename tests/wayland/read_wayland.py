#!/usr/bin/python3
"""Uses Veltrane on Wayland with real keys and a real mouse, and reads it
through the desktop's accessibility tree: the window's own caption with its
buttons; 3/2 and Enter, an edit, Esc; Ctrl+P heard at a private sound server;
F1 and the help's lines, Alt+C with the keyboard back in the entry; then a
screenshot, a drag of the caption, and its minimize button.

Usage: read_wayland.py PROGRAM SCREENSHOT.png SOUND   (SOUND: yes, or no for
a build without a sound output). Runs under Weston's X11 backend inside Xvfb,
with a D-Bus session and a private PulseAudio. Exit 0 on success, 1 on a failure.
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay

from atspi_reader import (Atspi, fail, find, open_and_read_help, running, wait_for_height,
                          walk, window_height)
from program_under_test import wait_for


class Compositor:
    """Weston's output, a window on the private X server: keys and pointer
    moves sent to it reach the Wayland client under the pointer."""

    def __init__(self):
        self.display = xdisplay.Display()
        root = self.display.screen().root
        shown = [w for w in root.query_tree().children
                 if w.get_attributes().map_state == X.IsViewable]
        if not shown:
            fail("Weston's output window is not on the X server")
        self.window = shown[-1]
        self.id = str(self.window.id)
        geometry = self.window.get_geometry()
        self.width, self.height = geometry.width, geometry.height
        subprocess.run(["xdotool", "windowfocus", "--sync", self.id], check=True)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], check=True)

    def keys(self, *keys):
        for key in keys:
            self.xdotool("key", key)
            time.sleep(0.05)

    def type(self, text):
        self.xdotool("type", "--delay", "40", text)

    def point(self, x, y):
        # The X11 backend follows the X pointer by its moves, from wherever it
        # last saw it: the pointer goes to the top-left corner, where Weston's
        # stops too, and from there to (x, y).
        for px, py in ((self.width - 1, self.height - 1), (0, 0), (0, 0), (x, y)):
            self.xdotool("mousemove", "--window", self.id, str(px), str(py))
            time.sleep(0.05)
        time.sleep(0.2)

    def click(self, x, y):
        self.point(x, y)
        self.xdotool("click", "1")

    def drag(self, x, y, dx, dy):
        self.point(x, y)
        self.xdotool("mousedown", "1")
        time.sleep(0.2)
        for step in range(1, 11):
            self.xdotool("mousemove", "--window", self.id,
                         str(x + dx * step // 10), str(y + dy * step // 10))
            time.sleep(0.05)
        self.xdotool("mouseup", "1")

    def window_box(self):
        """Where Veltrane's window lies on the output, (left, top, right,
        bottom), or None when nothing is shown: the rows and columns that hold
        more than the pointer's few pixels of anything but the background."""
        self.point(self.width - 1, self.height - 1)
        image = self.window.get_image(0, 0, self.width, self.height, X.ZPixmap, 0xffffffff).data
        stride = self.width * 4
        background = image[(self.height - 1) * stride:(self.height - 1) * stride + 3]
        rows, columns = [], [0] * self.width
        for y in range(self.height - 40):  # not the pointer's corner
            line = image[y * stride:(y + 1) * stride]
            count = 0
            for x in range(0, self.width):
                if line[4 * x:4 * x + 3] != background:
                    count += 1
                    columns[x] += 1
            if count >= 30:
                rows.append(y)
        xs = [x for x, count in enumerate(columns) if count >= 30]
        return (xs[0], rows[0], xs[-1], rows[-1]) if rows and xs else None


def answer_reads(app, text):
    return wait_for(lambda: find(app, Atspi.Role.LABEL, text))


def entry_text(entry):
    return entry.get_text(0, entry.get_character_count())


def screenshot(path):
    folder = tempfile.mkdtemp()
    subprocess.run(["weston-screenshooter"], cwd=folder, check=True, timeout=20)
    shots = glob.glob(os.path.join(folder, "*.png"))
    if not shots:
        fail("weston-screenshooter saved nothing")
    shutil.move(shots[0], path)
    shutil.rmtree(folder)
    print(f"screenshot: {path}")


def check_caption(app):
    # The caption the window draws itself: the whole name, and no button to
    # maximize a window of fixed size.
    caption = find(app, Atspi.Role.LABEL, "Veltrane")
    if caption is None:
        fail("no caption reading Veltrane")
    buttons = sorted(n.get_name() for n in walk(app) if n.get_role() == Atspi.Role.PUSH_BUTTON)
    print(f"caption: '{caption.get_name()}'; buttons: {buttons}")
    if "Minimize" not in buttons or "Close window" not in buttons:
        fail("the caption has no minimize or close button")
    if any("aximi" in name for name in buttons):
        fail("a window of fixed size offers to maximize")


def check_keys(program, app, screen, entry):
    screen.type("3/2")
    screen.keys("Return")
    if not answer_reads(app, "701.96"):
        program.fail("3/2 and Enter do not give 701.96")
    print("keys: 3/2 and Enter give 701.96")
    screen.type("x")
    if wait_for(lambda: find(app, Atspi.Role.LABEL, "701.96") is None) is not True:
        program.fail("an edit did not clear the answer")
    screen.keys("BackSpace", "Return")
    if not answer_reads(app, "701.96"):
        program.fail("Enter after the edit does not answer again")
    screen.keys("Escape")
    if not wait_for(lambda: entry_text(entry) == "" and not find(app, Atspi.Role.LABEL, "701.96")):
        program.fail(f"Esc left the entry '{entry_text(entry)}' or the answer")
    print("keys: an edit clears the answer; Esc clears both")


def check_play(program, app, screen):
    from sinkmonitor import SinkMonitor

    monitor = SinkMonitor(latency_msec=10)
    screen.type("3/2")
    screen.keys("Return")
    if not answer_reads(app, "701.96"):
        program.fail("no answer to play")
    monitor.arm(time.perf_counter())
    screen.keys("ctrl+p")
    if monitor.sound_at() is None:
        program.fail("Ctrl+P: no sound at the sink within 10 s")
    print("keys: Ctrl+P is heard at the sound server")
    monitor.stop()
    screen.keys("Escape")


def check_help_keys(program, app, screen, entry):
    compact = window_height(app)
    screen.type("3/2")
    screen.keys("Return")
    if not answer_reads(app, "701.96"):
        program.fail("no answer before the help opens")
    _, expanded = open_and_read_help(app, lambda _: screen.keys("F1"))
    screen.point(screen.width - 1, screen.height - 1)  # the pointer out of the picture
    screenshot(sys.argv[2])
    screen.keys("alt+c")
    if wait_for_height(app, lambda h: h == compact) != compact:
        program.fail("Alt+C did not fold the help away")
    if not entry.get_state_set().contains(Atspi.StateType.FOCUSED):
        program.fail("after Alt+C the keyboard is not in the entry")
    screen.keys("Escape")
    screen.type("9/8")
    screen.keys("Return")
    if not answer_reads(app, "203.91"):
        program.fail("after Alt+C, 9/8 and Enter do not give 203.91")
    print(f"keys: F1 opens the help ({compact} -> {expanded} pixels high), "
          "Alt+C folds it away and the keyboard is back in the entry")
    return expanded


def check_title_bar(program, app, screen):
    box = screen.window_box()
    if box is None:
        program.fail("the window is not on Weston's output")
    left, top = box[0], box[1]
    # The caption's middle, between the icon and the buttons.
    screen.drag(left + 60, top + 12, -200, 150)
    moved = wait_for(lambda: (b := screen.window_box()) and b[:2] != (left, top) and b)
    if not moved or abs(moved[0] - (left - 200)) > 3 or abs(moved[1] - (top + 150)) > 3:
        program.fail(f"dragging the caption by (-200, 150) moved the window from {box} "
                     f"to {moved}")
    print(f"mouse: dragging the caption moved the window from {box[:2]} to {moved[:2]}")

    minimize = next(n for n in walk(app) if n.get_name() == "Minimize")
    button = minimize.get_extents(Atspi.CoordType.WINDOW)
    screen.click(moved[0] + button.x + button.width // 2, moved[1] + button.y + button.height // 2)
    if wait_for(lambda: screen.window_box() is None) is not True:
        program.fail("the minimize button left the window on screen")
    print("mouse: the minimize button takes the window off the screen")


def main():
    program_path, sound = sys.argv[1], sys.argv[3]
    server = None
    if sound == "yes":
        from soundserver import SoundServer

        server = SoundServer("pulseaudio", os.environ["XDG_RUNTIME_DIR"])
        server.start()
    try:
        use(program_path, sound)
    finally:
        if server:
            server.remove()


def use(program_path, sound):
    with running(program_path) as (program, app):
        check_caption(app)
        screen = Compositor()
        entry = find(app, Atspi.Role.TEXT) or find(app, Atspi.Role.ENTRY)
        # Keys reach the window once Weston has given it the keyboard, as it
        # does to a new window; on a busy machine the X server's focus can
        # come too late for that, and a click in the entry gives it as a
        # user would.
        has_keyboard = lambda: entry.get_state_set().contains(Atspi.StateType.FOCUSED)
        if not wait_for(has_keyboard, 3):
            box = wait_for(screen.window_box)
            if box is None:
                program.fail("the window is not on Weston's output")
            screen.click(box[0] + 40, box[1] + 65)  # below the caption, in the entry
        if not wait_for(has_keyboard, 10):
            program.fail("the entry never had the keyboard")
        check_keys(program, app, screen, entry)
        if sound == "yes":
            check_play(program, app, screen)
        else:
            print("SKIP of Ctrl+P: no sound output in this build, or no PulseAudio to hear it")
        expanded = check_help_keys(program, app, screen, entry)
        if expanded != 316:  # the expanded client area, 289, below the 27-pixel caption
            program.fail(f"the expanded window is {expanded} pixels high, not 316")
        check_title_bar(program, app, screen)
        print("wayland check passed")


main()
