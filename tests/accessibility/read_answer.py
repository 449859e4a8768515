#!/usr/bin/python3
"""Reads Veltrane through the desktop's accessibility tree, as a screen reader
does: types 3/2 and Enter with real X key events, then finds the answer; a
misread answer's description opens with how it was read, and the Menu key
opens the answer's menu, once.

Usage: read_answer.py PROGRAM   (under an X server and a D-Bus session)
Exit 0 on success, 1 on a failure, 77 when no accessibility bus can be had.
"""
import subprocess
import sys
import time

from Xlib import X, display as xdisplay
from Xlib.error import XError

from atspi_reader import Atspi, fail, find, labelled_by, open_and_read_help, running, walk


def main():
    with running(sys.argv[1]) as (program, app):
        xid = program.x_window()
        subprocess.run(["xdotool", "windowfocus", "--sync", xid], check=True)
        time.sleep(0.3)
        subprocess.run(["xdotool", "type", "--delay", "40", "3/2"], check=True)
        subprocess.run(["xdotool", "key", "Return"], check=True)

        answer = None
        deadline = time.monotonic() + 10
        while answer is None and time.monotonic() < deadline:
            answer = find(app, Atspi.Role.LABEL, "701.96")
            time.sleep(0.2)
        if answer is None:
            program.fail("no label reads 701.96 after typing 3/2 and Enter")
        labels = labelled_by(answer)
        description = answer.get_description()
        print(f"answer: '{answer.get_name()}', labelled by {labels}, description: '{description}'")
        if "Cents" not in labels:
            fail("the answer is not labelled by Cents")
        if "perfect fifth" not in description:
            fail("the answer's description does not name the interval")

        misread_and_its_menu(program, app, xid)
        open_and_read_help(app)
        print("accessibility check passed")


def menus_shown(program, main):
    """The windows that the program shows besides its own and its tooltips:
    its popup menus. A screen reader learns of a menu from its events, not
    from the application's windows."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(program.pid)],
                           capture_output=True, text=True).stdout.split()
    x = xdisplay.Display()
    try:
        tooltip = x.intern_atom("_NET_WM_WINDOW_TYPE_TOOLTIP")
        window_type = x.intern_atom("_NET_WM_WINDOW_TYPE")
        menus = []
        for window in found:
            try:
                kind = x.create_resource_object("window", int(window)).get_full_property(
                    window_type, X.AnyPropertyType)
            except XError:  # gone since the search: a tooltip that hid
                continue
            if window != main and not (kind and tooltip in kind.value):
                menus.append(window)
        return menus
    finally:
        x.close()


def wait_for_menus(program, main, seconds=5):
    deadline = time.monotonic() + seconds
    menus = menus_shown(program, main)
    while not menus and time.monotonic() < deadline:
        time.sleep(0.2)
        menus = menus_shown(program, main)
    return menus


def misread_and_its_menu(program, app, xid):
    subprocess.run(["xdotool", "key", "ctrl+a"], check=True)
    subprocess.run(["xdotool", "type", "--delay", "40", "3/2 4/3"], check=True)
    subprocess.run(["xdotool", "key", "Return"], check=True)
    answer = None
    deadline = time.monotonic() + 10
    while answer is None and time.monotonic() < deadline:
        answer = find(app, Atspi.Role.LABEL, "-1200.00")
        time.sleep(0.2)
    if answer is None:
        fail("no label reads -1200.00 after typing 3/2 4/3 and Enter")
    description = answer.get_description()
    print(f"misread answer's description opens: '{description.splitlines()[0]}'")
    if not description.startswith("Read as 3/2/3\n"):
        fail("the misread answer's description does not open with how it was read")

    # The X server turns the Menu key into a request for a menu of its own:
    # the answer's menu opens, and the entry's does not open besides it.
    subprocess.run(["xdotool", "key", "Menu"], check=True)
    time.sleep(0.5)
    menus = wait_for_menus(program, xid)
    print(f"menus shown after the Menu key: {len(menus)}")
    if len(menus) != 1:
        fail("the Menu key does not open one menu")
    # The answer's menu opens just below the answer; the entry's would open
    # inside the entry.
    where = subprocess.run(["xdotool", "getwindowgeometry", "--shell", menus[0]],
                           capture_output=True, text=True).stdout
    place = dict(line.split("=", 1) for line in where.split())
    field = answer.get_extents(Atspi.CoordType.SCREEN)
    print(f"the menu at {place['X']},{place['Y']}; the answer from {field.x},{field.y} "
          f"to {field.x + field.width},{field.y + field.height}")
    if int(place["Y"]) != field.y + field.height or abs(int(place["X"]) - field.x) > 1:
        fail("the menu that the Menu key opens is not at the answer")
    subprocess.run(["xdotool", "key", "Escape"], check=True)


main()
