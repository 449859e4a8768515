"""The program under test, started by a test script: its output is kept, and a
failure reports the program's exit status and output, so that a program that
dies or never shows its window fails the test with the reason in the log."""
import subprocess
import sys
import tempfile
import time


def wait_for(what, seconds=5.0):
    """What `what()` gives once it is true, or its last answer after `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = what()
        if found:
            return found
        time.sleep(0.05)
    return what()


def fail(why):
    print(f"FAIL: {why}")
    sys.exit(1)


class Program:
    def __init__(self, argv, env=None):
        self.output = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen(argv, stdout=self.output, stderr=subprocess.STDOUT,
                                        env=env)
        self.pid = self.process.pid

    def poll(self):
        return self.process.poll()

    def report(self):
        status = self.process.poll()
        self.output.seek(0)
        text = self.output.read().strip() or "(no output)"
        state = "is still running" if status is None else f"exited with status {status}"
        return f"the program {state}; its output:\n{text}"

    def fail(self, why):
        fail(f"{why}; {self.report()}")

    def check_running(self, when):
        if self.process.poll() is not None:
            self.fail(f"Veltrane ended {when}")

    def x_window(self, seconds=20):
        """The X window named Veltrane, once it is shown (needs xdotool)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.check_running("before its window showed")
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Veltrane$"],
                                   capture_output=True, text=True).stdout.split()
            if found:
                return found[0]
            time.sleep(0.1)
        self.fail(f"no Veltrane window within {seconds} s")

    def end(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.output.close()
