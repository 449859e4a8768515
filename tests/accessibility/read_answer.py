#!/usr/bin/python3
"""Reads Veltrane through the desktop's accessibility tree, as a screen reader
does: types 3/2 and Enter with real X key events, then finds the answer.

Usage: read_answer.py PROGRAM   (under an X server and a D-Bus session)
Exit 0 on success, 1 on a failure, 77 when no accessibility bus can be had.
"""
import subprocess
import sys
import time

from atspi_reader import Atspi, fail, find, labelled_by, open_and_read_help, running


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

        open_and_read_help(app)
        print("accessibility check passed")


main()
