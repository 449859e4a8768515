#!/usr/bin/python3
"""Hears the tanpura drone of the real program at a sound server of the
test's own, and reads what its window says through the accessibility tree.

Usage: hear_drone.py SERVER PROGRAM [--soak SECONDS] [--only-soak] [--picture PNG]
(SERVER: pulseaudio or pipewire; under an X server and a D-Bus session;
tests/sound/run.sh sets both up)

Checks, with Sa C#3 (138.59 Hz) stored in the settings:
 - before the first Ctrl+D, no audio library is mapped into the program;
 - Ctrl+D plays the drone: the recording shows the strings plucked in turn,
   lower Pa, Sa, Sa, lower Sa, on a cycle of 4 s (within 10 %), each
   string's fundamental within 0.5 cents of its pitch from Sa; the words say
   "Drone: Pa–Sa–Sa–Sa on Sa C♯3"; the answer's menu reads "Drone" as
   checked; an edit and Esc leave it playing; the spectrogram of a cycle is
   drawn;
 - in the Sa chooser, with the drone playing: D3, then F3, chosen from the
   note list, whose entries and the words name them by their harmonium keys
   too ("D (safed 2)"), are each heard on the drone within one cycle, before
   they are kept; Esc brings back the kept Sa, heard within one cycle too;
 - in the Sa chooser again, its switch reads as checked; a new Sa, Ma as the
   first string and a cycle of 3 s, accepted with Enter, are heard from then
   on, and kept; Ctrl+D stops the drone, its stream leaves the server and
   the words no longer speak of it;
 - Ma and, chosen in the chooser while the drone is off, Ni as the first
   string sound 4/3 and 15/8 of the lower Sa, on the cycle chosen;
 - the soak, with Ni: both cores kept busy by other work, SECONDS (60; 0 for
   none) of drone recorded, never silent for more than 20 ms, never a click,
   and the program's memory at the end within 1 MiB of the start (of minute
   1, for a soak of five minutes or more); --only-soak runs nothing else.
   All along, a plain pacat stream with the drone's buffer plays two faint
   tones far above the drone into the same sink (the yardstick): where the
   sink itself drops samples (PipeWire's null sink does under load, 10-30
   ms now and then), the tones break with the drone, and the drone is not
   blamed; where the drone breaks alone, it dropped out (on PipeWire, whose
   clients fall behind now and then under load, pacat as well, it may do so
   no more often than the pacat stream breaks). Pitches and times are
   measured only where the tones are whole;
 - faults: the server killed while the drone plays (the words say so, and
   Ctrl+D starts it again once the server is back); no server; the server
   stopped (SIGSTOP) under the drone: the keys still answer, the words say
   that the server does not answer, and Ctrl+D plays again once it is woken.
Exit 0 on success, 1 on a failure.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import numpy as np
from gi.repository import GLib

from atspi_reader import Atspi, find, labelled_by, running, walk
from droneanalysis import (RATE, cents, clicks, excused, find_plucks, pitch, silences,
                           spectrogram_png, tone_breaks, tone_samples)
from program_under_test import fail, wait_for
from sinkmonitor import SinkMonitor
from soundserver import SoundServer, pactl

SA = 138.59  # C#3
TRIED_SA = 146.83  # D3, tried in the chooser and left with Esc
NEW_SA = 174.61  # F3, tried, then set in the chooser
CYCLE = 4.0  # stored
SHORT_CYCLE = 3.0  # chosen in the chooser
PLUCK_TIMES = (0.0, 0.2, 0.4, 0.6)  # of the cycle: first string, Sa, Sa, lower Sa
# A click: a step between samples that shows from 12 to 17 kHz this loud.
# The drone's own plucks leave a tenth of a thousandth there at full volume.
CLICK = 2e-3
# The drone's first sound, above the yardstick's tones (4e-3 at most).
LOUD = 1e-2
# Where the recording is judged from: the half second of silence kept
# before the drone's first sound, which may not be the monitor's own, and a
# tenth of a second more (the null sink's monitor may show the very start of
# a stream cut: the sink had sent on what it had mixed ahead).
JUDGED_FROM = 0.6
FIRST_STRINGS = {"Pa": 3 / 4, "Ma": 2 / 3, "Ni": 15 / 16}


def mapped_libraries(pid, names=("libveltrane_audio", "libpulse")):
    with open(f"/proc/{pid}/maps") as maps:
        return sorted({line.split("/")[-1].strip() for line in maps
                       if any(name in line for name in names)})


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def sanitized(pid):
    return bool(mapped_libraries(pid, ("libasan",)))


class Yardstick:
    """The yardstick: a plain pacat stream of two faint steady tones, far
    above the drone (droneanalysis.TONES), with the drone's own buffer,
    playing into the sink all along. It keeps the sink's monitor delivering
    in time (an idle null sink's monitor delivers late and sparse), and
    shows in the recording where the sink itself broke it: there the tones
    break too."""

    seconds = 200  # long enough for the whole test: set before it starts

    def __init__(self, sink="test", latency_msec=250):
        self.folder = tempfile.mkdtemp()
        tone = os.path.join(self.folder, "tone.raw")
        np.tile(tone_samples(1.0), int(Yardstick.seconds)).tofile(tone)
        self.process = subprocess.Popen(
            ["pacat", "-d", sink, "--format=float32le", f"--rate={RATE}", "--channels=1",
             f"--latency-msec={latency_msec}", "--raw", tone],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)
        shutil.rmtree(self.folder, ignore_errors=True)


class Busy:
    """Both cores kept busy by other work, as long as it runs."""

    def __init__(self, processes=2):
        self.processes = [subprocess.Popen([sys.executable, "-c", "while True: pass"])
                          for _ in range(processes)]

    def stop(self):
        for process in self.processes:
            process.kill()
            process.wait()


def expected_strings(first):
    return [0, 1, 1, 2] if first != "Sa" else [2, 1, 1, 2]


class Unheard(Exception):
    """What the recording does not show of the drone."""


def check_plucks(kind, samples, sa, first, cycle=CYCLE, what="the drone"):
    """The strings plucked in turn on the cycle, each on its pitch. Returns
    the plucks found."""
    ratio = FIRST_STRINGS[first]
    pitches = [sa * ratio, sa, sa / 2]
    plucks = find_plucks(samples, pitches)
    labels = [which for _, which in plucks]
    print(f"{kind}: {what}: plucks at " + ", ".join(
        f"{t:.3f} s ({('first', 'Sa', 'lower Sa')[w]})" for t, w in plucks))
    # From the first pluck of the first string on, the order repeats.
    starts = [i for i, which in enumerate(labels) if which == 0]
    if len(starts) < 2:
        raise Unheard(f"{kind}: {what}: fewer than two plucks of the first string: {labels}")
    pattern = expected_strings(first)
    run = labels[starts[0]:starts[0] + 8]
    if run != (pattern * 2)[:len(run)] or len(run) < 8:
        raise Unheard(f"{kind}: {what}: the strings are not plucked in the order first, Sa, "
                      f"Sa, lower Sa: {run}")
    times = [t for t, _ in plucks[starts[0]:starts[0] + 8]]
    heard_cycle = times[4] - times[0]
    print(f"{kind}: {what}: a cycle of {heard_cycle:.3f} s (chosen {cycle} s)")
    if abs(heard_cycle - cycle) > 0.1 * cycle:
        raise Unheard(f"{kind}: {what}: the cycle lasts {heard_cycle:.3f} s, not {cycle} s "
                      f"within 10 %")
    for k in range(1, 4):
        fraction = (times[k] - times[0]) / heard_cycle
        if abs(fraction - PLUCK_TIMES[k]) > 0.1:
            raise Unheard(f"{kind}: {what}: pluck {k} comes at {fraction:.3f} of the cycle, "
                          f"not {PLUCK_TIMES[k]}")

    # Each fundamental, where nothing else changes it: the first string's
    # from its pluck to its next, Sa's between the second Sa and the lower
    # Sa (which sounds Sa as its second partial), the lower Sa's from its
    # pluck to its next.
    def part(start, end):
        return samples[int((start + 0.05) * RATE):int((end - 0.05) * RATE)]

    measured = {
        f"{first} (first string)": (pitch(part(times[0], times[4]), pitches[0]), pitches[0]),
        "Sa": (pitch(part(times[2], times[3]), sa), sa),
        "lower Sa": (pitch(part(times[3], times[7]), sa / 2), sa / 2),
    }
    for name, (heard, chosen) in measured.items():
        off = cents(heard / chosen)
        print(f"{kind}: {what}: {name} {heard:.4f} Hz ({off:+.4f} cents from {chosen:.4f} Hz)")
        if abs(off) > 0.5:
            raise Unheard(f"{kind}: {what}: {name} is {off:+.3f} cents off, more than 0.5")
    return plucks


def check_first_string(kind, samples, sa, first, cycle, what):
    """The first string sounds its choice: its fundamental, from one of its
    plucks to the next (where no other string sounds near it), within 0.5
    cents, a cycle apart."""
    chosen = sa * FIRST_STRINGS[first]
    plucks = find_plucks(samples, [chosen, sa, sa / 2])
    times = [t for t, which in plucks if which == 0]
    if len(times) < 2:
        raise Unheard(f"{kind}: {what}: fewer than two plucks of the first string: {plucks}")
    heard_cycle = times[1] - times[0]
    if abs(heard_cycle - cycle) > 0.1 * cycle:
        raise Unheard(f"{kind}: {what}: the first string comes round every "
                      f"{heard_cycle:.3f} s, not {cycle} s within 10 %")
    heard = pitch(samples[int((times[0] + 0.05) * RATE):int((times[1] - 0.05) * RATE)], chosen)
    off = cents(heard / chosen)
    print(f"{kind}: {what}: {first} (first string) {heard:.4f} Hz ({off:+.4f} cents from "
          f"{chosen:.4f} Hz), every {heard_cycle:.3f} s")
    if abs(off) > 0.5:
        raise Unheard(f"{kind}: {what}: {first} is {off:+.3f} cents off, more than 0.5")


def write_config(folder, sa=SA, first=None):
    os.makedirs(os.path.join(folder, "veltrane"), exist_ok=True)
    with open(os.path.join(folder, "veltrane", "veltrane.conf"), "w") as settings:
        settings.write(f"[Sa]\nfrequency={sa}\nreferenceA4=440\n")
        if first:
            settings.write(f"[Drone]\nfirstString={first}\n")


class Session:
    """The program under test, its window, and the server it plays to, with
    a silent stream playing into the sink all along (an idle null sink's
    monitor delivers samples late and sparse)."""

    def __init__(self, server, program, app):
        self.server, self.program, self.app = server, program, app
        self.keepalive = Yardstick()
        self.xid = program.x_window()
        xdotool("windowfocus", "--sync", self.xid)
        time.sleep(0.3)
        self.monitor = SinkMonitor(latency_msec=10, loud=LOUD)
        time.sleep(0.3)
        # An answer on display, whose words the drone's join.
        xdotool("type", "--delay", "20", "3/2")
        xdotool("key", "Return")
        if not wait_for(lambda: find(app, Atspi.Role.LABEL, "701.96"), 5.0):
            self.fail("3/2 and Enter do not give 701.96")

    def fail(self, why):
        self.program.fail(f"{self.server.kind}: {why}")

    def words(self):
        label = find(self.app, Atspi.Role.LABEL, "701.96")
        return label.get_description() if label else ""

    def drone_streams(self):
        """The drone's streams at the server (named "Drone"), beside the
        test's own."""
        blocks = pactl("list", "sink-inputs").split("Sink Input #")
        return [block.split()[0] for block in blocks if 'media.name = "Drone"' in block]

    def start_drone(self, what="Ctrl+D"):
        """Presses Ctrl+D and waits for the drone to sound."""
        self.monitor.clear()
        self.monitor.arm(time.perf_counter())
        xdotool("key", "ctrl+d")
        if self.monitor.sound_at() is None:
            self.fail(f"{what}: no drone within 10 s")

    def record(self, seconds, what="Ctrl+D"):
        """Starts the drone and records it for `seconds`, from half a second
        before its first sound; it plays on."""
        self.start_drone(what)
        time.sleep(seconds)
        return self.recorded()

    def heard(self, seconds, what, check):
        """Records the drone as record() does, and checks the recording:
        `check(samples)` raises Unheard for what it does not show. Where the
        sink broke the recording (the yardstick broke too: times and pitches
        there are not the drone's), the drone is stopped and heard afresh,
        at most three times. Returns the recording and what `check` gave."""
        for attempt in range(3):
            samples = self.record(seconds, what)
            try:
                return samples, check(samples)
            except Unheard as problem:
                breaks = [round(t, 2) for t in tone_breaks(samples) if t >= JUDGED_FROM]
                if sanitized(self.program.pid):
                    # Too slow to keep up in real time: the drone's own
                    # breaks spoil a measure as the sink's do.
                    gaps, jumps = dropouts(samples[int(JUDGED_FROM * RATE):])
                    breaks += [round(JUDGED_FROM + t, 2) for t in [t for t, _ in gaps] + jumps]
                if not breaks or attempt == 2:
                    self.fail(str(problem))
                print(f"{self.server.kind}: {problem}; but the recording broke at "
                      f"{sorted(breaks)} s: heard again")
                self.stop_drone()
        return None, None

    def recorded(self):
        samples = self.monitor.recording()
        loud = np.flatnonzero(np.abs(samples) > LOUD)
        if not len(loud):
            return samples
        # From half a second of the silence before it, which the monitor may
        # not have delivered yet as the drone started.
        before = np.zeros(max(0, RATE // 2 - loud[0]), dtype=samples.dtype)
        return np.concatenate([before, samples[max(0, loud[0] - RATE // 2):]])

    def stop_drone(self):
        """Presses Ctrl+D and checks that the drone falls silent and its
        stream leaves the server."""
        xdotool("key", "ctrl+d")
        if not wait_for(lambda: not self.drone_streams(), 2.0):
            self.fail(f"Ctrl+D again: the drone's stream is still at the server: "
                      f"{self.drone_streams()}")
        self.monitor.wait_for_silence(0.3)

    def restart_keepalive(self):
        self.keepalive.stop()
        self.keepalive = Yardstick()

    def close(self):
        self.monitor.stop()
        self.keepalive.stop()


def state(node, kind):
    return node.get_state_set().contains(kind)


def check_drone(s, picture):
    kind = s.server.kind
    samples, plucks = s.heard(2.1 * CYCLE, "Ctrl+D",
                              lambda samples: check_plucks(kind, samples, SA, "Pa"))
    after = mapped_libraries(s.program.pid)
    if not any("libpulse" in name for name in after):
        s.fail("Ctrl+D did not load the sound output")
    if np.max(np.abs(samples)) >= 0.999:
        s.fail("the recording holds a clipped sample")
    gaps, jumps = dropouts(samples[int(JUDGED_FROM * RATE):])
    if gaps or jumps:
        why = (f"the drone falls silent at {gaps} or clicks at "
               f"{[round(JUDGED_FROM + t, 3) for t in jumps]} s")
        if not sanitized(s.program.pid):
            s.fail(why)
        print(f"{kind}: {why}: a sanitizer build, too slow to keep up in real time")
    if picture:
        # From a little before the first pluck of a cycle to the next.
        start = int((plucks[0][0] - 0.1) * RATE)
        spectrogram_png(picture, samples[start:start + int((CYCLE + 0.2) * RATE)])
        print(f"{kind}: the spectrogram of a cycle is in {picture}")

    # The words, and the drone's entry in the answer's menu: checked.
    expected = "Drone: Pa\u2013Sa\u2013Sa\u2013Sa on Sa C\u266f3"
    if expected not in s.words():
        s.fail(f"the words do not say '{expected}': '{s.words()}'")
    print(f"{kind}: the words say: '{s.words().splitlines()[-1]}'")
    role, states = menu_entry(s)
    if not states.contains(Atspi.StateType.CHECKED):
        s.fail("the answer's menu entry 'Drone' is not read as checked while the drone plays")
    xdotool("key", "Escape")
    print(f"{kind}: the answer's menu reads 'Drone' as a checked {role}")

    # An edit and Esc leave it playing.
    xdotool("type", "x")
    xdotool("key", "Escape")
    time.sleep(0.3)
    if not s.drone_streams():
        s.fail("an edit or Esc stopped the drone")


class Focus:
    """What takes the keyboard focus, as a screen reader hears of it: a
    menu's entries are read as they are reached, not found in the tree."""

    def __init__(self):
        self.seen = []
        self.listener = Atspi.EventListener.new(self.heard)
        self.listener.register("object:state-changed:focused")

    def heard(self, event):
        # Read at once: an entry is gone with its menu.
        try:
            if event.detail1:
                node = event.source
                self.seen.append((node.get_name(), node.get_role_name(), node.get_state_set()))
        except GLib.Error:
            pass

    def wait_for(self, name, seconds=3.0):
        """(role, states) of the first focused object named `name`."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            GLib.MainContext.default().iteration(False)
            for seen, role, states in self.seen:
                if seen == name:
                    return role, states
            time.sleep(0.01)
        return None

    def stop(self):
        self.listener.deregister("object:state-changed:focused")


def menu_entry(s):
    """The drone's entry in the answer's menu, opened with a right click and
    gone down with the arrow keys, as a screen reader meets it."""
    focus = Focus()
    try:
        label = find(s.app, Atspi.Role.LABEL, "701.96")
        box = label.get_extents(Atspi.CoordType.SCREEN)
        xdotool("mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2))
        xdotool("click", "3")
        time.sleep(0.3)
        for _ in range(6):
            xdotool("key", "Down")
            item = focus.wait_for("Drone", 0.3)
            if item:
                return item
        s.fail("the answer's menu has no entry 'Drone'")
    finally:
        focus.stop()
    return None


def chooser_control(s, role, name):
    return wait_for(lambda: find(s.app, role, name), 3.0)


def labelled(s, role, caption):
    """The control of `role` that `caption` labels (a combo box is named by
    its item, other controls by their caption)."""
    return wait_for(lambda: next(
        (node for node in walk(s.app) if node.get_role() in role and
         (node.get_name() == caption or caption in labelled_by(node))), None), 3.0)


def strength(samples, frequency):
    """The magnitude of the component at `frequency` in `samples`, through a
    Hann window."""
    n = np.arange(len(samples))
    weighted = samples.astype(np.float64) * np.hanning(len(samples))
    return abs(np.sum(weighted * np.exp(-2j * np.pi * frequency * n / RATE)))


def check_heard_within_a_cycle(s, chosen_at, sa, before, what):
    """Within one cycle of `chosen_at` (samples into the recording), with half
    a second more for what the server held and the monitor's delay, the
    drone sounds `sa` and no longer `before`, the Sa it played until then.
    Judged in the half second of the last one and a half with the least of
    `before` (one between two plucks: a pluck's onset spreads over the whole
    spectrum), where Sa lies within a cent and `before` has under 5 % of
    Sa's strength. Were `before` still played, it would be there in every
    half second."""
    end = chosen_at + int((CYCLE + 0.5) * RATE)
    if not wait_for(lambda: len(s.monitor.recording()) >= end, CYCLE + 5.0):
        s.fail(f"{what}: the recording stopped")
    samples = s.monitor.recording()[end - 3 * RATE // 2:end]
    windows = [samples[i:i + RATE // 2] for i in range(0, RATE + 1, RATE // 10)]
    left, window = min(((strength(w, before) / strength(w, sa), w) for w in windows),
                       key=lambda pair: pair[0])
    heard = pitch(window, sa)
    print(f"{s.server.kind}: {what}: a cycle later, Sa {heard:.4f} Hz "
          f"({cents(heard / sa):+.3f} cents from {sa} Hz), {before} Hz at {left:.4f} of its "
          f"strength")
    if abs(cents(heard / sa)) > 1.0 or left > 0.05:
        s.fail(f"{what}: within a cycle, the drone does not sound Sa {sa} Hz instead of "
               f"{before} Hz")


def check_trial(s):
    """In the Sa chooser, with the drone playing on the kept Sa (C#3, Pa, a
    cycle of 4 s): D3 and F3, chosen from the note list by their letters,
    are heard on the drone within a cycle each; Esc brings back C#3 within a
    cycle, and nothing is kept. The words on an answer say what the drone
    plays."""
    xdotool("type", "--delay", "20", "3/2")
    xdotool("key", "Return")
    if not wait_for(lambda: find(s.app, Atspi.Role.LABEL, "701.96"), 5.0):
        s.fail("3/2 and Enter do not give 701.96")
    xdotool("key", "ctrl+s")
    note = labelled(s, (Atspi.Role.COMBO_BOX,), "Note:")
    if not note or note.get_name() != "C\u266f/D\u266d (kali 1)":
        s.fail(f"the chooser's note reads '{note.get_name() if note else None}', "
               f"not 'C\u266f/D\u266d (kali 1)'")
    heard = SA
    for letter, sa, name, words in (("d", TRIED_SA, "D (safed 2)", "D3 (safed 2, 146.83 Hz)"),
                                    ("f", NEW_SA, "F (safed 4)", "F3 (safed 4, 174.61 Hz)")):
        chosen_at = len(s.monitor.recording())
        xdotool("key", "alt+n", letter)
        if not wait_for(lambda: note.get_name() == name, 2.0):
            s.fail(f"the chooser's note reads '{note.get_name()}', not '{name}'")
        if not wait_for(lambda: f"on Sa {words}" in s.words(), 2.0):
            s.fail(f"the words do not say the drone plays on Sa {words}: '{s.words()}'")
        check_heard_within_a_cycle(s, chosen_at, sa, heard, f"{words.split()[0]} chosen")
        heard = sa
    chosen_at = len(s.monitor.recording())
    xdotool("key", "Escape")
    check_heard_within_a_cycle(s, chosen_at, SA, heard, "Esc")
    settings = open(os.path.join(os.environ["XDG_CONFIG_HOME"], "veltrane", "veltrane.conf")).read()
    if f"frequency={SA}" not in settings:
        s.fail(f"Esc in the chooser did not leave Sa as it was kept:\n{settings}")
    xdotool("key", "Escape")  # the answer too, for what follows


def check_chooser(s):
    """In the Sa chooser, with the drone playing: its switch is read as a
    pressed toggle; a new Sa, Ma as the first string and a cycle of 3 s,
    accepted with Enter, are heard from then on, and kept. Then Ctrl+D stops
    the drone."""
    kind = s.server.kind
    s.monitor.clear()
    xdotool("key", "ctrl+s")
    switch = chooser_control(s, Atspi.Role.CHECK_BOX, "Drone")
    if not switch or not state(switch, Atspi.StateType.CHECKED):
        s.fail("the Sa chooser has no check box 'Drone' read as checked while the drone plays")
    frequency = labelled(s, (Atspi.Role.TEXT, Atspi.Role.ENTRY), "Frequency:")
    strings = labelled(s, (Atspi.Role.COMBO_BOX,), "Strings:")
    cycle = labelled(s, (Atspi.Role.SPIN_BUTTON,), "Cycle:")
    if not frequency or not strings or not cycle:
        s.fail("the Sa chooser has no Frequency, Strings and Cycle to choose")
    # As the musician would: Alt+F to the frequency, typed in; Alt+T to the
    # strings, and the next one; Alt+Y to the cycle, a page down to the
    # shortest.
    xdotool("key", "alt+f", "ctrl+a")
    xdotool("type", "--delay", "20", f"{NEW_SA}")
    xdotool("key", "alt+t", "Down", "alt+y", "Next")
    time.sleep(0.3)
    shown = frequency.get_text_iface().get_text(0, -1).strip()
    seconds = cycle.get_value_iface().get_current_value()
    if shown != f"{NEW_SA}" or not strings.get_name().startswith("Ma") or seconds != SHORT_CYCLE:
        s.fail(f"the chooser shows '{shown}', {strings.get_name()} and {seconds} s, "
               f"not {NEW_SA}, Ma and {SHORT_CYCLE} s")
    accepted = len(s.monitor.recording())
    xdotool("key", "Return")
    time.sleep(SHORT_CYCLE + 0.5)
    samples = s.monitor.recording()
    old = [SA * 3 / 4, SA, SA / 2]
    new = [NEW_SA * 2 / 3, NEW_SA, NEW_SA / 2]
    plucks = find_plucks(samples, old + new)
    # The chooser has played the new Sa and Ma since they were chosen; at
    # the latest, what the server held when Enter was pressed (the stream's
    # quarter of a second, and PipeWire's graph period, a tenth more) may
    # still be heard on the old Sa, and the monitor delivers late on a busy
    # machine; every pluck after that is on the new.
    turn = accepted / RATE + 0.5
    print(f"{kind}: Sa set to F3 with Ma at {accepted / RATE:.2f} s: plucks at " + ", ".join(
        f"{t:.2f} s ({'new' if w >= 3 else 'old'})" for t, w in plucks))
    after = [(t, w) for t, w in plucks if t > turn]
    if not after or any(w < 3 for _, w in after):
        s.fail("after a new Sa, a pluck still sounds the old one")
    if after[0][0] - turn > 0.4 * CYCLE + 0.2:
        s.fail(f"the new Sa is first heard {after[0][0] - turn:.2f} s after it was set")
    settings = open(os.path.join(os.environ["XDG_CONFIG_HOME"], "veltrane", "veltrane.conf")).read()
    if "firstString=Ma" not in settings or f"frequency={NEW_SA}" not in settings or \
            f"cycleSeconds={SHORT_CYCLE:g}" not in settings:
        s.fail(f"the chooser did not keep Sa and the drone's choices:\n{settings}")

    # Ctrl+D stops it, and the words no longer speak of it.
    s.stop_drone()
    xdotool("type", "--delay", "20", "3/2")
    xdotool("key", "Return")
    if not wait_for(lambda: find(s.app, Atspi.Role.LABEL, "701.96"), 5.0):
        s.fail("3/2 and Enter do not give 701.96")
    if "Drone:" in s.words():
        s.fail(f"the drone stopped, the words still say it plays: '{s.words()}'")

    s.heard(1.4 * SHORT_CYCLE, "Ctrl+D with Ma", lambda samples: check_first_string(
        kind, samples, NEW_SA, "Ma", SHORT_CYCLE, "with Ma"))
    s.stop_drone()


def choose_ni(s):
    """Ni as the first string, chosen in the Sa chooser while the drone is
    off, and kept."""
    xdotool("key", "ctrl+s")
    strings = labelled(s, (Atspi.Role.COMBO_BOX,), "Strings:")
    if not strings:
        s.fail("the Sa chooser has no Strings to choose")
    xdotool("key", "alt+t", "Down")
    if not wait_for(lambda: strings.get_name().startswith("Ni"), 2.0):
        s.fail(f"the chooser shows {strings.get_name()}, not Ni, after Ma and Down")
    xdotool("key", "Return")
    settings = os.path.join(os.environ["XDG_CONFIG_HOME"], "veltrane", "veltrane.conf")
    if not wait_for(lambda: "firstString=Ni" in open(settings).read(), 2.0):
        s.fail(f"the chooser did not keep Ni:\n{open(settings).read()}")


def check_faults(s):
    kind = s.server.kind
    # Killed while the drone plays: the words say so, the keys answer, and
    # Ctrl+D starts it again once the server is back.
    s.start_drone()
    time.sleep(1.0)
    s.server.kill()
    if not wait_for(lambda: "went away" in s.words(), 5.0):
        s.fail(f"the server killed, the words do not say the drone stopped: '{s.words()}'")
    s.program.check_running("when its sound server was killed under the drone")
    print(f"{kind}: server killed under the drone; the words say: '{s.words().splitlines()[-1]}'")
    typed = time.perf_counter()
    xdotool("type", "--delay", "0", "*2")
    xdotool("key", "Return")
    if not wait_for(lambda: find(s.app, Atspi.Role.LABEL, "1901.96"), 1.0):
        s.fail("without a server, Enter does not answer within 1 s")
    print(f"{kind}: without a server, Enter answers "
          f"{(time.perf_counter() - typed) * 1000:.0f} ms after the keys")
    xdotool("key", "BackSpace", "BackSpace", "Return")

    # No server at Ctrl+D.
    xdotool("key", "ctrl+d")
    if not wait_for(lambda: "did not start" in s.words(), 5.0):
        s.fail(f"with no server, Ctrl+D: the words do not say so: '{s.words()}'")
    print(f"{kind}: no server at Ctrl+D; the words say: '{s.words().splitlines()[-1]}'")

    s.server.start()
    s.restart_keepalive()
    s.monitor.stop()
    s.monitor = SinkMonitor(latency_msec=10, loud=LOUD)
    time.sleep(0.3)
    s.start_drone("Ctrl+D with the server back")
    print(f"{kind}: the server back, Ctrl+D plays the drone")

    # Stopped (SIGSTOP) under the drone: the keys answer all the while, the
    # words say the server does not answer, and once it is woken Ctrl+D
    # plays again.
    s.server.pause(True)
    try:
        stopped = time.perf_counter()
        xdotool("key", "Escape")
        xdotool("type", "--delay", "0", "3/2")
        xdotool("key", "Return")
        if not wait_for(lambda: find(s.app, Atspi.Role.LABEL, "701.96"), 1.0):
            s.fail("with the server stopped, Enter does not answer within 1 s")
        told = wait_for(lambda: "does not answer" in s.words(), 5.0)
        took = time.perf_counter() - stopped
        if not told:
            s.fail(f"with the server stopped, the words do not say it does not answer: "
                   f"'{s.words()}'")
        print(f"{kind}: server stopped under the drone: keys answered, and {took:.2f} s later "
              f"the words say: '{s.words().splitlines()[-1]}'")
    finally:
        s.server.pause(False)
    time.sleep(0.5)
    s.start_drone("Ctrl+D with the server woken")
    s.stop_drone()
    print(f"{kind}: the server woken, Ctrl+D plays the drone")


def dropouts(samples):
    """What a listener hears as a dropout of the drone: silences longer
    than 20 ms, as (start second, length), and clicks, as seconds; but for
    those where the yardstick broke too (the sink's own)."""
    breaks = tone_breaks(samples)
    near = 0.06
    gaps = [(start, length) for start, length in silences(samples)
            if not any(start - near <= t <= start + length + near for t in breaks)]
    return gaps, excused(clicks(samples, CLICK), breaks, near)


def events(times, within=0.5):
    """How many moments `times` (sorted) make, counting those within
    `within` seconds of the one before as one."""
    return sum(1 for i, t in enumerate(times) if i == 0 or t - times[i - 1] > within)


def clean_stretch(samples, seconds):
    """The first stretch of `seconds` that the sink did not break (the
    yardstick is whole), or None."""
    breaks = tone_breaks(samples)
    length = int(seconds * RATE)
    for start in [0.0] + [t + 0.1 for t in breaks]:
        first = int(start * RATE)
        if first + length <= len(samples) and \
                not any(start <= t < start + seconds for t in breaks):
            return samples[first:first + length]
    return None


def soak(s, seconds, sa, first, cycle):
    """The drone, with `first` as its first string on `cycle`, for `seconds`
    with both cores kept busy, beside the yardstick's pacat stream with the
    same buffer in the same sink. With no seconds, only the first string is
    heard out."""
    kind = s.server.kind
    what = f"with {first}"
    if seconds <= 0:
        s.heard(1.4 * cycle, f"Ctrl+D {what}", lambda samples: check_first_string(
            kind, samples, sa, first, cycle, what))
        s.stop_drone()
        return
    busy = Busy()
    # The program's resident memory, (seconds into the recording, KiB),
    # from 2 s after Ctrl+D on.
    memory = []
    try:
        s.monitor.clear()
        s.monitor.arm(time.perf_counter())
        xdotool("key", "ctrl+d")
        if s.monitor.sound_at() is None:
            s.fail("the soak: no drone within 10 s of Ctrl+D")
        time.sleep(2.0)
        memory.append((0.0, resident_kib(s.program.pid)))
        s.monitor.clear()
        started = time.perf_counter()
        while (elapsed := time.perf_counter() - started) < seconds:
            time.sleep(min(1.0, seconds - elapsed))
            memory.append((time.perf_counter() - started, resident_kib(s.program.pid)))
        drone = s.monitor.recording()
        s.program.check_running("while the drone played on a busy machine")
    finally:
        busy.stop()

    # Its strings, order, cycle and pitches held while the cores were busy.
    stretch = clean_stretch(drone, 3.2 * cycle)
    try:
        check_plucks(kind, drone[:int(3.2 * cycle * RATE)] if stretch is None else stretch, sa,
                     first, cycle, what=f"{what}, both cores busy")
    except Unheard as problem:
        s.fail(str(problem))
    breaks = tone_breaks(drone)
    gaps, jumps = dropouts(drone)
    print(f"{kind}: the soak: {len(drone) / RATE:.1f} s of drone with both cores busy: "
          f"silences over 20 ms {[(round(t, 2), round(d * 1000)) for t, d in gaps]}, "
          f"clicks at {[round(t, 2) for t in jumps]} s; the sink itself broke both the "
          f"drone and the pacat stream beside it at {[round(t, 2) for t in breaks]} s")
    if len(drone) < 0.95 * seconds * RATE:
        s.fail(f"the soak: only {len(drone) / RATE:.1f} s recorded in {seconds} s")
    if kind == "pulseaudio":
        if gaps or jumps:
            s.fail("the soak: the drone dropped out where the pacat stream beside it did not")
    else:
        # PipeWire's clients fall behind now and then under load, a plain
        # pacat stream as well as the drone, each at its own moments: the
        # drone may drop out alone, but no more often than the pacat stream
        # beside it broke (counting what falls within half a second as one).
        own = events(sorted([t for t, _ in gaps] + jumps))
        if own > events(breaks):
            s.fail(f"the soak: the drone dropped out {own} times, the pacat stream beside it "
                   f"{events(breaks)} times")

    # Memory from the start of the drone, or from its first minute on a long
    # soak (what the first minute brings in, such as the sound library's
    # buffers growing to their size, is no leak).
    since = 58.0 if seconds >= 300 else 0.0
    base_at, base = next((t, kib) for t, kib in memory if t >= since)
    last_at, last = memory[-1]
    print(f"{kind}: the soak: resident memory {base} KiB at {base_at + 2:.0f} s of drone, "
          f"{last} KiB at {last_at + 2:.0f} s (most {max(kib for _, kib in memory)} KiB)")
    if sanitized(s.program.pid):
        print(f"{kind}: a sanitizer build: the memory is not compared")
    elif last - base > 1024:
        s.fail("the soak: the program's memory grew by more than 1 MiB")
    s.stop_drone()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("server")
    parser.add_argument("program")
    parser.add_argument("--soak", type=float, default=60.0)
    parser.add_argument("--only-soak", action="store_true")
    parser.add_argument("--picture")
    args = parser.parse_args()
    kind = args.server
    server = SoundServer(kind)
    config = tempfile.mkdtemp()
    began = time.monotonic()
    Yardstick.seconds = 200 + args.soak
    try:
        server.start()
        write_config(config)
        os.environ["XDG_CONFIG_HOME"] = config
        env = dict(os.environ)
        with running(args.program, env) as (program, app):
            before = mapped_libraries(program.pid)
            s = Session(server, program, app)
            print(f"{kind}: audio libraries mapped at start: {before or 'none'}")
            if before:
                s.fail("start-up mapped audio libraries")
            if args.only_soak:
                soak(s, args.soak, SA, "Pa", CYCLE)
            else:
                check_drone(s, args.picture)
                check_trial(s)
                check_chooser(s)
                choose_ni(s)
                soak(s, args.soak, NEW_SA, "Ni", SHORT_CYCLE)
                check_faults(s)
            s.close()
        print(f"{kind}: drone check passed in {time.monotonic() - began:.0f} s")
    except RuntimeError as error:
        fail(str(error))
    finally:
        server.remove()
        shutil.rmtree(config, ignore_errors=True)


main()
