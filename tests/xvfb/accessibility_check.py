"""The running main window as a screen reader and a user see it, through AT-SPI and xdotool.

Checks that every button and menu item is reachable in the application's accessibility tree and
named, that the menu bar holds exactly File, View and Help with their access keys and shortcuts,
that the file pop-up menu is in no menu bar; then drives the window with the real mouse and keys:
a right click on the file list opens the pop-up without moving the selection, Alt+V opens the View
menu, the Expand button opens "Expand To" for the selected file, whose controls are all named, and
Esc cancels it, and the Exit button pressed through its accessible action ends the program.

Usage: accessibility_check.py PID   (run with Debian's python3, which has the GObject bindings)
Exits non-zero with a message on the first failed check. Every wait ends after a few seconds.
"""
import sys

from atspi_session import (Atspi, PopupWatcher, actions, application, centre, children, expand_to_windows, fail,
                           file_rows, role, selected, showing, wait_for, walk, xdotool)

FILE_MENU = [("Compress", "Alt+p"), ("Expand", "Alt+E"), ("Delete", "Alt+D"), ("Rename", "Alt+m"),
             ("Properties", "Alt+r"), ("Exit", "Alt+x")]
VIEW_MENU = [("Refresh Files", "Alt+R"), ("Hide Kestrel", "Alt+H"), ("Show Kestrel", "Alt+S"),
             ("Remove From System Tray", "Alt+v"), ("Add To System Tray", "Alt+d")]
HELP_MENU = [("Contents", "F1"), ("Search For Help On...", "Alt+S"), ("What's This", "Shift+F1"),
             ("About Kestrel", "Alt+A")]
BUTTONS = ["Compress", "Expand", "Delete", "Properties", "Help", "What's This Help", "Exit"]
POPUP = ["Compress", "Expand", "Delete", "Rename", "Properties"]


def check_tree(app):
    nodes = list(walk(app))
    bars = [n for n in nodes if role(n) == "menu bar"]
    if len(bars) != 1:
        fail("%d menu bars" % len(bars))
    tops = children(bars[0])
    names = [t.get_name() for t in tops]
    if names != ["File", "View", "Help"]:
        fail("the menu bar holds %r, not File, View and Help" % names)
    for top, key in zip(tops, ["Alt+F", "Alt+V", "Alt+H"]):
        if key not in [k for _, k in actions(top)]:
            fail("menu %s has no access key %s: %r" % (top.get_name(), key, actions(top)))
    for top, expected in zip(tops, [FILE_MENU, VIEW_MENU, HELP_MENU]):
        items = [n for n in walk(top) if role(n) == "menu item" and n is not top]
        got = [(n.get_name(), [k for _, k in actions(n)]) for n in items]
        if [name for name, _ in got] != [name for name, _ in expected]:
            fail("menu %s holds %r" % (top.get_name(), [name for name, _ in got]))
        for (name, keys), (_, key) in zip(got, expected):
            if key not in keys:
                fail("menu item %s has keys %r, not %s" % (name, keys, key))
    # A combo box's drop-down list is its own part: the combo box carries the name.
    unnamed = [role(n) for n in nodes if role(n) in ("push button", "menu item", "menu", "list", "combo box")
               and not n.get_name() and role(n.get_parent()) != "combo box"]
    if unnamed:
        fail("controls without a name: %r" % unnamed)
    buttons = [n for n in nodes if role(n) == "push button"]
    if [b.get_name() for b in buttons] != BUTTONS:
        fail("the buttons are %r" % [b.get_name() for b in buttons])
    for b in buttons:
        if "Press" not in [a for a, _ in actions(b)]:
            fail("button %s cannot be pressed: %r" % (b.get_name(), actions(b)))
    # The pop-up menus are in no bar: each file command is listed once (the File menu's).
    if [n.get_name() for n in nodes if role(n) == "menu item"].count("Rename") != 1:
        fail("a second Rename item: the file pop-up menu is part of the tree")
    return buttons


def check_popup_keeps_the_selection(app, popups):
    rows = file_rows(app)
    for name in ("readme.txt", "SETUP.EX_"):
        if name not in rows:
            fail("no row %s in the file list: %r" % (name, list(rows)))
    xdotool("mousemove", *centre(rows["SETUP.EX_"]))
    xdotool("click", 1)
    wait_for("SETUP.EX_ selected", lambda: selected(file_rows(app)["SETUP.EX_"]))
    xdotool("mousemove", *centre(rows["readme.txt"]))
    xdotool("click", 3)
    popup, items = popups.next_popup()
    if items != POPUP:
        fail("the pop-up menu holds %r" % items)
    rows = file_rows(app)
    if not selected(rows["SETUP.EX_"]) or selected(rows["readme.txt"]):
        fail("the right click moved the selection")
    xdotool("key", "Escape")
    wait_for("the pop-up menu to close", lambda: not showing(popup))


def check_view_menu_opens_by_its_access_key(app):
    view = [n for n in walk(app) if role(n) == "menu item" and n.get_name() == "View"][0]
    xdotool("key", "alt+v")
    wait_for("the View menu", lambda: any(showing(c) for c in children(view)))
    xdotool("key", "Escape")
    xdotool("key", "Escape")
    wait_for("the View menu to close", lambda: not any(showing(c) for c in children(view)))


def check_expand_button_opens_expand_to(app, buttons):
    """SETUP.EX_ is selected: the Expand button opens "Expand To" with SETUP.EXE proposed; Esc
    presses its Cancel button."""
    xdotool("mousemove", *centre(buttons[BUTTONS.index("Expand")]))
    xdotool("click", 1)
    dialog = wait_for('the "Expand To" window', lambda: expand_to_windows(app))[0]
    fields = [n for n in walk(dialog) if role(n) == "text"]
    if len(fields) != 1:
        fail('"Expand To" has %d text fields' % len(fields))
    # Every control of the dialog is named: the labelled ones by their labels.
    unnamed = [role(n) for n in walk(dialog) if role(n) in ("push button", "list", "combo box", "text")
               and not n.get_name() and role(n.get_parent()) != "combo box"]
    if unnamed:
        fail('"Expand To" has controls without a name: %r' % unnamed)
    name = wait_for("the proposed name", lambda: Atspi.Text.get_text(fields[0], 0, -1))
    if name != "SETUP.EXE":
        fail('"Expand To" proposes %r' % name)
    xdotool("key", "Escape")
    wait_for('"Expand To" to close', lambda: not expand_to_windows(app))


def main():
    pid = int(sys.argv[1])
    app = wait_for("the application on the accessibility bus", lambda: application(pid))
    wait_for("the menu bar in the tree", lambda: any(role(n) == "menu bar" for n in walk(app)))
    buttons = check_tree(app)
    popups = PopupWatcher()
    check_popup_keeps_the_selection(app, popups)
    check_view_menu_opens_by_its_access_key(app)
    check_expand_button_opens_expand_to(app, buttons)
    exit_button = buttons[BUTTONS.index("Exit")]
    action = exit_button.get_action_iface()
    action.do_action([a for a, _ in actions(exit_button)].index("Press"))
    print("tree and commands checked")


main()
