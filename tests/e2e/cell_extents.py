#!/usr/bin/python3
"""Prints where the accessibility bus puts each cell of the board, as a screen reader finds it.

Usage: cell_extents.py <pid>, on the session bus of the program with that process id. One line for
each of the 64 cells, row by row: its name, its extents in desktop coordinates (x y width height),
and the name of what the board reports at the centre of those extents. Exits 1 when the program
or its board is not on the bus within 40 seconds.
"""

import sys
import time

try:
    import gi

    gi.require_version("Atspi", "2.0")
    import pyatspi
except (ImportError, ValueError) as error:
    sys.exit(f"cell_extents: {error}; install python3-pyatspi (tools/install-deps)")


def board_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return pyatspi.findDescendant(app, lambda a: a.name == "盤")
    return None


def main():
    pid = int(sys.argv[1])
    deadline = time.monotonic() + 40
    board = None
    while board is None or board.childCount != 64:
        if time.monotonic() > deadline:
            sys.exit("cell_extents: the board is not on the bus")
        time.sleep(0.1)
        board = board_of(pid)
    component = board.queryComponent()
    for i in range(64):
        cell = board.getChildAtIndex(i)
        box = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        hit = component.getAccessibleAtPoint(box.x + box.width // 2, box.y + box.height // 2,
                                             pyatspi.DESKTOP_COORDS)
        print(cell.name.split()[0], box.x, box.y, box.width, box.height,
              hit.name.split()[0] if hit is not None else "-", flush=True)


main()
