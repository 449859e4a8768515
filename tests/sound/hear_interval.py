#!/usr/bin/python3
"""Hears the real program at a sound server of the test's own, and reads what
its window says through the accessibility tree.

Usage: hear_interval.py SERVER PROGRAM   (SERVER: pulseaudio or pipewire;
under an X server and a D-Bus session; tests/sound/run.sh sets both up)

Checks, for 3/2:
 - before the first Play, no audio library is mapped into the program;
 - Ctrl+P plays Sa, then 3/2 of it within 0.5 cents, then both; no sample
   clips; the server has no stream of the program's within 1 s of the end;
 - Play against equal temperament: Sa with 3/2 (701.96 cents), then Sa with
   the equal-tempered fifth (700.00 cents), each within 0.5 cents;
 - the Swaras window (Ctrl+T), Bhupali chosen, at 120 swaras a minute:
   Aaroh (Alt+A) plays Sa Re Ga Pa Dha Tar Sa in order, half a second
   each, each within 0.5 cents of its ratio to Sa (1/1 9/8 5/4 3/2 5/3 2/1);
 - an edit stops the sound;
 - Ctrl+P pressed 200 times, 20 ms apart: never more than one stream at the
   server, the last Play heard whole, the memory after it within 2 MiB;
 - the server killed 2 s after a sound ended: nothing is said of it;
 - the server killed in the middle of a Play: the program goes on, Enter
   answers at once, and the answer's words say the sound was cut off; the
   server back: Play plays; a suspended sink that never plays: keys still
   answer, and a new Play or an edit stops the old one;
 - the server stopped (SIGSTOP) at a Play: the window answers keys all the
   while, and the words say within 2.5 s of the key that the server does not
   answer; the server woken (SIGCONT): the next Play plays;
 - no server at the first Play, then the server: Play plays;
 - no server at a "Sound Sa": the chooser says so, and the answer's words
   do not change;
 - the window closed at random moments of a Play: the program ends within
   1 s, cleanly, every time;
 - Sa set to D4 in the stored settings: the words name it, and Play sounds
   293.66 Hz, then 3/2 of it, each within 0.5 cents.
Exit 0 on success, 1 on a failure.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import numpy as np
from Xlib import X, display as xdisplay, protocol

from atspi_reader import Atspi, find, running, walk
from program_under_test import Program, fail, wait_for
from sinkmonitor import LOUD, RATE, SinkMonitor
from soundserver import SoundServer

AUDIO_LIBRARIES = ("libveltrane_audio", "libpulse")
SA = 261.63


def mapped_libraries(pid, names=AUDIO_LIBRARIES):
    with open(f"/proc/{pid}/maps") as maps:
        return sorted({line.split("/")[-1].strip() for line in maps
                       if any(name in line for name in names)})


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def sounding(samples, last_only=False):
    """Where the sound in the recording starts and ends. With `last_only`,
    the last sound alone: the loud samples after the last silence of 10 ms
    or more (a cut-off sound before it, and the gap while its successor's
    stream starts, are not part of it). Without it, a dropout of a busy
    machine's recording does not shorten the sound."""
    loud = np.flatnonzero(np.abs(samples) > LOUD)
    if not len(loud):
        return None
    gaps = np.flatnonzero(np.diff(loud) > RATE // 100) if last_only else []
    return (loud[gaps[-1] + 1] if len(gaps) else loud[0]), loud[-1]


def pitch(samples, near, size=1 << 22):
    """The frequency of the strongest component within 5% of `near`: a
    Hann-windowed spectrum, zero-padded to `size`, with a parabola through
    its peak."""
    window = samples * np.hanning(len(samples))
    spectrum = np.abs(np.fft.rfft(window, size))
    bins = np.fft.rfftfreq(size, 1 / RATE)
    band = np.flatnonzero((bins > near * 0.95) & (bins < near * 1.05))
    k = band[np.argmax(spectrum[band])]
    a, b, c = np.log(spectrum[k - 1:k + 2])
    return bins[k] + (a - c) / (2 * (a - 2 * b + c)) * (bins[1] - bins[0])


def thirds(part):
    """`part` in three: a dropout in a busy machine's recording smears the
    spectrum of one of them, and a median over the three leaves it out."""
    third = len(part) // 3
    return [part[i * third:(i + 1) * third] for i in range(3)]


def steady_pitch(part, near, size=1 << 22):
    return float(np.median([pitch(piece, near, size) for piece in thirds(part)]))


def dyad_cents(part, low, high):
    """The interval between the two tones of a dyad near `low` and `high`."""
    return float(np.median([cents(pitch(piece, high) / pitch(piece, low))
                            for piece in thirds(part)]))


def level(samples, frequency):
    n = np.arange(len(samples))
    return 2 * abs(np.sum(samples * np.exp(-2j * np.pi * frequency * n / RATE))) / len(samples)


def cents(ratio):
    return 1200 * np.log2(ratio)


def at(start, seconds, length=0.4):
    """The samples from `seconds` after `start`, `length` seconds of them."""
    return slice(start + int(seconds * RATE), start + int((seconds + length) * RATE))


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def close_window(xid):
    """Asks the window to close, as a window manager's close button does."""
    dpy = xdisplay.Display()
    window = dpy.create_resource_object("window", int(xid))
    protocols = dpy.intern_atom("WM_PROTOCOLS")
    delete = dpy.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event)
    dpy.sync()  # a flush alone, then close, can lose the message on a busy machine
    dpy.close()


class Session:
    """The program under test, its window, and the server it plays to."""

    def __init__(self, server, program, app):
        self.server, self.program, self.app = server, program, app
        self.xid = program.x_window()
        xdotool("windowfocus", "--sync", self.xid)
        time.sleep(0.3)
        self.monitor = None

    def fail(self, why):
        self.program.fail(f"{self.server.kind}: {why}")

    def listen(self):
        if self.monitor:
            self.monitor.stop()
        self.monitor = SinkMonitor(latency_msec=10)
        time.sleep(0.3)

    def answer(self, text, seconds=5.0):
        return wait_for(lambda: find(self.app, Atspi.Role.LABEL, text), seconds)

    def enter(self, text, answer):
        xdotool("type", "--delay", "20", text)
        xdotool("key", "Return")
        if not self.answer(answer):
            self.fail(f"{text} and Enter do not give {answer}")

    def play_and_record(self, start_play, seconds, last_only=False):
        """Starts a play, waits for its sound, the silence after it and the
        end of its stream at the server, and returns the recording and where
        the sound starts in it. `seconds`: how long the sound is, or None
        where only its being heard counts (a server just started may take a
        moment to record from)."""
        self.monitor.clear()
        self.monitor.arm(time.perf_counter())
        start_play()
        if self.monitor.sound_at() is None:
            self.fail(f"no sound within 10 s")
        # The stream goes when the sound has ended; how long after the last
        # sample arrived at the sink's monitor.
        deadline = time.perf_counter() + 10
        while self.server.streams() and time.perf_counter() < deadline:
            time.sleep(0.01)
        if self.server.streams():
            self.fail(f"the stream is still open 10 s after the sound: {self.server.streams()}")
        self.released = time.perf_counter() - self.monitor.last_loud
        self.monitor.wait_for_silence()
        samples = self.monitor.recording()
        span = sounding(samples, last_only)
        length = (span[1] - span[0]) / RATE
        print(f"{self.server.kind}: sound for {length:.2f} s, peak {np.max(np.abs(samples)):.3f}")
        if seconds is None and length < 1.5 or seconds is not None and abs(length - seconds) > 0.15:
            self.fail(f"the sound lasts {length:.2f} s, not about {seconds or 2} s")
        if np.max(np.abs(samples)) >= 0.999:
            self.fail("the recording holds a clipped sample")
        return samples, span[0]

    def start_sound(self, what):
        """Presses Ctrl+P and waits for its sound to begin."""
        self.monitor.clear()
        self.monitor.arm(time.perf_counter())
        xdotool("key", "ctrl+p")
        if self.monitor.sound_at() is None:
            self.fail(f"{what}: no sound")

    def check_released(self):
        """The server had no stream of the program's within 1 s of the sound's end."""
        print(f"{self.server.kind}: the stream was gone {self.released:.2f} s after the sound")
        if self.released > 1.0:
            self.fail("the stream outlived the sound by more than 1 s")

    def play_action(self, name):
        label = find(self.app, Atspi.Role.LABEL, "701.96")
        names = [label.get_action_name(i) for i in range(label.get_n_actions())]
        if name not in names:
            self.fail(f"the answer offers no action {name}: {names}")
        label.do_action(names.index(name))


def check_interval(s):
    s.listen()
    s.enter("3/2", "701.96")
    samples, start = s.play_and_record(lambda: xdotool("key", "ctrl+p"), 2.1)
    after = mapped_libraries(s.program.pid)
    print(f"{s.server.kind}: audio libraries mapped after Play: {after}")
    if not any("libpulse" in name for name in after):
        s.fail("Play did not load the sound output")
    sa = steady_pitch(samples[at(start, 0.1)], SA)
    fifth = steady_pitch(samples[at(start, 0.7)], SA * 1.5)
    off = cents(fifth / sa) - cents(1.5)
    print(f"{s.server.kind}: Sa {sa:.3f} Hz, then {fifth:.3f} Hz: 3/2 {off:+.4f} cents")
    if abs(off) > 0.5:
        s.fail("the two pitches are not at the ratio 3/2 within 0.5 cents")
    both = samples[at(start, 1.3)]
    if min(level(both, sa), level(both, fifth)) < 0.02:
        s.fail("the dyad does not hold both pitches")
    s.check_released()


def check_against_equal_temperament(s):
    samples, start = s.play_and_record(
        lambda: s.play_action("Play against equal temperament"), 2.0)
    for second, expected, what in ((0.2, cents(1.5), "3/2"), (1.2, 700.0, "equal-tempered")):
        heard = dyad_cents(samples[at(start, second, 0.6)], SA, SA * 2 ** (expected / 1200))
        off = heard - expected
        print(f"{s.server.kind}: against equal temperament, the {what} fifth: "
              f"{heard:.3f} cents ({off:+.4f})")
        if abs(off) > 0.5:
            s.fail(f"the {what} fifth is not {expected:.2f} cents within 0.5")
    s.check_released()


BHUPALI = (("Sa", 1.0), ("Re", 9 / 8), ("Ga", 5 / 4), ("Pa", 3 / 2), ("Dha", 5 / 3),
           ("Tar Sa", 2.0))


def swaras_window():
    """The Swaras window's X window, while it is shown."""
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Veltrane Swaras$"],
                          capture_output=True, text=True).stdout.split()


def check_aaroh(s):
    """The Swaras window's aaroh: each swara in turn for 60/120 s, at its
    ratio to Sa (the pitches tell that Bhupali was chosen, and the pace). It
    leaves the main window with the keyboard again."""
    began = time.perf_counter()
    xdotool("key", "ctrl+t")
    window = wait_for(swaras_window, 10.0)
    if not window:
        s.fail("Ctrl+T shows no Swaras window")
    xdotool("windowfocus", "--sync", window[0])
    xdotool("key", "alt+r", "ctrl+a")
    xdotool("type", "--delay", "20", "bhupali")
    xdotool("key", "Return", "alt+p", "ctrl+a")
    xdotool("type", "--delay", "20", "120")
    xdotool("key", "Tab")
    opened = time.perf_counter() - began
    each = 0.5
    samples, start = s.play_and_record(lambda: xdotool("key", "alt+a"), each * len(BHUPALI))
    # A tenth of a second's spectrum, zero-padded to 2^19 samples, has bins
    # of 0.09 Hz across a peak 40 Hz wide: its parabola is exact to far
    # below a hundredth of a cent, at an eighth of the time of 2^22.
    heard = [steady_pitch(samples[at(start, i * each + 0.1, 0.3)], SA * ratio, 1 << 19)
             for i, (_, ratio) in enumerate(BHUPALI)]
    offsets = [cents(f / SA) - cents(ratio) for f, (_, ratio) in zip(heard, BHUPALI)]
    print(f"{s.server.kind}: Bhupali's aaroh at Sa {SA} Hz: " + ", ".join(
        f"{name} {off:+.4f}" for (name, _), off in zip(BHUPALI, offsets)) + " cents")
    if max(abs(off) for off in offsets) > 0.5:
        s.fail("a swara of the aaroh is not at its ratio to Sa within 0.5 cents, or out of turn")
    s.check_released()
    xdotool("key", "Escape")
    if not wait_for(lambda: not swaras_window(), 5.0):
        s.fail("Esc does not close the Swaras window")
    xdotool("windowfocus", "--sync", s.xid)
    time.sleep(0.3)
    print(f"{s.server.kind}: the Swaras window's check took {time.perf_counter() - began:.1f} s "
          f"({opened:.1f} s to open it and choose Bhupali and the pace)")


def check_edit_stops(s):
    s.start_sound("the second Play")
    time.sleep(0.6)
    xdotool("type", "x")
    s.monitor.wait_for_silence()
    start, end = sounding(s.monitor.recording())
    print(f"{s.server.kind}: played for {(end - start) / RATE:.2f} s until the edit")
    if (end - start) / RATE > 1.0:
        s.fail("an edit of the entry did not stop the sound")
    xdotool("key", "BackSpace", "Return")
    if not s.answer("701.96"):
        s.fail("no answer after the edit")


class StreamCounter(threading.Thread):
    """The most streams seen at the server at once, while it runs."""

    def __init__(self, server):
        super().__init__(daemon=True)
        self.server, self.most, self.running = server, 0, True
        self.start()

    def run(self):
        while self.running:
            self.most = max(self.most, len(self.server.streams()))

    def stop(self):
        self.running = False
        self.join()
        return self.most


def check_pressed_hard(s):
    first = resident_kib(s.program.pid)
    counter = StreamCounter(s.server)
    for _ in range(200):
        xdotool("key", "ctrl+p")
        time.sleep(0.02)
    samples, _ = s.play_and_record(lambda: xdotool("key", "ctrl+p"), 2.1, last_only=True)
    most = counter.stop()
    s.check_released()
    time.sleep(0.5)
    last = resident_kib(s.program.pid)
    print(f"{s.server.kind}: 201 plays: at most {most} stream(s) at once; resident memory "
          f"{first} KiB after the first plays, {last} KiB after the last")
    if most > 1:
        s.fail(f"{most} streams at once")
    # AddressSanitizer keeps freed memory in quarantine, so its build grows
    # by design; there it is the sanitizer that watches the memory.
    if any("libasan" in name for name in mapped_libraries(s.program.pid, ("libasan",))):
        print(f"{s.server.kind}: a sanitizer build: the memory is not compared")
    elif last - first > 2048:
        s.fail("the memory grew by more than 2 MiB")


def words(s):
    label = find(s.app, Atspi.Role.LABEL, "701.96")
    return label.get_description() if label else ""


def window_size(xid):
    geometry = subprocess.run(["xdotool", "getwindowgeometry", xid], capture_output=True,
                              text=True).stdout
    return geometry.split("Geometry:")[-1].strip()


def check_killed_after_a_sound(s):
    """A sound that has played to its end is finished: the server going away
    2 s later is nothing to tell of it."""
    s.play_and_record(lambda: xdotool("key", "ctrl+p"), 2.1)
    before = words(s)
    time.sleep(2)
    s.server.kill()
    time.sleep(1.5)
    s.program.check_running("when its sound server was killed after a sound")
    if words(s) != before:
        s.fail(f"the server killed 2 s after a sound ended, the words changed: '{words(s)}'")
    print(f"{s.server.kind}: the server killed 2 s after a sound ended: nothing is said")
    s.server.start()
    s.listen()


def check_server_stopped(s):
    """A server that takes the connection and never answers (stopped with
    SIGSTOP): Play says so within 2.5 s of the key, the window answers keys
    all the while, and once the server is woken the next Play plays."""
    compact = window_size(s.xid)
    s.server.pause(True)
    try:
        pressed = time.perf_counter()
        xdotool("key", "ctrl+p")
        # Keys that do not stop the play: the help panel opens and folds.
        xdotool("key", "F1")
        if not wait_for(lambda: window_size(s.xid) != compact, 1.0):
            s.fail("with the server stopped, F1 does not open the help within 1 s")
        xdotool("key", "alt+c")
        if not wait_for(lambda: window_size(s.xid) == compact, 1.0):
            s.fail("with the server stopped, Alt+C does not fold the help within 1 s")
        told = wait_for(lambda: "does not answer" in words(s), 3.0)
        took = time.perf_counter() - pressed
        if not told or took > 2.5:
            s.fail(f"with the server stopped, the words do not say within 2.5 s of Ctrl+P that "
                   f"it does not answer ({took:.2f} s): '{words(s)}'")
        print(f"{s.server.kind}: server stopped: keys answered, and {took:.2f} s after Ctrl+P "
              f"the words say: '{words(s).splitlines()[-1]}'")
    finally:
        s.server.pause(False)
    s.listen()
    s.play_and_record(lambda: xdotool("key", "ctrl+p"), None)
    print(f"{s.server.kind}: the server woken, the next Play plays")


def check_server_faults(s):
    check_killed_after_a_sound(s)
    check_server_stopped(s)

    # Killed in the middle of a Play.
    s.start_sound("before the server is killed")
    time.sleep(0.5)
    s.server.kill()
    if not wait_for(lambda: "cut off" in words(s), 5.0):
        s.fail(f"the answer's words do not say that the sound was cut off: '{words(s)}'")
    s.program.check_running("when its sound server was killed")
    print(f"{s.server.kind}: server killed while playing; the words say: "
          f"'{words(s).splitlines()[-1]}'")
    typed = time.perf_counter()
    xdotool("type", "--delay", "0", "*2")
    xdotool("key", "Return")
    if not s.answer("1901.96", 1.0):
        s.fail("without a server, Enter does not answer within 1 s")
    print(f"{s.server.kind}: without a server, Enter answers "
          f"{(time.perf_counter() - typed) * 1000:.0f} ms after the keys")

    # The server comes back.
    s.server.start()
    s.listen()
    xdotool("key", "BackSpace", "BackSpace", "Return")
    if not s.answer("701.96"):
        s.fail("no answer after the server came back")
    s.play_and_record(lambda: xdotool("key", "ctrl+p"), None)
    print(f"{s.server.kind}: the server came back, and Play plays")

    # A sink that takes the stream and never plays it.
    s.server.suspend(True)
    xdotool("key", "ctrl+p")
    time.sleep(0.5)
    xdotool("key", "ctrl+p")
    time.sleep(0.5)
    if len(s.server.streams()) > 1:
        s.fail(f"a new Play left the old one: {s.server.streams()}")
    xdotool("type", "x")
    xdotool("key", "BackSpace", "Return")
    if not s.answer("701.96", 1.0):
        s.fail("with a suspended sink, the keys do not answer")
    if not wait_for(lambda: not s.server.streams(), 1.0):
        s.fail(f"an edit did not stop a play that never sounded: {s.server.streams()}")
    s.server.suspend(False)
    print(f"{s.server.kind}: a sink that never plays: keys answer, an edit ends the stream")


def chooser_says(app, text):
    """What the label in the Sa chooser that holds `text` says, if any."""
    for node in walk(app):
        name = node.get_name() or ""
        if node.get_role() == Atspi.Role.LABEL and text in name:
            return name
    return None


def check_sound_sa_fails(s):
    """"Sound Sa" with no server: the chooser says so; the words on the
    answer, which speak only of its own plays, do not change."""
    before = words(s)
    xdotool("key", "ctrl+s")
    if not wait_for(lambda: find(s.app, Atspi.Role.DIALOG, "Set Sa"), 5.0):
        s.fail("Ctrl+S does not open the Sa chooser")
    time.sleep(0.3)
    xdotool("key", "alt+s")
    told = wait_for(lambda: chooser_says(s.app, "No sound output found"), 5.0)
    if not told:
        s.fail("with no server, the chooser does not say that Sound Sa found no sound output")
    if words(s) != before:
        s.fail(f"a failed Sound Sa changed the words on the answer: '{words(s)}'")
    xdotool("key", "Escape")
    if not wait_for(lambda: not find(s.app, Atspi.Role.DIALOG, "Set Sa"), 5.0):
        s.fail("Esc does not close the Sa chooser")
    time.sleep(0.3)
    if words(s) != before:
        s.fail(f"after the chooser, the words on the answer changed: '{words(s)}'")
    print(f"{s.server.kind}: no server at Sound Sa: the chooser says "
          f"'{told}'; the answer's words are as they were")


def check_no_server_at_first(server, program_path):
    server.kill()
    with running(program_path) as (program, app):
        s = Session(server, program, app)
        s.enter("3/2", "701.96")
        check_sound_sa_fails(s)
        xdotool("key", "ctrl+p")
        if not wait_for(lambda: "No sound output found" in words(s), 5.0):
            s.fail(f"with no server, the words do not say so: '{words(s)}'")
        server.start()
        s.listen()
        s.play_and_record(lambda: xdotool("key", "ctrl+p"), None)
        print(f"{server.kind}: no server at the first Play, then the server: Play plays")
        s.monitor.stop()


def check_sa_of_your_own(server, program_path):
    d4 = 293.66
    config = tempfile.mkdtemp()
    os.makedirs(os.path.join(config, "veltrane"))
    with open(os.path.join(config, "veltrane", "veltrane.conf"), "w") as settings:
        settings.write(f"[Sa]\nfrequency={d4}\nreferenceA4=440\n")
    try:
        with running(program_path, dict(os.environ, XDG_CONFIG_HOME=config)) as (program, app):
            s = Session(server, program, app)
            s.listen()
            s.enter("3/2", "701.96")
            if "Ctrl+P plays it from Sa, D4 (safed 2, 293.66 Hz)" not in words(s):
                s.fail(f"the words do not name the stored Sa: '{words(s)}'")
            samples, start = s.play_and_record(lambda: xdotool("key", "ctrl+p"), 2.1)
            sa = steady_pitch(samples[at(start, 0.1)], d4)
            fifth = steady_pitch(samples[at(start, 0.7)], d4 * 1.5)
            print(f"{server.kind}: Sa D4 from the settings: {sa:.3f} Hz "
                  f"({cents(sa / d4):+.4f} cents), then 3/2 {cents(fifth / sa) - cents(1.5):+.4f} cents")
            if abs(cents(sa / d4)) > 0.5 or abs(cents(fifth / sa) - cents(1.5)) > 0.5:
                s.fail("Play does not sound from the stored Sa, D4, within 0.5 cents")
            s.monitor.stop()
    finally:
        shutil.rmtree(config)


def check_close_while_playing(server, program_path, runs):
    for run in range(runs):
        program = Program([program_path])
        try:
            xid = program.x_window()
            xdotool("windowfocus", "--sync", xid)
            xdotool("type", "--delay", "10", "3/2")
            xdotool("key", "Return", "ctrl+p")
            time.sleep(random.uniform(0.0, 2.3))
            closed = time.monotonic()
            close_window(xid)
            try:
                program.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                program.fail(f"{server.kind}: the window closed while playing, and the program "
                             "did not end")
            took = time.monotonic() - closed
            if took > 1.0 or program.process.returncode != 0:
                program.fail(f"{server.kind}: closed while playing, the program ended after "
                             f"{took:.2f} s with status {program.process.returncode}")
        finally:
            program.end()
    print(f"{server.kind}: closed at random moments of a Play {runs} times: each time the program "
          "ended within 1 s, cleanly")


def main():
    kind, program_path = sys.argv[1], sys.argv[2]
    seed = random.randrange(1 << 30)
    random.seed(seed)
    print(f"{kind}: random seed {seed}")
    server = SoundServer(kind)
    try:
        server.start()
        with running(program_path) as (program, app):
            s = Session(server, program, app)
            before = mapped_libraries(program.pid)
            print(f"{kind}: audio libraries mapped at start: {before or 'none'}")
            if before:
                s.fail("start-up mapped audio libraries")
            check_interval(s)
            check_against_equal_temperament(s)
            check_aaroh(s)
            check_edit_stops(s)
            check_pressed_hard(s)
            check_server_faults(s)
            s.monitor.stop()
        check_no_server_at_first(server, program_path)
        check_sa_of_your_own(server, program_path)
        check_close_while_playing(server, program_path, 8)
        print(f"{kind}: sound check passed")
    except RuntimeError as error:
        fail(str(error))
    finally:
        server.remove()


main()
