#!/usr/bin/python3
"""The board read through the accessibility bus, as a screen reader reads it.

Usage: board_bus_test.py <mokusera>, on a private session bus and X server (dbus-run-session and
tools/with-xvfb). The program runs from a folder of its own with its accessibility always on; the
client here listens on the bus with a main loop, so it caches what it reads as a screen reader
does. It starts a game with the pointer on the places the bus gives for the menu and the dialog,
plays white's move E3 on the cell's place, and then checks the events and names it got: each move
is announced in its own words (from Qt 6.8 an announcement event, before it a notification shown
with the words in its one label), and the names of the cells that changed are fresh; a key on the board then puts the focus
on the cursor cell. Ends by the File menu's exit and fails on any report of the sanitizers.

The menus take the pointer, not keys: with listeners on the bus, Qt first hands every key to the
registry and then posts it again, and a menu opened by Alt+F closes on the Alt key posted after
it.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
    import pyatspi
    from Xlib import X, XK, display
    from Xlib.ext import xtest
except (ImportError, ValueError) as error:
    sys.exit(f"board_bus_test: {error}; install python3-pyatspi and python3-xlib (tools/install-deps)")

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, flush=True)


class Client:
    """Steps through a script inside the AT-SPI main loop, so events arrive between steps."""

    def __init__(self):
        self.announced = []  # (role, name) of each object shown with the notification role
        self.renamed = []  # names of the cells whose name-change event came
        self.focused = []  # (role, name) of each object that took the focus
        self.program = None  # the program started after the listeners are in place
        for kind in ("object:state-changed:showing", "object:property-change:accessible-name",
                     "object:announcement", "focus:"):
            pyatspi.Registry.registerEventListener(self.on_event, kind)
        self.x = display.Display()

    def on_event(self, event):
        source = event.source
        if event.type.startswith("focus"):
            self.focused.append((source.getRole(), source.name))
        elif event.type.startswith("object:announcement"):
            # Qt 6.8 and later: the words come with the event.
            self.announced.append(str(event.any_data))
        elif event.type.startswith("object:state-changed:showing"):
            # Qt 6.4: a notification is shown with its words in its one label.
            if event.detail1 and source.getRole() == pyatspi.ROLE_NOTIFICATION:
                words = source.getChildAtIndex(0) if source.childCount == 1 else None
                self.announced.append(words.name if words else None)
        elif source.getRole() == pyatspi.ROLE_LIST_ITEM:
            self.renamed.append(source.name)

    def run(self, script, timeout):
        steps = script()
        deadline = time.monotonic() + timeout

        def step():
            try:
                if time.monotonic() > deadline:
                    raise TimeoutError("the script ran out of time")
                next(steps)
                return True
            except StopIteration:
                pass
            except Exception as error:  # every failure ends the loop and the test
                failures.append(f"{type(error).__name__}: {error}")
                print("FAIL:", failures[-1], flush=True)
            Atspi.event_quit()
            return False

        GLib.timeout_add(20, step)
        Atspi.event_main()

    # Each wait ends as soon as what it waits for is there. The limit is long for a machine
    # whose few cores run several suites at once, where the program may not run for seconds.
    PATIENCE = 60

    def until(self, find, seconds):
        """Yields to the loop until find() gives something or the time is up; returns it."""
        deadline = time.monotonic() + seconds
        while True:
            found = find()
            if found or time.monotonic() > deadline:
                return found
            yield

    def wait_for(self, what, find, seconds=PATIENCE):
        """As until(), but the time running out fails the test."""
        found = yield from self.until(find, seconds)
        if not found:
            raise TimeoutError(f"waited in vain for {what}")
        return found

    def pause(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            yield

    def click(self, accessible):
        box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        xtest.fake_input(self.x, X.MotionNotify, x=box.x + box.width // 2, y=box.y + box.height // 2)
        self.x.sync()
        time.sleep(0.05)
        xtest.fake_input(self.x, X.ButtonPress, 1)
        self.x.sync()
        time.sleep(0.02)
        xtest.fake_input(self.x, X.ButtonRelease, 1)
        self.x.sync()

    def click_when_shown(self, what, find):
        """Clicks on the object find() gives once it shows with a place on the screen, and a
        moment later, as the window system may put it there after the program shows it."""

        def on_screen():
            found = find()
            if found is None or not showing(found):
                return None
            box = found.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return found if box.width > 0 else None

        found = yield from self.wait_for(f"{what} on the screen", on_screen)
        yield from self.pause(0.3)
        self.click(found)

    def key(self, keysym):
        code = self.x.keysym_to_keycode(XK.string_to_keysym(keysym))
        xtest.fake_input(self.x, X.KeyPress, code)
        self.x.sync()
        time.sleep(0.02)
        xtest.fake_input(self.x, X.KeyRelease, code)
        self.x.sync()

    def application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == self.program.pid:
                return app
        return None


def showing(accessible):
    """Whether the object shows now; False once it is gone from the bus."""
    try:
        accessible.clearCache()
        return accessible.getState().contains(pyatspi.STATE_SHOWING)
    except GLib.Error:
        return False


def is_busy(accessible):
    """The busy state as the program has it now: no event tells of its changes."""
    accessible.clearCache()
    return accessible.getState().contains(pyatspi.STATE_BUSY)


def named(root, name, role=None):
    """The descendant of root with that name and role (a pyatspi role: Qt 6.4 and Qt 6.8 give
    the same roles different names, "push button" and "button")."""
    return pyatspi.findDescendant(
        root, lambda a: a.name == name and (role is None or a.getRole() == role))


def main():
    folder = tempfile.mkdtemp(prefix="mokusera-a11y-")
    shutil.copy(sys.argv[1], os.path.join(folder, "mokusera"))
    log = open(os.path.join(folder, "stderr.txt"), "w+")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    # The listeners are registered first: Qt asks the registry which events are listened to
    # and only then follows new registrations, so one that comes in between would be missed,
    # and with it every event of that kind.
    client = Client()
    program = subprocess.Popen([os.path.join(folder, "mokusera")], cwd=folder, env=env,
                               stderr=log)
    client.program = program

    def script():
        app = yield from client.wait_for("the program on the bus", client.application, 30)
        board = yield from client.wait_for("the board", lambda: named(app, "盤", pyatspi.ROLE_PANEL))
        table = board.queryTable()
        check((table.nRows, table.nColumns, board.childCount) == (8, 8, 64),
              f"the board is {table.nRows}×{table.nColumns} with {board.childCount} children")
        check(table.getAccessibleAt(3, 3).name == "D4 空き", "before a game D4 is empty")
        check(is_busy(board), "before a game the board is busy: it takes no move")

        yield from client.click_when_shown("the File menu", lambda: named(app, "ファイル(F)"))
        yield from client.click_when_shown("its game start", lambda: named(app, "ゲーム開始"))
        dialog = yield from client.wait_for(
            "the options dialog", lambda: next((w for w in app if w.name == "オプション"), None))
        # The program may have the dialog shown a moment before it is on the screen, where a
        # click lands: while the dialog stays, click again.
        ok = named(dialog, "OK", pyatspi.ROLE_PUSH_BUTTON)
        deadline = time.monotonic() + client.PATIENCE
        while showing(dialog):
            if time.monotonic() > deadline:
                raise TimeoutError("the options dialog stayed after clicks on OK")
            yield from client.click_when_shown("the OK button", lambda: ok)
            yield from client.until(lambda: not showing(dialog), 5)
        # The four cells' name changes come one by one: wait for all of them.
        start = ((3, 3), (3, 4), (4, 3), (4, 4))
        yield from client.wait_for(
            "the starting position's names",
            lambda: [table.getAccessibleAt(r, c).name for r, c in start] ==
            ["D4 白", "E4 黒", "D5 黒", "E5 白"])

        # White E3 turns E4; black at level 1 answers D3, turning D4. The set-up's pause takes no
        # clicks: the board is busy until it ends.
        yield from client.wait_for("the board to take a move", lambda: not is_busy(board))
        client.click(table.getAccessibleAt(2, 4))
        # The busy state comes with the click and goes once the reply has been drawn and told.
        yield from client.wait_for("the board busy with the move", lambda: is_busy(board))
        yield from client.wait_for("two announcements", lambda: len(client.announced) >= 2)
        yield from client.wait_for("the board to take the next move", lambda: not is_busy(board))
        # Time for an announcement too many to arrive: that nothing more comes cannot be waited for.
        yield from client.pause(0.5)
        check(client.announced == ["白 E3、1個返しました", "黒 D3、1個返しました。黒 3個、白 3個"],
              f"the announcements: {client.announced}")
        check(board.description == "", "the board's description carries no move")
        changed = ("E3 白", "E4 白", "D3 黒", "D4 黒")
        yield from client.wait_for(
            f"name-change events for {changed}", lambda: all(c in client.renamed for c in changed))
        names = [table.getAccessibleAt(r, c).name
                 for r, c in ((2, 4), (3, 4), (2, 3), (3, 3), (0, 0))]
        check(names == ["E3 白", "E4 白", "D3 黒", "D4 黒", "A1 空き"],
              f"the names after the move: {names}")

        # The first key on the board shows the cursor on D4 and moves it to E4: the focus follows.
        client.focused.clear()
        client.key("Right")
        yield from client.wait_for("the focus on a cell",
                                   lambda: (pyatspi.ROLE_LIST_ITEM, "E4 白") in client.focused)
        check(client.focused[-1] == (pyatspi.ROLE_LIST_ITEM, "E4 白"),
              f"the last focus went to the cursor cell: {client.focused}")

        yield from client.click_when_shown("the File menu", lambda: named(app, "ファイル(F)"))
        yield from client.click_when_shown("its exit", lambda: named(app, "終了"))

    client.run(script, 480)
    try:
        status = program.wait(timeout=10)
    except subprocess.TimeoutExpired:
        program.kill()
        status = program.wait()
        failures.append("the program did not end at the exit command")
    check(status == 0, f"the program ended with status {status}")
    log.seek(0)
    errors = log.read()
    for report in ("AddressSanitizer", "LeakSanitizer", "runtime error:"):
        check(report not in errors, f"a sanitizer report:\n{errors}")
    shutil.rmtree(folder, ignore_errors=True)
    if failures:
        sys.exit(f"board_bus_test: {len(failures)} failure(s)")
    print("board_bus_test: passed")


if __name__ == "__main__":
    main()
