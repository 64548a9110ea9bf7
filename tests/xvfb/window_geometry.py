#!/usr/bin/python3
"""Reads the running Kestrel window's controls through the accessibility interface (AT-SPI) and
checks their geometry against the designed layout: each control within a screen pixel of where its
twips put it (15 twips a logical pixel, relative to the area below the menu bar) times the scale
factor, inside the window, and no two overlapping. The accessibility interface gives logical
pixels; SCALE (1 unless given) turns them into the screen's.
Prints the controls as JSON lines for the shell script; exits 1 with the reasons on a mismatch.
Usage: window_geometry.py PID [SCALE]   (run with Debian's python3, which has the GObject bindings)"""
import json
import sys

from atspi_session import children, extents, application, fail, role, showing, wait_for, walk

# name or role -> (left, top, width, height) in twips inside the client area, as laid out at the
# first showing (the split keeps the grip where it was designed: folder list 3290, file list from 3370).
DESIGNED = {
    ("combo box", None): (0, 105, 3035, 315),
    ("push button", "Compress"): (3945, 105, 360, 330),
    ("push button", "Expand"): (4425, 105, 360, 330),
    ("push button", "Delete"): (4905, 105, 360, 330),
    ("push button", "Properties"): (5310, 105, 360, 330),
    ("push button", "Help"): (5715, 105, 360, 330),
    ("push button", "What's This Help"): (6120, 105, 360, 330),
    ("push button", "Exit"): (6780, 105, 360, 330),
    ("list", "The Source Folder"): (0, 525, 3290, 2565),
    ("list", "Choose a File to Compress or Expand"): (3370, 510, 3910, 2625),
}
TWIPS_PER_PIXEL = 15


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def main():
    pid = int(sys.argv[1])
    scale = float(sys.argv[2]) if len(sys.argv) > 2 else 1.0
    app = wait_for("the application on the accessibility bus", lambda: application(pid))
    window = wait_for("the main window in the tree",
                      lambda: next((c for c in children(app) if role(c) == "filler" and c.get_name() == "Kestrel"), None))
    win = extents(window)
    client = next(c for c in children(window) if role(c) == "filler" and c.get_name() != "Kestrel")
    cx, cy = extents(client)[:2]
    found, errors = {}, []
    for node in walk(window):
        if not showing(node):
            continue
        for (kind, name), twips in DESIGNED.items():
            if role(node) == kind and (name is None or node.get_name() == name):
                found[(kind, name)] = extents(node)
    for key, twips in DESIGNED.items():
        if key not in found:
            errors.append(f"{key[0]} {key[1]!r} is not reachable")
            continue
        x, y, w, h = found[key]
        got = [x - cx, y - cy, w, h]
        if any(abs(g * scale - t / TWIPS_PER_PIXEL * scale) > 1 for g, t in zip(got, twips)):
            errors.append(f"{key[0]} {key[1]!r} at {[g * scale for g in got]} screen pixels, designed "
                          f"{[round(t / TWIPS_PER_PIXEL * scale, 2) for t in twips]}")
        # The file list is designed to end at 7280 twips, 20 past the window's 7260: one or two
        # pixels of its border are cut off by the window, as designed, and no more.
        if not (win[0] <= x and win[1] <= y and x + w <= win[0] + win[2] + 2 and y + h <= win[1] + win[3]):
            errors.append(f"{key[0]} {key[1]!r} {found[key]} is outside the window {win}")
    keys = list(found)
    for i, a in enumerate(keys):
        for b in keys[i + 1:]:
            if overlap(found[a], found[b]):
                errors.append(f"{a[1] or a[0]!r} {found[a]} overlaps {b[1] or b[0]!r} {found[b]}")
    print(json.dumps({"window": win, "client": [cx - win[0], cy - win[1]]}))
    if errors:
        fail("\n".join(errors))


main()
