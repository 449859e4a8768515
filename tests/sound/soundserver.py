"""A sound server of the test's own, of either kind that Debian desktops run:
PulseAudio, or PipeWire with its PulseAudio service (pipewire, pipewire-pulse
and wireplumber). Each has one null sink, "test" (mono float at 48 kHz, the
rate the program plays at), whose monitor parec records. It runs in a private
runtime folder, so it meets no other; PipeWire's session manager needs a
D-Bus session, which the caller provides (dbus-run-session).

A server can be killed and started again, as a desktop's server restarts when
a headset connects or an update lands; the program under test, started after
this module set the environment, finds it again at the same place.
"""
import os
import shutil
import signal
import subprocess
import tempfile
import time

SKIP = 77


def missing_tools(kind):
    tools = {"pulseaudio": ["pulseaudio", "pactl", "parec"],
             "pipewire": ["pipewire", "pipewire-pulse", "wireplumber", "pactl", "parec"]}[kind]
    return [tool for tool in tools if shutil.which(tool) is None]


def pactl(*args, check=True):
    return subprocess.run(["pactl", *args], capture_output=True, text=True, check=check,
                          timeout=10).stdout


class SoundServer:
    def __init__(self, kind, folder=None):
        """A server of `kind` in a runtime folder of its own, or in `folder`
        (which the caller keeps), not yet started."""
        self.kind = kind
        self.own_folder = folder is None
        self.folder = folder or tempfile.mkdtemp(prefix=f"veltrane-{kind}-")
        os.chmod(self.folder, 0o700)
        os.environ["XDG_RUNTIME_DIR"] = self.folder
        os.environ.pop("PULSE_SERVER", None)
        # The servers keep state in the home folder (WirePlumber remembers the
        # default sink there): a private one, so that nothing of the user's
        # is read or written, and nothing of an earlier run is remembered.
        os.environ["HOME"] = self.folder
        for name in ("XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"):
            os.environ.pop(name, None)
        self.processes = []

    def _spawn(self, argv):
        log = open(os.path.join(self.folder, os.path.basename(argv[0]) + ".log"), "a")
        self.processes.append(subprocess.Popen(argv, stdout=log, stderr=subprocess.STDOUT))

    def _wait_for(self, ready, what, seconds=10):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if ready():
                return
            time.sleep(0.05)
        raise RuntimeError(f"{self.kind}: {what} within {seconds} s; logs:\n{self.logs()}")

    def logs(self):
        text = ""
        for name in sorted(os.listdir(self.folder)):
            if name.endswith(".log"):
                with open(os.path.join(self.folder, name)) as log:
                    text += f"--- {name}\n" + log.read()[-2000:]
        return text

    def _answers(self):
        return subprocess.run(["pactl", "info"], capture_output=True).returncode == 0

    def start(self, sink=True):
        """Starts the server with its null sink, or with no sink and no
        source at all (`sink` False): a desktop with no sound device."""
        if self.kind == "pulseaudio":
            self._spawn(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                         "--disable-shm=yes", "--load=module-native-protocol-unix"])
            self._wait_for(self._answers, "PulseAudio did not answer")
        else:
            # PipeWire's PulseAudio service makes a dummy sink where there is
            # none; a configuration of the server's own leaves it out, for a
            # desktop with no device at all.
            config = os.path.join(self.folder, ".config", "pipewire")
            os.makedirs(config, exist_ok=True)
            own = os.path.join(config, "pipewire-pulse.conf")
            if sink:
                if os.path.exists(own):
                    os.remove(own)
            else:
                with open("/usr/share/pipewire/pipewire-pulse.conf") as system:
                    text = system.read()
                with open(own, "w") as mine:
                    mine.write(text.replace('{ cmd = "load-module" args = "module-always-sink"',
                                            '#{ cmd = "load-module" args = "module-always-sink"'))
            self._spawn(["pipewire"])
            self._wait_for(lambda: os.path.exists(os.path.join(self.folder, "pipewire-0")),
                           "PipeWire did not start")
            self._spawn(["wireplumber"])
            self._spawn(["pipewire-pulse"])
            # pactl makes the service's folder if it is not there yet, and the
            # service, making it a moment later, would then fail to start.
            self._wait_for(lambda: os.path.exists(os.path.join(self.folder, "pulse", "native")),
                           "PipeWire's PulseAudio service did not start")
            self._wait_for(self._answers, "PipeWire's PulseAudio service did not answer")
        if sink:
            self.add_sink()

    def add_sink(self):
        """The null sink "test", as the default sink."""
        pactl("load-module", "module-null-sink", "sink_name=test", "format=float32le",
              "rate=48000", "channels=1")
        self._wait_for(lambda: "\ttest\t" in pactl("list", "short", "sinks"),
                       "the null sink did not appear")
        pactl("set-default-sink", "test", check=False)
        self._wait_for(lambda: pactl("get-default-sink", check=False).strip() == "test",
                       "the null sink did not become the default")

    def kill(self):
        """Ends the server at once, as a crash would. Its sockets stay behind,
        as a crash leaves them; they are removed here so that start() waits
        for the new server's own, not a dead one's."""
        for process in self.processes:
            if process.poll() is None:
                process.send_signal(signal.SIGKILL)
                process.send_signal(signal.SIGCONT)  # a stopped process dies only once woken
                process.wait()
        self.processes = []
        for name in ("pipewire-0", "pipewire-0.lock", "pipewire-0-manager",
                     "pipewire-0-manager.lock", os.path.join("pulse", "native")):
            try:
                os.remove(os.path.join(self.folder, name))
            except FileNotFoundError:
                pass

    def pause(self, paused):
        """Stops the server's processes (SIGSTOP), as a hung server is: it
        keeps its sockets and takes connections, and answers nothing; or
        lets them go on (SIGCONT). No pactl while paused: it would hang."""
        for process in self.processes:
            if process.poll() is None:
                process.send_signal(signal.SIGSTOP if paused else signal.SIGCONT)

    def stop(self):
        for process in self.processes:
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes = []

    def remove(self):
        self.stop()
        if self.own_folder:
            shutil.rmtree(self.folder, ignore_errors=True)

    def streams(self):
        """The playback streams at the server now."""
        return [line for line in pactl("list", "short", "sink-inputs").splitlines() if line]

    def suspend(self, suspended):
        pactl("suspend-sink", "test", "1" if suspended else "0")
