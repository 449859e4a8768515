#!/usr/bin/python3
"""Reads Veltrane through the desktop's accessibility tree, as a screen reader
does: types 3/2 and Enter with real X key events, then finds the answer; a
misread answer's description opens with how it was read, and the Menu key
opens the answer's menu, once. Ctrl+T opens the Swaras window, whose every
cell reads under its column's head, the cell the arrows reach is the one
focused, and F2 takes a swara to its other shruti, which its row then reads.

Usage: read_answer.py PROGRAM   (under an X server and a D-Bus session)
Exit 0 on success, 1 on a failure, 77 when no accessibility bus can be had.
"""
import subprocess
import sys
import time

from Xlib import X, display as xdisplay
from Xlib.error import XError

from atspi_reader import Atspi, fail, find, labelled_by, open_and_read_help, running, walk
from program_under_test import wait_for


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
        read_swaras(app)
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


BHAIRAV = [  # at middle C, the Sa of a first start
    ["Sa", "Sa", "1", "1/1", "0.00", "261.63", "+0.00", "Play Sa"],
    ["Komal Re", "Komal Re", "2 (lower)", "256/243", "90.22", "275.63", "-9.78", "Play Komal Re"],
    ["Ga", "Ga", "8 (lower)", "5/4", "386.31", "327.04", "-13.69", "Play Ga"],
    ["Ma", "Ma", "10 (lower)", "4/3", "498.04", "348.84", "-1.96", "Play Ma"],
    ["Pa", "Pa", "14", "3/2", "701.96", "392.44", "+1.96", "Play Pa"],
    ["Komal Dha", "Komal Dha", "15 (lower)", "128/81", "792.18", "413.44", "-7.82",
     "Play Komal Dha"],
    ["Ni", "Ni", "21 (lower)", "15/8", "1088.27", "490.56", "-11.73", "Play Ni"],
]


def read_swaras(app):
    subprocess.run(["xdotool", "key", "ctrl+t"], check=True)
    table = None
    deadline = time.monotonic() + 10
    while table is None and time.monotonic() < deadline:
        table = find(app, Atspi.Role.TABLE, "Swaras of Bhairav")
        time.sleep(0.1)
    if table is None:
        fail("Ctrl+T shows no table named \"Swaras of Bhairav\"")
    heads = [Atspi.Table.get_column_header(table, column).get_name()
             for column in range(Atspi.Table.get_n_columns(table))]
    cells = [[Atspi.Table.get_accessible_at(table, row, column).get_name()
              for column in range(Atspi.Table.get_n_columns(table))]
             for row in range(Atspi.Table.get_n_rows(table))]
    print(f"the Swaras window's table: {heads}; Komal Re's row: {cells[1]}")
    if heads != ["Swara", "Name", "Shruti", "Ratio", "Cents", "Hz", "From ET", "Play"]:
        fail("the table's columns are not read under their heads")
    if cells != BHAIRAV:
        fail(f"the table's cells do not read as Bhairav's swaras at middle C: {cells}")
    aaroh = next((node.get_name() for node in walk(app)
                  if (node.get_name() or "").startswith("Aaroh: ")), "")
    print(f"read as: '{aaroh}'")
    if aaroh != "Aaroh: Sa, Komal Re, Ga, Ma, Pa, Komal Dha, Ni, Tar Sa":
        fail("the aaroh is not read by the swaras' names")

    # The keyboard moves the focus from cell to cell, and the reader with it.
    subprocess.run(["xdotool", "key", "Down", "Right", "Right"], check=True)
    focused = Atspi.Table.get_accessible_at(table, 1, 2)
    if not wait_for(lambda: focused.get_state_set().contains(Atspi.StateType.FOCUSED), 5):
        fail("Down, Right, Right does not focus Komal Re's Shruti cell")
    print(f"focused: '{focused.get_name()}', described '{focused.get_description()}'")
    if "two shrutis" not in focused.get_description():
        fail("the Shruti cell of a swara with two does not say so")
    # F2 offers its two shrutis (a menu, which a reader follows by its
    # focus); Down and Enter take the higher, which the row then reads.
    subprocess.run(["xdotool", "key", "F2"], check=True)
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", "Down", "Return"], check=True)
    chosen = wait_for(lambda: Atspi.Table.get_accessible_at(table, 1, 3).get_name() == "16/15", 5)
    row = [Atspi.Table.get_accessible_at(table, 1, column).get_name() for column in range(7)]
    print(f"F2, Down, Enter: Komal Re's row reads {row}")
    if not chosen or row[2] != "3 (higher)" or row[4] != "111.73":
        fail("F2, Down and Enter do not put Komal Re on its higher shruti")


main()
