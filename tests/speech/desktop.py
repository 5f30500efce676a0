"""A private desktop with a real screen reader, for tests that listen to what it says.

Runs inside a private X server and session bus (tools/with-xvfb under dbus-run-session). Starts
the AT-SPI bus, the openbox window manager, Speech Dispatcher with its dummy voice and Debian's
Orca with its default settings, all in a home of their own, so that nothing of the user's
desktop is read or changed and several such tests can run side by side. What Orca asked to
speak is read from its debug file, line by line as it comes; keys go to the X server through
xdotool.
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# The text, then the voice: "SPEECH OUTPUT: 'E3 空き.'{'established': False}", or for a key
# "SPEECH OUTPUT: 'space ' {...}".
SPOKEN = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - SPEECH OUTPUT: '(.*)'(?: voice=\w+)? ?(\{.*\})?$", re.S)
STAMP = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - ")
# What Orca put on the braille line, a flashed message too: "BRAILLE LINE:  'E3 空き'".
BRAILLED = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - BRAILLE LINE:  '(.*)'$", re.S)
# Orca 43 and Orca 48 log their start in their own words.
STARTED = ("ORCA: Starting registry", "ORCA: Starting Atspi main event loop")


class Desktop:
    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="mokusera-speech-")
        self.processes = []
        home = os.path.join(self.folder, "home")
        runtime = os.path.join(self.folder, "run")
        for sub in (home, runtime):
            os.makedirs(sub, mode=0o700)
        config = os.path.join(home, ".config")
        os.makedirs(os.path.join(config, "speech-dispatcher"))
        shutil.copy(os.path.join(HERE, "speechd.conf"),
                    os.path.join(config, "speech-dispatcher", "speechd.conf"))
        self.env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=config,
                        XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                        XDG_CACHE_HOME=os.path.join(home, ".cache"),
                        XDG_RUNTIME_DIR=runtime, GSETTINGS_BACKEND="memory",
                        LANG="C.UTF-8", LANGUAGE="", LC_ALL="C.UTF-8",
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", NO_AT_BRIDGE="0")
        self.env.pop("SPEECHD_ADDRESS", None)
        self.log = os.path.join(self.folder, "orca-debug.txt")
        self._entries = []
        self._partial = ""
        self._offset = 0

    def start(self, program_log):
        """The bus, the window manager, the voice and the screen reader, in that order."""
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], program_log)
        self._wait_for("the AT-SPI bus", self._bus_address)
        self._spawn(["openbox", "--sm-disable"], program_log)
        self._start_speech(program_log)
        self._spawn([os.path.join(HERE, "orca-launcher"), "--debug-file", self.log], program_log)
        self.wait_logged("its start", lambda entry: any(s in entry for s in STARTED), 60)

    def _start_speech(self, log):
        """Speech Dispatcher, once its socket is there. Started again, twice at most, should it
        end before that: the log says why it did."""
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        for _ in range(3):
            process = self._spawn(["speech-dispatcher", "--run-single", "--timeout", "0",
                                   "--communication-method", "unix_socket",
                                   "--socket-path", "default"], log)
            self._wait_for("Speech Dispatcher",
                           lambda: os.path.exists(socket) or process.poll() is not None, 60)
            if os.path.exists(socket):
                return
            print(f"Speech Dispatcher ended with status {process.returncode} before it listened",
                  flush=True)
            own_log = os.path.join(self.env["XDG_CACHE_HOME"], "speech-dispatcher", "log",
                                   "speech-dispatcher.log")
            if os.path.exists(own_log):
                with open(own_log, errors="replace") as f:
                    print(*f.read().splitlines()[-10:], sep="\n    ", flush=True)
        raise RuntimeError("Speech Dispatcher never started")

    def _bus_address(self):
        # Asked of the bus itself: asking the launcher would start another one.
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
            env=self.env, capture_output=True, text=True)
        return "boolean true" in result.stdout

    def _spawn(self, command, log, env=None):
        process = subprocess.Popen(command, env=env or self.env, stdout=log, stderr=log,
                                   start_new_session=True)
        self.processes.append(process)
        return process

    def run(self, command, log, cwd, env=None):
        """Starts a program on this desktop; it is ended with the desktop unless it ends first."""
        process = subprocess.Popen(command, env=dict(self.env, **(env or {})), cwd=cwd,
                                   stdout=log, stderr=log, start_new_session=True)
        self.processes.append(process)
        return process

    def _wait_for(self, what, found, seconds=30):
        deadline = time.monotonic() + seconds
        while not found():
            if time.monotonic() > deadline:
                raise TimeoutError(f"waited in vain for {what}")
            time.sleep(0.05)

    # What Orca wrote: each entry starts with a time stamp, and a text with line breaks goes on
    # over the lines that follow.
    def _read(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                f.seek(self._offset)
                chunk = f.read()
                self._offset = f.tell()
        except FileNotFoundError:
            return
        text = self._partial + chunk
        lines = text.split("\n")
        self._partial = lines.pop()
        for line in lines:
            if STAMP.match(line) or not self._entries:
                self._entries.append(line)
            else:
                self._entries[-1] += "\n" + line.strip()

    def entries(self):
        self._read()
        return self._entries

    def _matching(self, pattern, since):
        result = []
        for index, entry in enumerate(self.entries()[since:], since):
            match = pattern.match(entry)
            if match:
                result.append((index, match.group(1)))
        return result

    def spoken(self, since=0):
        """What Orca asked to speak from entry since on, as (entry index, text) pairs."""
        return self._matching(SPOKEN, since)

    def brailled(self, since=0):
        """What Orca put on the braille line from entry since on, as (entry index, text) pairs."""
        return self._matching(BRAILLED, since)

    def mark(self):
        """An index into the entries: what comes after it is new."""
        return len(self.entries())

    def wait_logged(self, what, found, seconds=20, since=0):
        deadline = time.monotonic() + seconds
        while True:
            for index, entry in enumerate(self.entries()[since:], since):
                if found(entry):
                    return index
            if time.monotonic() > deadline:
                raise TimeoutError(f"Orca did not log {what}")
            time.sleep(0.05)

    def wait_spoken(self, what, found, since, seconds=20):
        """Waits until a text spoken after since satisfies found; returns its (index, text)."""
        deadline = time.monotonic() + seconds
        while True:
            for index, text in self.spoken(since):
                if found(text):
                    return index, text
            if time.monotonic() > deadline:
                heard = [t for _, t in self.spoken(since)]
                raise TimeoutError(f"Orca did not speak {what}; it said {heard}")
            time.sleep(0.05)

    def settle(self, quiet=1.0, seconds=20):
        """Waits until Orca has logged nothing for quiet seconds."""
        deadline = time.monotonic() + seconds
        count = len(self.entries())
        last = time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.05)
            now = len(self.entries())
            if now != count:
                count = now
                last = time.monotonic()
            elif time.monotonic() - last >= quiet:
                return
        raise TimeoutError("Orca did not fall quiet")

    def key(self, name):
        """Presses and releases one key, as a person would, with a short hold."""
        for action in ("keydown", "keyup"):
            subprocess.run(["xdotool", action, name], env=self.env, check=True)
            time.sleep(0.05)

    def press(self, name):
        """Holds a key down, a modifier, until release."""
        subprocess.run(["xdotool", "keydown", name], env=self.env, check=True)

    def release(self, name):
        subprocess.run(["xdotool", "keyup", name], env=self.env, check=True)

    def stop(self):
        # Each runs in a process group of its own, which ends with it.
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in reversed(self.processes):
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)
