"""What the screen-reader tests share: finding Veltrane in the desktop's
accessibility tree (AT-SPI), and opening and reading its help panel as a
screen reader does. Exit codes: 1 on a failure, 77 when a tool that the test
needs is missing. A program that dies or never shows is a failure, reported
with its exit status and its output.
"""
import contextlib
import sys
import time
import warnings

from program_under_test import Program, fail

# Atspi.Action.get_action_name is deprecated in newer libatspi but is what
# Debian 12's offers under both names.
warnings.simplefilter("ignore", DeprecationWarning)

SKIP = 77


def skip(why):
    print(f"SKIP: {why}")
    sys.exit(SKIP)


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


@contextlib.contextmanager
def running(program, env=None):
    """Starts the program (with `env` for its environment, if given) and
    yields it with its application in the accessibility tree, after checking
    that its entry is named by its caption; ends the program afterwards."""
    if Atspi.init() != 0 and Atspi.get_desktop(0) is None:
        fail("the AT-SPI registry did not start")
    window = Program([program], env=env)
    try:
        app = find_app("Veltrane", 15)
        if app is None:
            window.fail("Veltrane did not appear on the accessibility bus")
        window.check_running("at start")
        entry = find(app, Atspi.Role.TEXT) or find(app, Atspi.Role.ENTRY)
        if entry is None:
            fail("no text entry in the tree")
        print(f"entry: '{entry.get_name()}'")
        if entry.get_name() != "Enter Fraction (a/b)":
            fail("the entry is not named by its caption")
        yield window, app
        window.check_running("while it was used")
    finally:
        window.end()


def window_height(app):
    frame = app.get_child_at_index(0)  # the top-level window
    return frame.get_extents(Atspi.CoordType.SCREEN).height


def wait_for_height(app, until, seconds=5):
    """The window's height once `until(height)` holds, or the last one seen."""
    deadline = time.monotonic() + seconds
    height = window_height(app)
    while not until(height) and time.monotonic() < deadline:
        time.sleep(0.1)
        height = window_height(app)
    return height


def press_help(app):
    """Presses the Help button as a screen reader does."""
    help_button = find(app, Atspi.Role.PUSH_BUTTON, "Help")
    if help_button is None:
        fail("no push button named Help")
    actions = [help_button.get_action_name(i) for i in range(help_button.get_n_actions())]
    print(f"Help button actions: {actions}")
    if "Press" not in actions:
        fail("the Help button has no Press action")
    help_button.do_action(actions.index("Press"))


def open_and_read_help(app, open_help=press_help):
    """Opens the help (by default, presses the Help button through AT-SPI),
    waits for the window to grow and reads the help panel's lines; fails
    unless they are the 13 printed lines."""
    height_before = window_height(app)
    open_help(app)
    height = wait_for_height(app, lambda h: h > height_before)
    if height <= height_before:
        fail("the help panel did not open")
    panel = next((n for n in walk(app) if n.get_name() == "Help"
                  and n.get_role() != Atspi.Role.PUSH_BUTTON), None)
    if panel is None:
        fail("no help panel named Help")
    print(f"opened the help: the window grew from {height_before} to {height} pixels high; "
          f"panel '{panel.get_name()}' ({panel.get_role_name()})")

    # The panel's printed lines reach the screen reader as its description.
    lines = panel.get_description().split("\n")
    print(f"help line 1: '{lines[0]}'; {len(lines)} lines")
    if lines[0] != " Enter a fraction (like 5/4) and press Enter key.":
        fail("the help panel's first line does not read through AT-SPI")
    if len(lines) != 13 or lines[6] != " to clear the fraction window":
        fail("the help panel does not read as its 13 lines, in order, once")
    return height_before, height
