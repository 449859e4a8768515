#!/usr/bin/python3
"""The Practice window's screenshots, from the real program listening to a
sung phrase: a private PulseAudio whose null sink's monitor is the
microphone (tests/sound/room.py), Sa C#3 and 5/4 on display. OUT.png is
taken while the last Ga is held; ZOOMED.png, if asked for, a moment later,
zoomed in around the target with the + key. Under an X server
(scripts/screenshots.sh starts one).

Usage: practice_screenshot.py PROGRAM OUT.png [ZOOMED.png] [ENV...]
"""
import os
import subprocess
import sys
import tempfile
import time

import numpy as np

from room import RATE, Room
from soundserver import SoundServer

SA = 138.59131548843604  # C#3


def sung(notes):
    """A voice: each note (cents from Sa, seconds, vibrato cents) sung on
    from the last, a rest where cents is None; six harmonics, the second
    strongest."""
    pieces = []
    for cents, seconds, vibrato in notes:
        n = int(seconds * RATE)
        if cents is None:
            pieces.append(np.zeros(n))
            continue
        t = np.arange(n) / RATE
        onset = np.minimum(t / 0.08, 1.0)  # a sung note's glide into place
        bend = cents - 25.0 * (1 - onset)
        frequency = SA * 2 ** ((bend + vibrato * np.sin(2 * np.pi * 5.5 * t)) / 1200)
        turns = np.cumsum(frequency) / RATE
        voice = sum(a * np.sin(2 * np.pi * h * turns)
                    for h, a in enumerate((0.6, 1.0, 0.5, 0.35, 0.2, 0.1), start=1))
        envelope = np.minimum(1.0, np.minimum(t, seconds - t) / 0.03)
        pieces.append(0.08 * voice * envelope)
    return np.concatenate(pieces).astype("<f4")


def main():
    program, out = sys.argv[1], sys.argv[2]
    zoomed = sys.argv[3] if len(sys.argv) > 3 and sys.argv[3].endswith(".png") else None
    settings = sys.argv[4:] if zoomed else sys.argv[3:]
    server = SoundServer("pulseaudio")  # sets the environment that finds it
    room = Room(server)
    room.open()
    env = dict(os.environ, **dict(kv.split("=", 1) for kv in settings))
    config = tempfile.mkdtemp(prefix="veltrane-config-")
    os.makedirs(os.path.join(config, "veltrane"))
    with open(os.path.join(config, "veltrane", "veltrane.conf"), "w") as settings:
        settings.write(f"[Sa]\nfrequency={SA!r}\nreferenceA4=440\n")
    env["XDG_CONFIG_HOME"] = config
    window = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        main_window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                      "^Veltrane$"], capture_output=True, text=True,
                                     env=env).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", main_window], env=env)
        time.sleep(0.3)
        subprocess.run(["xdotool", "type", "--delay", "40", "5/4"], env=env)
        subprocess.run(["xdotool", "key", "Return", "ctrl+l"], env=env)
        time.sleep(2.0)
        # Sa, Re, then Ga reached for: a little sharp, a breath, and again
        # nearer, with a singer's vibrato, held.
        room.play(sung([(None, 0.3, 0), (2.0, 1.3, 4), (205.0, 1.0, 6), (None, 0.35, 0),
                        (392.0, 1.6, 18), (None, 0.4, 0), (384.5, 6.0, 12)]))
        time.sleep(8.0)
        practice = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                   "^Veltrane Practice"], capture_output=True, text=True,
                                  env=env).stdout.split()[0]
        subprocess.run(["import", "-window", practice, out], env=env, check=True)
        if zoomed:
            # As close as it goes: 50 cents either side of 5/4.
            subprocess.run(["xdotool", "windowfocus", "--sync", practice], env=env)
            subprocess.run(["xdotool", "key", "--delay", "50", "plus", "plus", "plus", "plus"],
                           env=env)
            time.sleep(1.5)
            subprocess.run(["import", "-window", practice, zoomed], env=env, check=True)
    finally:
        window.terminate()
        window.wait()
        room.close()
        server.remove()


if __name__ == "__main__":
    main()
