#!/usr/bin/python3
"""Sings to the real program's Practice window, through a sound server of the
test's own, and reads what the window says through the accessibility tree.

Usage: hear_practice.py SERVER PROGRAM   (SERVER: pulseaudio or pipewire;
under an X server and a D-Bus session; tests/sound/run.sh sets both up)

The server's null sink stands for the room: its monitor is the default input,
as a microphone would be, and a tone played into the sink is what the
microphone hears. A silent stream plays into the sink all the while, since an
idle null sink's monitor sends its samples late and sparse.

The microphone is a source remapped from the sink's monitor: what plays
into the sink (the program's drone, the test's voice) reaches it as a
laptop's speakers and singer reach its microphone.

Checks, with Sa C#3 and 3/2 on display:
 - start-up maps no audio library, and Ctrl+L opens the Practice window,
   which holds the input while it listens, and says that it does;
 - a tone of 3/2 of Sa reads +701.96 cents from Sa and +0 from 3/2, each
   within 1 cent; silence reads as nothing heard;
 - paused, closed: the input is let go;
 - Bhupali chosen in the Swaras window (Ctrl+T), "Practise this": a tone at
   5/3 of Sa reads as Dha, +0 from 5/3 within 1 cent, and one at 4/3 as
   "Ma is varjit in Bhupali"; Enter on 3/2 in the main window makes it the
   target again;
 - the server hung (stopped) while listening: the window says so and goes
   on answering, and listening resumes when the server does;
 - the server killed while listening: the window says so, and listening
   resumes when the server is back;
 - the program's own sound taken out of what it hears: the drone alone at
   full volume (each first string in turn) reads as nothing; a voice sung
   over it 6 dB above it reads at its centre, note by note; under it, each
   note at its centre or said to be drowned; none is ever read far off; a
   Play from the main window reads as nothing. --own-sound SECONDS sets how
   long the drone alone is heard (60 in all by default; 0 leaves these
   checks out), --levels the voice's levels against the drone (6 and -12 dB
   by default), and --report says what falls short of the voice's measures
   rather than failing;
 - a server with no input at all: the window says so, the program goes on,
   and listening starts once there is one;
 - a server whose only input is a sink's monitor has no microphone: the
   window says so within a second, records nothing, and listens within two
   seconds of a microphone coming.
Exit 0 on success, 1 on a failure.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import time

import numpy as np

from atspi_reader import Atspi, find, running, walk
from program_under_test import fail, wait_for
from room import Room, tone
from sinkmonitor import LOUD, RATE, SinkMonitor
from soundserver import SoundServer

SA = 138.59131548843604  # C#3 at A4 = 440
NOTHING = "\u2014"
# The notes the voice sings over the drone: Sa, Re, komal Ga, Ma, Pa, Dha,
# Ni and the upper Sa.
NOTES = [1, 9 / 8, 6 / 5, 4 / 3, 3 / 2, 5 / 3, 15 / 8, 2]
NOTE_SECONDS = 2.0
BETWEEN_NOTES = 0.3
DRONED = "drone is louder than your voice"


def longest_gap(samples):
    """The longest stretch of silence, in seconds, between the first and the
    last loud sound of a recording."""
    block = RATE // 200
    count = len(samples) // block
    if count == 0:
        return 0.0
    loud = np.abs(samples[:count * block]).reshape(count, block).max(axis=1) > LOUD
    where = np.flatnonzero(loud)
    if len(where) == 0:
        return float(count * block) / RATE
    longest = run = 0
    for is_loud in loud[where[0]:where[-1] + 1]:
        run = 0 if is_loud else run + 1
        longest = max(longest, run)
    return longest * block / RATE


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


class Practice:
    def __init__(self, kind, program, app, room):
        self.kind, self.program, self.app, self.room = kind, program, app, room

    def fail(self, why):
        self.program.fail(f"{self.kind}: {why}")

    def say(self, what):
        print(f"{self.kind}: {what}", flush=True)

    def figure(self, name):
        label = find(self.app, Atspi.Role.LABEL, name)
        return label.get_description() if label else None

    def state(self):
        frame = self.frame()
        if frame is None:
            return ""
        for node in walk(frame):
            if node.get_role() == Atspi.Role.LABEL and node.get_name() and (
                    "isten" in node.get_name() or "aused" in node.get_name()):
                return node.get_name()
        return ""

    def frame(self):
        for i in range(self.app.get_child_count()):
            child = self.app.get_child_at_index(i)
            if child is not None and child.get_name().startswith("Veltrane Practice"):
                return child
        return None

    def cents(self, name):
        """The first number in a figure ("+701.9 cents", "\u22120.3 cents from 3/2")."""
        text = self.figure(name) or ""
        found = re.search(r"([+\u2212-])(\d+\.\d)", text)
        if not found:
            return None
        value = float(found.group(2))
        return -value if found.group(1) != "+" else value

    def reads(self, expected_from_sa, from_target, seconds=4.0):
        """Waits for the readout to come within a cent of what is sung, then
        reads it ten times over half a second: every reading within a cent,
        and "From target" as the pattern `from_target` has it, its group (if
        it has one) an offset within a cent of 0. Returns what was wrong, or
        None."""
        def near():
            heard = self.cents("Pitch heard")
            return heard is not None and abs(heard - expected_from_sa) <= 1.0
        if not wait_for(near, seconds):
            return (f"the pitch heard reads '{self.figure('Pitch heard')}', not "
                    f"{expected_from_sa:+.2f} cents within 1")
        for _ in range(10):
            heard = self.cents("Pitch heard")
            said = re.fullmatch(from_target, self.figure("From target") or "")
            if heard is None or abs(heard - expected_from_sa) > 1.0:
                return f"the pitch heard moved to '{self.figure('Pitch heard')}'"
            if said is None or said.groups() and \
                    abs(float(said.group(1).replace("\u2212", "-"))) > 1.0:
                return f"the offset from the target reads '{self.figure('From target')}'"
            time.sleep(0.05)
        self.say(f"reads '{self.figure('Pitch heard')}', '{self.figure('From target')}', "
                 f"'{self.figure('Swara heard')}'")
        return None

    def sing(self, ratio=1.5, from_target=r"([+\u2212]\d+\.\d) cents from 3/2"):
        """Sings `ratio` of Sa (3/2, the answer on display) until the readout
        has been read: the tone lasts longer than the reading can take on a
        busy machine, and ends when it is done. What reached the room is
        recorded too: a server kept from the processor (the tests run two at
        a time) can leave a gap in the tone itself, which the window rightly
        reads as nothing; such a tone is sung again, at most twice. A readout
        that goes wrong on a whole tone fails."""
        for attempt in range(3):
            monitor = SinkMonitor(latency_msec=50)
            player = self.room.play(tone(SA * ratio, 10.0))
            try:
                wrong = self.reads(1200 * np.log2(ratio), from_target)
            finally:
                player.terminate()
                player.wait()
                time.sleep(0.1)
                heard = monitor.recording()
                monitor.process.kill()
                monitor.process.wait()
            if wrong is None:
                return
            gap = longest_gap(heard)
            if gap < 0.02 or attempt == 2:
                self.fail(f"{wrong} (the window says '{self.state()}'; the longest gap in "
                          f"the tone as the room heard it: {gap:.3f} s)")
            self.say(f"{wrong}; the room heard a gap of {gap:.3f} s in the tone: sung again")

    def practice_window(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                "^Veltrane Practice"], capture_output=True, text=True).stdout.split()
        if not found:
            self.fail("the Practice window is not shown")
        return found[0]

    def advice(self):
        frame = self.frame()
        if frame is None:
            return ""
        for node in walk(frame):
            if node.get_role() == Atspi.Role.LABEL and DRONED in (node.get_name() or ""):
                return node.get_name()
        return ""

    def watch(self, seconds, advice=False):
        """What "Pitch heard" shows, read every 50 ms for `seconds`: (time,
        cents from Sa or None, whether the drone was said to drown the
        voice)."""
        seen = []
        start = time.monotonic()
        while time.monotonic() - start < seconds:
            text = self.figure("Pitch heard") or ""
            found = re.search(r"([+\u2212-])(\d+\.\d)", text)
            cents = None
            if found:
                cents = float(found.group(2)) * (-1 if found.group(1) != "+" else 1)
            seen.append((time.monotonic() - start, cents, advice and bool(self.advice())))
            time.sleep(0.05)
        return seen

    def press(self, button):
        node = find(self.app, Atspi.Role.PUSH_BUTTON, button)
        if node is None:
            self.fail(f"no button {button}")
        names = [node.get_action_name(i) for i in range(node.get_n_actions())]
        node.do_action(names.index("Press"))

    def wait_for_state(self, words, seconds):
        """Waits until the window says `words`: all it says, for "Listening"
        (which its other states mention too), else among what it says."""
        def says():
            state = self.state()
            return state == words if words == "Listening" else words in state
        if not wait_for(says, seconds):
            self.fail(f"the window says '{self.state()}', not '{words}'")
        self.say(f"the window says '{self.state()}'")


def practise_raga(s, xid):
    """Bhupali practised: chosen in the Swaras window (Ctrl+T), "Practise
    this" (Alt+C) makes its swaras the target; a tone at 5/3 of Sa reads as
    Dha within a cent of 5/3, and one at 4/3 as Ma, which Bhupali leaves out.
    Enter on the answer in the main window makes 3/2 the target again, and
    Ctrl+L gives the Practice window the keyboard back."""
    began = time.perf_counter()
    xdotool("windowfocus", "--sync", xid)
    xdotool("key", "ctrl+t")
    swaras = wait_for(lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^Veltrane Swaras$"],
        capture_output=True, text=True).stdout.split(), 10.0)
    if not swaras:
        s.fail("Ctrl+T shows no Swaras window")
    xdotool("windowfocus", "--sync", swaras[0])
    xdotool("key", "alt+r", "ctrl+a")
    xdotool("type", "--delay", "20", "bhupali")
    xdotool("key", "Return", "alt+c")
    if not wait_for(lambda: s.figure("Target") == "Target: Bhupali, 5 swaras", 5.0):
        s.fail(f"Practise this on Bhupali: the target reads '{s.figure('Target')}'")
    s.sing(5 / 3, r"Dha ([+\u2212]\d+\.\d) cents from 5/3")
    s.sing(4 / 3, "Ma is varjit in Bhupali")
    xdotool("windowfocus", "--sync", xid)
    xdotool("key", "Return")
    if not wait_for(lambda: s.figure("Target") == "Target: 3/2, 701.96 cents", 5.0):
        s.fail(f"Enter on 3/2 after Bhupali: the target reads '{s.figure('Target')}'")
    xdotool("key", "ctrl+l")
    s.say(f"Bhupali practised, and 3/2 the target again, in {time.perf_counter() - began:.1f} s")


def longest_run(seen, wrong):
    """The longest stretch, in seconds, of readings for which `wrong` holds."""
    longest = 0.0
    began = None
    for at, cents, told in seen:
        if wrong(at, cents, told):
            began = at if began is None else began
            longest = max(longest, at - began + 0.05)
        else:
            began = None
    return longest


def drone_strings(s, seconds):
    """The drone alone at full volume, `seconds` in all, a quarter with each
    first string (changed as it plays): nothing is read for 99 % of the
    time, and no reading stands for 0.2 s or more."""
    xdotool("key", "ctrl+d")
    polls = 0
    shown = []
    longest = 0.0
    for first in ["Pa", "Ma", "Ni", "lower Sa"]:
        seen = s.watch(seconds / 4)
        read = [round(cents, 1) for _, cents, _ in seen if cents is not None]
        run = longest_run(seen, lambda at, cents, told: cents is not None)
        s.say(f"the drone alone, {first} first: a reading {len(read)} times of {len(seen)}, "
              f"the longest for {run:.2f} s")
        polls += len(seen)
        shown += read
        longest = max(longest, run)
        # The next first string, at the window's foot (Alt+T, then down).
        xdotool("key", "alt+t", "Down")
    if len(shown) > 0.01 * polls or longest >= 0.2:
        s.fail(f"with the drone alone the window read {shown[:20]} ({len(shown)} times of "
               f"{polls}; the longest for {longest:.2f} s)")


def voice_over_drone(s, room, drone_rms, decibels, drowned_allowed=False):
    """A voice sings the notes over the drone, `decibels` above it: each
    note's readings lie within a cent of it at the median, and none more
    than 50 cents off stands for 0.1 s or more; or, where `drowned_allowed`,
    a note not read is one the window says the drone drowns. Says what it
    saw, and gives what falls short (nothing, where all holds)."""
    rms = drone_rms * 10 ** (decibels / 20)
    gap = np.zeros(int(BETWEEN_NOTES * RATE), dtype="<f4")
    parts = []
    for note in NOTES:
        parts += [tone(SA * note, NOTE_SECONDS, vibrato=20.0) * np.float32(rms / 0.1), gap]
    player = room.play(np.concatenate(parts))
    try:
        # The player holds a quarter of a second before it is heard.
        time.sleep(0.25)
        seen = s.watch(len(NOTES) * (NOTE_SECONDS + BETWEEN_NOTES), advice=drowned_allowed)
    finally:
        player.terminate()
        player.wait()

    def sung(at):
        index = int(at // (NOTE_SECONDS + BETWEEN_NOTES))
        into = at - index * (NOTE_SECONDS + BETWEEN_NOTES)
        if index >= len(NOTES) or into > NOTE_SECONDS:
            return None
        return 1200 * np.log2(NOTES[index])

    problems = []
    medians = []
    for index, note in enumerate(NOTES):
        start = index * (NOTE_SECONDS + BETWEEN_NOTES)
        readings = [cents for at, cents, _ in seen
                    if start + 0.6 <= at <= start + NOTE_SECONDS - 0.2 and cents is not None]
        told = [t for at, _, t in seen if start + 0.6 <= at <= start + NOTE_SECONDS - 0.2 and t]
        expected = 1200 * np.log2(note)
        if len(readings) >= 5:
            medians.append(statistics.median(readings) - expected)
            if abs(medians[-1]) > 1.0:
                problems.append(f"a voice {decibels:+g} dB against the drone sang "
                                f"{expected:+.1f} cents and read "
                                f"{statistics.median(readings):+.1f} at the median")
        else:
            medians.append(None)
            if not (drowned_allowed and told):
                problems.append(f"a voice {decibels:+g} dB against the drone sang "
                                f"{expected:+.1f} cents and was read {len(readings)} times"
                                + ("" if not drowned_allowed else
                                   ", and not said to be drowned"))

    def wrong(at, cents, told):
        # A reading held over from the note before, for the readout's
        # moment, is no wrong reading.
        expected = sung(at) if sung(at) is not None else sung(at - 0.25)
        return cents is not None and (expected is None or abs(cents - expected) > 50
                                      and (sung(at - 0.25) is None
                                           or abs(cents - sung(at - 0.25)) > 50))
    run = longest_run(seen, wrong)
    s.say(f"a voice {decibels:+g} dB against the drone: each note off by " + ", ".join(
        "drowned" if m is None else f"{m:+.2f}" for m in medians) + f" cents at the median; "
        f"the longest reading far off stood {run:.2f} s")
    if run >= 0.1:
        problems.append(f"a voice {decibels:+g} dB against the drone was read far off "
                        f"for {run:.2f} s")
    return problems


def check_own_sound(s, room, window, seconds, levels, report):
    """The program's own sound taken out of what the window hears: the drone
    alone for `seconds`, then a voice over it at each of `levels` (dB against
    the drone), then a Play. With `report`, what falls short of the voice's
    measures is said, not failed."""
    if not wait_for(lambda: s.figure("Pitch heard") == NOTHING, 2.0):
        s.fail(f"silence reads '{s.figure('Pitch heard')}'")
    monitor = SinkMonitor(latency_msec=50)
    drone_strings(s, seconds)
    # Back to Pa first (four strings round), and its level as the room hears
    # it, over a whole cycle.
    drone = monitor.recording()
    monitor.process.kill()
    monitor.process.wait()
    drone_rms = float(np.sqrt(np.mean(drone[-4 * RATE:] ** 2)))
    s.say(f"the drone plays at {20 * np.log10(drone_rms):.1f} dB below full scale")
    # Both cores busy, as a machine that does other work while its owner
    # practises. 6 dB over the drone every note reads at its centre; as loud
    # as the drone and under it, a note that does not may be one the window
    # says the drone drowns; none is read far off.
    busy = [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(2)]
    problems = []
    try:
        for decibels in levels:
            problems += voice_over_drone(s, room, drone_rms, decibels,
                                         drowned_allowed=decibels < 6)
    finally:
        for process in busy:
            process.kill()
            process.wait()
    if problems and report:
        s.say("short of the measures: " + "; ".join(problems))
    elif problems:
        s.fail("; ".join(problems))
    xdotool("key", "ctrl+d")
    # A Play from the main window, nobody singing: nothing read, with the
    # drone off (the canceller starts from rest) and on.
    for drone_on in (False, True):
        if drone_on:
            xdotool("key", "ctrl+d")
            time.sleep(2.0)
        xdotool("windowfocus", "--sync", window.x_window())
        xdotool("key", "ctrl+p")
        seen = s.watch(2.5)
        shown = [round(cents, 1) for _, cents, _ in seen if cents is not None]
        if shown:
            s.fail(f"a Play{' over the drone' if drone_on else ''} was read as sung: {shown[:20]}")
        s.say(f"a Play{' over the drone' if drone_on else ''} is not read as sung")
        xdotool("windowfocus", "--sync", s.practice_window())
    xdotool("key", "ctrl+d")


def check(kind, program, own_sound_seconds, levels=(6, -12), report=False):
    server = SoundServer(kind)
    room = Room(server)
    config = tempfile.mkdtemp(prefix="veltrane-config-")
    os.makedirs(os.path.join(config, "veltrane"))
    with open(os.path.join(config, "veltrane", "veltrane.conf"), "w") as settings:
        settings.write(f"[Sa]\nfrequency={SA!r}\nreferenceA4=440\n[Drone]\nvolume=100\n")
    env = dict(os.environ, XDG_CONFIG_HOME=config)
    try:
        room.open()
        with running(program, env) as (window, app):
            s = Practice(kind, window, app, room)
            maps = open(f"/proc/{window.pid}/maps").read()
            if "libpulse" in maps or "libveltrane_audio" in maps:
                s.fail("an audio library is mapped at start-up")
            xid = window.x_window()
            xdotool("windowfocus", "--sync", xid)
            time.sleep(0.3)
            xdotool("type", "--delay", "20", "3/2")
            xdotool("key", "Return")
            if not wait_for(lambda: find(app, Atspi.Role.LABEL, "701.96")):
                s.fail("3/2 and Enter give no answer")
            xdotool("key", "ctrl+l")
            if not wait_for(s.frame, 5.0):
                s.fail("Ctrl+L opened no Practice window")
            s.wait_for_state("Listening", 5.0)
            if not wait_for(lambda: room.recorders(window.pid) == 1, 3.0):
                s.fail(f"{room.recorders(window.pid)} record streams while listening, not 1")

            s.sing()
            if own_sound_seconds > 0:
                check_own_sound(s, room, window, own_sound_seconds, levels, report)
            if not wait_for(lambda: s.figure("Pitch heard") == NOTHING, 2.0):
                s.fail(f"silence reads '{s.figure('Pitch heard')}'")
            s.say("silence reads as nothing heard")

            s.press("Pause")
            s.wait_for_state("Paused", 2.0)
            if not wait_for(lambda: room.recorders(window.pid) == 0, 2.0):
                s.fail("paused, the input is still held")
            s.press("Listen")
            s.wait_for_state("Listening", 5.0)
            s.sing()
            practise_raga(s, xid)

            # A server that hangs: listening stops with a word, the window
            # keeps answering, and listening resumes when the server does.
            server.pause(True)
            try:
                s.wait_for_state("does not answer", 6.0)
                window.check_running("while its sound server hung")
                s.press("Pause")
                s.wait_for_state("Paused", 1.0)
                s.press("Listen")
            finally:
                server.pause(False)
            s.wait_for_state("Listening", 10.0)
            s.sing()

            server.kill()
            s.wait_for_state("went away", 5.0)
            window.check_running("when its sound server was killed")
            room.open()
            s.wait_for_state("Listening", 10.0)
            s.sing()

            server.kill()
            room.open(sink=False)
            s.wait_for_state("no microphone", 10.0)
            window.check_running("with no input")
            room.add_input()
            s.wait_for_state("Listening", 10.0)
            s.sing()

            # A sink's monitor is no microphone: told at once, nothing
            # recorded; a microphone that comes is listened to.
            server.kill()
            room.open(microphone=False)
            s.wait_for_state("no microphone", 5.0)
            told = time.monotonic()
            s.press("Pause")
            s.wait_for_state("Paused", 2.0)
            s.press("Listen")
            s.wait_for_state("no microphone", 1.0)
            if room.recorders(window.pid) != 0:
                s.fail("with only a monitor, the window records it")
            room.add_microphone()
            came = time.monotonic()
            s.wait_for_state("Listening", 2.0)
            s.say(f"no microphone told again in {came - told:.1f} s; a microphone heard "
                  f"{time.monotonic() - came:.1f} s after it came")
            s.sing()

            xdotool("key", "Escape")  # the Practice window has the keyboard
            if not wait_for(lambda: s.frame() is None or room.recorders(window.pid) == 0, 3.0):
                s.fail("closed, the Practice window still holds the input")
            if not wait_for(lambda: room.recorders(window.pid) == 0, 3.0):
                s.fail("closed, the Practice window still holds the input")
            s.say("closed: the input is let go")
    finally:
        room.close()
        server.remove()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("server")
    parser.add_argument("program")
    parser.add_argument("--own-sound", type=float, default=60.0)
    parser.add_argument("--levels", default="6,-12",
                        help="the voice's levels against the drone, in dB, comma-separated")
    parser.add_argument("--report", action="store_true",
                        help="say what falls short of the voice's measures, without failing")
    arguments = parser.parse_args()
    kind = arguments.server
    check(kind, arguments.program, arguments.own_sound,
          [float(level) for level in arguments.levels.split(",")], arguments.report)
    print(f"{kind}: the Practice window hears right")


if __name__ == "__main__":
    main()
