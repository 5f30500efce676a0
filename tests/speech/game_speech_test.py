#!/usr/bin/python3
"""A whole game by keys, followed by ear and on the braille line through a real screen reader.

Usage: game_speech_test.py <mokusera>, on a private session bus and X server (dbus-run-session and
tools/with-xvfb); MOKUSERA_ORCA_LOG=file keeps Orca's debug log there. Orca runs with its default
settings on a desktop of its own (desktop.py); the test presses keys as a person does and checks
what Orca asked to speak and what it put on the braille line: the options dialog and a radio
group, the cursor's cell alone at each arrow, spoken and on the braille line, the pass question
and its refusal, every move of both sides announced in the order played and flashed in braille,
the human's passes when it has no cell, where the human may play (M), the cursor's row and
column (R, C), the help page (F1), and the result with both counts. It keeps its own board to
choose the human's moves (the cell that turns the most) and to check the computer's reply, the
keys' answers and the counts that end it. Ends by the File menu's exit and fails on any report of
the sanitizers.

What was said is judged by its meaning (the cell, the move, the box's text), not by the role words
or punctuation of one Orca version: Orca 43 says "notification 白 E3、1個返しました." and "OK push
button.", Orca 48 "白 E3、1個返しました" and "OK button".
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Desktop  # noqa: E402

WAIT = 30  # seconds for anything to be spoken; generous, as other tests run beside this one
BLACK, WHITE = 1, 2
COLOUR = {BLACK: "黒", WHITE: "白"}
DIRECTIONS = [(dx, dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1) if (dx, dy) != (0, 0)]
REPLY = re.compile(r"^(黒|白) (?:([A-H][1-8])、(\d+)個返しました|パス)。黒 (\d+)個、白 (\d+)個$")
# The shapes of the game's announcements: moves and passes, the counts, and the keys' answers.
ANNOUNCED = re.compile(r"^(?:[黒白] [A-H][1-8]、\d+個返しました|[黒白] パス|[黒白]は置ける場所がありません"
                       r"|黒 \d+個、白 \d+個。|置ける場所はありません|置ける場所 \d+か所: |[1-8]行目: |[A-H]列: "
                       r"|まだ手はありません)")


# What was said, by its meaning.
def plain(text):
    """The words without Orca's spacing and closing full stop."""
    return text.strip().rstrip(".").strip()


def announced(text):
    """The announcement that text speaks, without Orca 43's role word; None for anything else."""
    words = plain(text)
    if words.startswith("notification "):
        words = words[len("notification "):]
    return words if ANNOUNCED.match(words) else None


def is_button(text, caption):
    return plain(text) in (f"{caption} push button", f"{caption} button")


failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, flush=True)


def label(x, y):
    return f"{chr(ord('A') + x - 1)}{y}"


def cell_name(board, x, y):
    return f"{label(x, y)} {COLOUR.get(board[x, y], '空き')}"


class Board(dict):
    """The game's board as the test keeps it: (x, y) to 0, BLACK or WHITE."""

    def __init__(self):
        super().__init__({(x, y): 0 for x in range(1, 9) for y in range(1, 9)})
        self[4, 4] = self[5, 5] = WHITE
        self[5, 4] = self[4, 5] = BLACK

    def turned_by(self, x, y, colour):
        if self[x, y]:
            return []
        turned = []
        for dx, dy in DIRECTIONS:
            ray = []
            cx, cy = x + dx, y + dy
            while (cx, cy) in self and self[cx, cy] == 3 - colour:
                ray.append((cx, cy))
                cx, cy = cx + dx, cy + dy
            if ray and (cx, cy) in self and self[cx, cy] == colour:
                turned += ray
        return turned

    def legal(self, colour):
        return [(x, y) for x in range(1, 9) for y in range(1, 9) if self.turned_by(x, y, colour)]

    def play(self, x, y, colour):
        turned = self.turned_by(x, y, colour)
        for cell in turned + [(x, y)]:
            self[cell] = colour
        return len(turned)

    def count(self, colour):
        return sum(1 for v in self.values() if v == colour)

    def counts(self):
        return f"黒 {self.count(BLACK)}個、白 {self.count(WHITE)}個"

    # What M, R and C should answer, worked out from this board.
    def legal_words(self, colour):
        cells = sorted(self.legal(colour), key=lambda c: (c[1], c[0]))
        if not cells:
            return "置ける場所はありません"
        return f"置ける場所 {len(cells)}か所: " + "、".join(label(x, y) for x, y in cells)

    def line_words(self, title, cells):
        values = {self[c] for c in cells}
        if len(values) == 1:
            return f"{title}: すべて{COLOUR.get(values.pop(), '空き')}"
        said = "、".join(cell_name(self, *c) for c in cells if self[c])
        empty = sum(1 for c in cells if not self[c])
        return f"{title}: {said}" + (f"、ほか {empty} つは空き" if empty else "")

    def row_words(self, y):
        return self.line_words(f"{y}行目", [(x, y) for x in range(1, 9)])

    def column_words(self, x):
        return self.line_words(f"{chr(ord('A') + x - 1)}列", [(x, y) for y in range(1, 9)])


def board_busy(pid):
    """Whether the board is busy, as its state tells on the bus: from a click or key that it takes
    until the human may move again, it takes no move. None while there is no board."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            board = pyatspi.findDescendant(app, lambda a: a.name == "盤" and a.childCount == 64)
            if board is None:
                return None
            board.clear_cache()
            return board.getState().contains(pyatspi.STATE_BUSY)
    return None


class Player:
    def __init__(self, desktop, pid, browser_log):
        self.pid = pid
        self.d = desktop
        self.board = Board()
        self.cursor = (4, 4)
        self.expected = []  # every announcement the game made, as the test worked them out
        self.heard_up_to = 0  # the entry after the last announcement checked
        self.turn_began = 0  # the entry where the last computer's answer began
        self.browser_log = browser_log
        self.pages = 0  # the help pages opened so far
        self.moves = 0  # the human's moves so far
        self.computer_passes = 0
        self.human_passes_made = 0

    def said_after(self, since, what, found, seconds=WAIT):
        return self.d.wait_spoken(what, found, since, seconds)

    def key_saying(self, key, what, found):
        """Presses key and waits until Orca says what it should; returns the entry index."""
        mark = self.d.mark()
        self.d.key(key)
        return self.said_after(mark, what, found)[0]

    def wait_busy(self, busy, what):
        """Waits until the board is busy, or is not."""
        deadline = time.monotonic() + WAIT
        while board_busy(self.pid) is not busy:
            if time.monotonic() > deadline:
                raise TimeoutError(f"waited in vain for {what}")
            time.sleep(0.05)

    def brailled_after(self, since, what, found, seconds=WAIT):
        """Waits until Orca puts a line on the braille display, after since, that found accepts."""
        deadline = time.monotonic() + seconds
        while True:
            for index, line in self.d.brailled(since):
                if found(line):
                    return index
            if time.monotonic() > deadline:
                shown = [line for _, line in self.d.brailled(since)]
                raise TimeoutError(f"Orca did not show {what} in braille; it showed {shown}")
            time.sleep(0.05)

    def next_announcement(self, what, seconds=WAIT):
        """The next announcement spoken after the last one heard: its entry index and words."""
        index, text = self.said_after(self.heard_up_to, what,
                                      lambda t: announced(t) is not None, seconds)
        return index, announced(text)

    def announcement(self, text):
        """Waits for the announcement text, the next after the last one heard; it is spoken with
        its own words and flashed on the braille line."""
        self.expected.append(text)
        index, heard = self.next_announcement(f"the announcement {text!r}")
        check(heard == text, f"announced {heard!r}, expected {text!r}")
        self.heard_up_to = index + 1
        self.brailled_after(index, f"the announcement {text!r}", lambda line: line == text)
        return heard

    def open_file_menu(self):
        # Alt first, and F once Orca has told the Alt key: Qt hands a key to the window only when
        # the screen reader has let it pass, and a menu already open would close on a late Alt.
        mark = self.d.mark()
        self.d.press("alt")
        self.said_after(mark, "the Alt key", lambda t: "alt" in t.lower())
        mark = self.d.mark()
        self.d.key("f")
        self.d.release("alt")
        self.said_after(mark, "the File menu", lambda t: plain(t) == "ゲーム開始")

    def start_game(self):
        self.open_file_menu()
        mark = self.d.mark()
        self.d.key("Return")
        self.said_after(mark, "the options dialog",
                        lambda t: "オプション" in t and "dialog" in t)
        self.said_after(mark, "its OK button", lambda t: is_button(t, "OK"))
        # A radio group: its name, the button, its state; Down and Up move within it.
        for key in ("Tab", "Tab", "Tab"):
            mark = self.d.mark()
            self.d.key(key)
        group = self.said_after(mark, "the level group",
                                lambda t: t.startswith("コンピュータ（相手）"))[0]
        self.said_after(group, "the level 1 button", lambda t: "レベル1" in t)
        self.key_saying("Down", "level 2", lambda t: "レベル2" in t)
        self.key_saying("Up", "level 1 again", lambda t: "レベル1" in t)
        for key in ("Tab", "Tab"):
            self.d.key(key)
        self.key_saying("Tab", "the OK button", lambda t: is_button(t, "OK"))
        mark = self.d.mark()
        self.d.key("Return")
        self.said_after(mark, "the board", lambda t: plain(t).startswith("盤"))
        self.wait_busy(False, "the board to take a move after the game start")
        self.heard_up_to = self.d.mark()

    def arrow(self, key, x, y):
        """An arrow that moves the cursor to (x, y): Orca says that cell and nothing else, and
        puts it on the braille line."""
        mark = self.d.mark()
        self.d.key(key)
        name = cell_name(self.board, x, y)
        self.said_after(mark, f"the cell {name}", lambda t: plain(t) == name)
        self.brailled_after(mark, f"the cell {name}", lambda line: name in line)
        self.d.settle(0.8, WAIT)
        heard = [plain(t) for _, t in self.d.spoken(mark)]
        check(heard == [name], f"{key} to {label(x, y)} said {heard}")
        self.cursor = (x, y)

    def go_to(self, x, y):
        keys = []
        cx, cy = self.cursor
        keys += ["Right"] * (x - cx) + ["Left"] * (cx - x)
        keys += ["Down"] * (y - cy) + ["Up"] * (cy - y)
        if not keys:
            return
        mark = self.d.mark()
        for key in keys:
            self.d.key(key)
        name = cell_name(self.board, x, y)
        self.said_after(mark, f"the cursor on {name}", lambda t: plain(t) == name)
        self.cursor = (x, y)

    def ask(self, key, text):
        """A key that only tells: its answer is the next announcement. It is pressed once the board
        takes a move again, as a key that comes while a move is still being judged is not
        answered."""
        self.wait_busy(False, f"the board to take the key {key}")
        self.d.key(key)
        self.announcement(text)

    def where_to_play(self):
        self.ask("m", self.board.legal_words(WHITE))

    def read_lines(self):
        x, y = self.cursor
        self.ask("r", self.board.row_words(y))
        self.ask("c", self.board.column_words(x))

    def help_page(self):
        """F1 hands the help page to the desktop's browser, the stand-in here."""
        self.d.key("F1")
        self.pages += 1
        deadline = time.monotonic() + WAIT
        while True:
            try:
                with open(self.browser_log) as f:
                    opened = f.read().split()
            except FileNotFoundError:
                opened = []
            if len(opened) >= self.pages:
                break
            if time.monotonic() > deadline:
                raise TimeoutError(f"F1 opened {len(opened)} help pages, not {self.pages}")
            time.sleep(0.05)
        check(all(page.endswith("/help/help.htm") for page in opened), f"F1 opened {opened}")

    def box(self, key, text, button, then):
        """key brings the box with text: its text and its button are spoken; then answers it."""
        mark = self.d.mark()
        self.d.key(key)
        self.said_after(mark, f"the box {text!r}", lambda t: text in t)
        self.said_after(mark, f"its {button} button", lambda t: is_button(t, button))
        told = [t for _, t in self.d.spoken(mark) if text in t]
        check(len(told) == 1, f"the box {text!r} was said {told}")
        if then:
            self.d.key(then)

    def refused_pass(self):
        """P while a cell is free to play: the question, はい, and the refusal; both boxes heard."""
        self.box("p", "パスしますか？", "はい", None)
        self.box("Return", "置ける場所があります", "OK", None)
        mark = self.d.mark()
        self.d.key("Return")
        # Back on the board: the focus returns to the cursor's cell.
        name = cell_name(self.board, *self.cursor)
        self.said_after(mark, f"the cursor's cell {name}", lambda t: plain(t) == name)

    def human_moves(self, cell=None):
        # Greedy for the first 16 moves (the cell that turns the most), then the first legal cell
        # in column order: against level 1 that gives a game with passes of both sides, so that
        # both pass boxes and both pass announcements are heard.
        self.moves += 1
        legal = self.board.legal(WHITE)
        if cell:
            x, y = cell
        elif self.moves > 16:
            x, y = legal[0]
        else:
            x, y = max(legal, key=lambda c: len(self.board.turned_by(*c, WHITE)))
        self.go_to(x, y)
        turned = len(self.board.turned_by(x, y, WHITE))
        text = f"白 {label(x, y)}、{turned}個返しました"
        # The last answer is told before the game has judged whether it ended the game: a key
        # that came meanwhile would be dropped.
        self.wait_busy(False, "the board to take the move")
        self.d.key("space")
        self.announcement(text)
        self.board.play(x, y, WHITE)

    def human_passes(self):
        self.human_passes_made += 1
        self.announcement("白は置ける場所がありません。P でパスします")
        self.where_to_play()
        self.wait_busy(False, "the board to take the pass")
        self.box("p", "パスしますか？", "はい", "Return")
        self.announcement("白 パス")

    def computer_answers(self):
        """The reply: its move and both counts, checked against the test's own board."""
        self.turn_began = self.heard_up_to
        if not self.board.legal(BLACK):
            self.computer_passes += 1
            self.said_after(self.heard_up_to, "the computer's pass message",
                            lambda t: "黒は置く場所がないのでパスします" in t)
            self.said_after(self.heard_up_to, "its OK button", lambda t: is_button(t, "OK"))
            told = [t for _, t in self.d.spoken(self.heard_up_to) if "置く場所がない" in t]
            check(len(told) == 1, f"the computer's pass was said {told}")
            self.d.key("Return")
        _, text = self.next_announcement("the computer's reply")
        reply = REPLY.match(text)
        check(reply is not None and reply.group(1) == "黒", f"the reply {text!r}")
        if reply is None:
            raise AssertionError(f"no reply in {text!r}")
        if reply.group(2):
            x, y = ord(reply.group(2)[0]) - ord("A") + 1, int(reply.group(2)[1])
            check((x, y) in self.board.legal(BLACK), f"the reply {text!r} is not legal")
            turned = self.board.play(x, y, BLACK)
            check(int(reply.group(3)) == turned, f"the reply {text!r} turned {turned}")
        else:
            check(not self.board.legal(BLACK), f"black passed in {text!r} with a move")
        check(text.endswith(self.board.counts()), f"the reply {text!r}, counts {self.board.counts()}")
        self.announcement(text)

    def over(self):
        return not self.board.legal(WHITE) and not self.board.legal(BLACK)

    def play(self):
        turn = 0
        while not self.over():
            turn += 1
            if self.board.legal(WHITE):
                # Where to play, every turn; the lines now and then.
                self.where_to_play()
                if turn % 4 == 0:
                    self.read_lines()
                self.human_moves()
                if self.over():
                    break
            else:
                self.human_passes()
            # With no cell for the human now, its announcement comes next (human_passes).
            self.computer_answers()

    def result(self):
        mine, theirs = self.board.count(WHITE), self.board.count(BLACK)
        # Orca 48 may read the result box before the last reply's announcement.
        _, text = self.said_after(self.turn_began, "the result",
                                  lambda t: "あなた : " in t, 60)
        check(f"あなた : {mine}" in text and f"相手 : {theirs}" in text,
              f"the result {text!r}, counts {mine} and {theirs}")
        mark = self.d.mark()
        self.d.key("Return")
        name = cell_name(self.board, *self.cursor)
        self.said_after(mark, "the board after the result", lambda t: plain(t) == name)


def main():
    desktop = Desktop()
    folder = tempfile.mkdtemp(prefix="mokusera-speech-program-")
    program_path = os.path.join(folder, "mokusera")
    shutil.copy(sys.argv[1], program_path)
    # The program's help page goes to this stand-in for the browser, which notes what it got.
    browser = os.path.join(folder, "browser")
    os.makedirs(browser)
    browser_log = os.path.join(folder, "pages.txt")
    with open(os.path.join(browser, "xdg-open"), "w") as f:
        f.write(f"#!/bin/sh\nprintf '%s\\n' \"$1\" >> '{browser_log}'\n")
    os.chmod(os.path.join(browser, "xdg-open"), 0o755)
    log = open(os.path.join(desktop.folder, "programs.txt"), "w+")
    program_log = open(os.path.join(folder, "stderr.txt"), "w+")
    player = None
    try:
        desktop.start(log)
        program = desktop.run([program_path], program_log, folder,
                              {"PATH": browser + os.pathsep + os.environ["PATH"]})
        desktop.wait_spoken("the window", lambda t: plain(t) == "モクセラ frame", 0, 60)
        player = Player(desktop, program.pid, browser_log)
        # F1 from the main window, before any game.
        player.help_page()
        player.start_game()

        # The first arrow shows the cursor on D4 and moves it: one cell each, in every direction.
        player.arrow("Right", 5, 4)
        player.arrow("Up", 5, 3)
        player.arrow("Down", 5, 4)
        player.arrow("Up", 5, 3)
        player.arrow("Left", 4, 3)
        player.arrow("Right", 5, 3)
        player.arrow("Home", 1, 3)
        player.arrow("End", 8, 3)
        player.arrow("Home", 1, 3)
        player.go_to(5, 3)
        player.refused_pass()
        # The keys that tell: where to play, the row (empty) and the column of the cursor, E3.
        player.where_to_play()
        player.read_lines()
        # F1 on the board, in a game.
        player.help_page()

        # E3 turns E4; at level 1 black answers D3. No table, no row: only the two moves. The
        # board is busy from the key until the reply is told, and that adds no word.
        mark = desktop.mark()
        player.human_moves((5, 3))
        player.wait_busy(True, "the board busy with the move")
        player.computer_answers()
        player.wait_busy(False, "the board to take the next move")
        # Quiet for a second: nothing more is said about the move or the busy state.
        desktop.settle(1.0, WAIT)
        # Beside the key's name, Orca 43's role word and the cursor's cell with its new stone
        # (Orca 48 reads the focused cell again when its name changes), nothing but the two moves.
        heard = [plain(t) for _, t in desktop.spoken(mark)
                 if plain(t) not in ("space", "notification", "E3 白")]
        check([announced(t) for t in heard] == ["白 E3、1個返しました",
                                                "黒 D3、1個返しました。黒 3個、白 3個"],
              f"a move said {heard}")

        player.play()
        player.result()
        check(player.computer_passes and player.human_passes_made,
              f"the game had {player.human_passes_made} passes of the human and "
              f"{player.computer_passes} of the computer")

        every = [announced(t) for _, t in desktop.spoken() if announced(t)]
        check(every == player.expected,
              f"announcements heard {len(every)}, made {len(player.expected)}: "
              f"{[t for t in every if t not in player.expected]}")
        shown = [line for _, line in desktop.brailled() if ANNOUNCED.match(line)]
        check(shown == player.expected,
              f"announcements shown in braille {len(shown)}, made {len(player.expected)}: "
              f"{[t for t in player.expected if t not in shown]}")
        spoken = [t for _, t in desktop.spoken()]
        check(not any("table" in t or "grayed" in t for t in spoken),
              "Orca read the board as a table")

        # Exit through the File menu. The key that chooses 終了 comes up only once the program
        # has ended: the accessibility bridge holds every key event until the screen reader has
        # seen it, and Qt never frees one still held when the program ends, which the leak check
        # would report.
        player.open_file_menu()
        player.key_saying("Up", "the exit command", lambda t: plain(t) == "終了")
        desktop.settle(0.5, WAIT)
        subprocess.run(["xdotool", "keydown", "Return"], env=desktop.env, check=True)
        try:
            status = program.wait(timeout=20)
        except Exception:
            program.kill()
            status = program.wait()
        subprocess.run(["xdotool", "keyup", "Return"], env=desktop.env, check=True)
        check(status == 0, f"the program ended with status {status}")
    except Exception as error:  # every failure ends the test
        failures.append(f"{type(error).__name__}: {error}")
        print("FAIL:", failures[-1], flush=True)
    finally:
        desktop.stop()
        # Where a developer wants to read the whole of what Orca did.
        if os.environ.get("MOKUSERA_ORCA_LOG"):
            shutil.copy(desktop.log, os.environ["MOKUSERA_ORCA_LOG"])
        program_log.seek(0)
        errors = program_log.read()
        for report in ("AddressSanitizer", "LeakSanitizer", "runtime error:"):
            check(report not in errors, f"a sanitizer report:\n{errors}")
        if failures:
            print("What Orca said:", flush=True)
            for _, text in desktop.spoken():
                print("   ", repr(text))
            print("The program's last words:", *errors.splitlines()[-20:], sep="\n    ")
            log.seek(0)
            print("The desktop's last words:", *log.read().splitlines()[-20:], sep="\n    ")
        desktop.remove()
        shutil.rmtree(folder, ignore_errors=True)
    if failures:
        sys.exit(f"game_speech_test: {len(failures)} failure(s)")
    print(f"game_speech_test: passed, {len(player.expected)} announcements heard and shown")


if __name__ == "__main__":
    main()
