#!/usr/bin/python3
"""Reads Veltrane through the desktop's accessibility tree, as a screen reader
does: types 3/2 and Enter with real X key events, then finds the answer.

Usage: read_answer.py PROGRAM   (under an X server and a D-Bus session)
Exit 0 on success, 1 on a failure, 77 when no accessibility bus can be had.
"""
import subprocess
import sys
import time
import warnings

# Atspi.Action.get_action_name is deprecated in newer libatspi but is what
# Debian 12's offers under both names.
warnings.simplefilter("ignore", DeprecationWarning)

SKIP = 77


def skip(why):
    print(f"SKIP: {why}")
    sys.exit(SKIP)


def fail(why):
    print(f"FAIL: {why}")
    sys.exit(1)


try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
except (ImportError, ValueError) as error:
    skip(f"the AT-SPI client library is missing ({error})")


def walk(node, depth=0):
    yield node
    if depth > 20:
        return
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child, depth + 1)


def find_app(name, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name().lower() == name.lower():
                return app
        time.sleep(0.2)
    return None


def find(app, role, name=None):
    for node in walk(app):
        if node.get_role() == role and (name is None or node.get_name() == name):
            return node
    return None


def labelled_by(node):
    names = []
    for relation in node.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            for i in range(relation.get_n_targets()):
                names.append(relation.get_target(i).get_name())
    return names


def main():
    program = sys.argv[1]
    if Atspi.init() != 0 and Atspi.get_desktop(0) is None:
        skip("the AT-SPI registry did not start")
    window = subprocess.Popen([program])
    try:
        app = find_app("Veltrane", 15)
        if app is None:
            skip("Veltrane did not appear on the accessibility bus")

        entry = find(app, Atspi.Role.TEXT) or find(app, Atspi.Role.ENTRY)
        if entry is None:
            fail("no text entry in the tree")
        print(f"entry: '{entry.get_name()}'")
        if entry.get_name() != "Enter Fraction (a/b)":
            fail("the entry is not named by its caption")

        help_button = find(app, Atspi.Role.PUSH_BUTTON, "Help")
        if help_button is None:
            fail("no push button named Help")
        actions = [help_button.get_action_name(i) for i in range(help_button.get_n_actions())]
        print(f"Help button actions: {actions}")

        xid = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Veltrane$"],
                             capture_output=True, text=True, timeout=20).stdout.split()[0]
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
            fail("no label reads 701.96 after typing 3/2 and Enter")
        labels = labelled_by(answer)
        description = answer.get_description()
        print(f"answer: '{answer.get_name()}', labelled by {labels}, description: '{description}'")
        if "Cents" not in labels:
            fail("the answer is not labelled by Cents")
        if "perfect fifth" not in description:
            fail("the answer's description does not name the interval")

        # Pressing the Help button as a screen reader does opens the panel.
        if "Press" not in actions:
            fail("the Help button has no Press action")
        frame = app.get_child_at_index(0)  # the top-level window
        height_before = frame.get_extents(Atspi.CoordType.SCREEN).height
        help_button.do_action(actions.index("Press"))
        deadline = time.monotonic() + 5
        height = height_before
        while height <= height_before and time.monotonic() < deadline:
            time.sleep(0.2)
            height = frame.get_extents(Atspi.CoordType.SCREEN).height
        if height <= height_before:
            fail("pressing Help did not open the help panel")
        panel = next((n for n in walk(app) if n.get_name() == "Help"
                      and n.get_role() != Atspi.Role.PUSH_BUTTON), None)
        if panel is None:
            fail("no help panel named Help")
        print(f"pressed Help: the window grew from {height_before} to {height} pixels high; "
              f"panel '{panel.get_name()}' ({panel.get_role_name()})")

        # The panel's printed lines reach the screen reader as its description.
        lines = panel.get_description().split("\n")
        print(f"help line 1: '{lines[0]}'; {len(lines)} lines")
        if lines[0] != " Enter a fraction (like 5/4) and press Enter key.":
            fail("the help panel's first line does not read through AT-SPI")
        if len(lines) != 13 or lines[6] != " to clear the fraction window":
            fail("the help panel does not read as its 13 lines, in order, once")
        print("accessibility check passed")
    finally:
        window.terminate()
        window.wait(timeout=10)


main()
