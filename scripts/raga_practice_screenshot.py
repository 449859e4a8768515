#!/usr/bin/python3
"""The Practice window practising a raga, from the real program: Sa C#3,
Bhairav chosen in the Swaras window (Ctrl+T) and "Practise this", a phrase of
Bhairav sung into a private PulseAudio whose null sink's monitor is the
microphone (tests/sound/room.py). OUT.png is taken while komal Re is held,
low and swung as Bhairav's is. Under an X server (scripts/screenshots.sh
starts one).

Usage: raga_practice_screenshot.py PROGRAM OUT.png
"""
import os
import subprocess
import sys
import tempfile
import time

from practice_screenshot import SA, sung
from room import Room
from soundserver import SoundServer


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, env=env).stdout


def main():
    program, out = sys.argv[1], sys.argv[2]
    server = SoundServer("pulseaudio")  # sets the environment that finds it
    room = Room(server)
    room.open()
    config = tempfile.mkdtemp(prefix="veltrane-config-")
    os.makedirs(os.path.join(config, "veltrane"))
    with open(os.path.join(config, "veltrane", "veltrane.conf"), "w") as settings:
        settings.write(f"[Sa]\nfrequency={SA!r}\nreferenceA4=440\n")
    env = dict(os.environ, XDG_CONFIG_HOME=config)
    window = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        main_window = xdotool(env, "search", "--sync", "--onlyvisible", "--name",
                              "^Veltrane$").split()[0]
        xdotool(env, "windowfocus", "--sync", main_window)
        time.sleep(0.3)
        xdotool(env, "key", "ctrl+t")
        swaras = xdotool(env, "search", "--sync", "--onlyvisible", "--name",
                         "^Veltrane Swaras$").split()[0]
        xdotool(env, "windowfocus", "--sync", swaras)
        xdotool(env, "key", "alt+r", "ctrl+a")
        xdotool(env, "type", "--delay", "40", "bhairav")
        xdotool(env, "key", "Return", "alt+c")
        time.sleep(2.0)
        # Ga Ma komal Dha (low, swung) Pa, Ga Ma, and komal Re reached for
        # and held, its andolan a little wide.
        room.play(sung([(None, 0.3, 0), (388.0, 0.9, 5), (497.0, 0.7, 4), (794.0, 1.6, 14),
                        (703.0, 1.0, 5), (None, 0.3, 0), (385.0, 0.8, 5), (499.0, 0.6, 4),
                        (93.0, 5.0, 12)]))
        time.sleep(8.2)
        practice = xdotool(env, "search", "--onlyvisible", "--name",
                           "^Veltrane Practice").split()[0]
        subprocess.run(["import", "-window", practice, out], env=env, check=True)
    finally:
        window.terminate()
        window.wait()
        room.close()
        server.remove()


if __name__ == "__main__":
    main()
