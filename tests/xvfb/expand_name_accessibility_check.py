"""The "Expand as:" box of the running program's Expand To dialog, set as a screen reader or an
on-screen keyboard sets it: through its accessible editable text, never by keys.

SETUP.EX_ is selected and the toolbar's Expand button clicked with the mouse; in "Expand To" the name
box is emptied through AT-SPI and Save clicked, which must give the box "Please Enter A Filename"
(answered through its OK button's action, the dialog staying open); then the name CHOSEN.BIN is set
through AT-SPI and Save pressed through its action, and the dialog closes. The calling script
checks that the file was written under that name. Exit is then pressed through its action.

Usage: expand_name_accessibility_check.py PID   (run with Debian's python3)
Exits non-zero with a message on the first failed check. Every wait ends after a few seconds.
"""
import sys

from atspi_session import (Atspi, GLib, actions, application, centre, children, expand_to_windows, fail, file_rows, role,
                           selected, showing, wait_for, walk, xdotool)


def click(node):
    """The real mouse: for a button that opens a modal window, whose accessible action would answer
    only once that window has closed."""
    xdotool("mousemove", *centre(node))
    xdotool("click", 1)


def press(node):
    names = [a for a, _ in actions(node)]
    if "Press" not in names:
        fail("%s cannot be pressed: %r" % (node.get_name(), names))
    node.get_action_iface().do_action(names.index("Press"))


def button(window, name):
    found = [n for n in walk(window) if role(n) == "push button" and n.get_name().replace("&", "") == name]
    if len(found) != 1:
        fail("%d buttons %s in %s" % (len(found), name, window.get_name()))
    return found[0]


def set_text(field, text):
    if not Atspi.EditableText.set_text_contents(field, text):
        fail("the name box refused the text %r" % text)
    wait_for("the name box to read %r" % text, lambda: Atspi.Text.get_text(field, 0, -1) == text)


def box_saying(app, prompt):
    """The program's shown top-level window holding a label with the prompt. A window that goes
    while it is read is no such window."""
    for window in children(app):
        try:
            if window is not None and showing(window) and any(
                    role(n) == "label" and n.get_name() == prompt for n in walk(window)):
                return window
        except GLib.Error:
            continue
    return None


def main():
    pid = int(sys.argv[1])
    app = wait_for("the application on the accessibility bus", lambda: application(pid))
    row = wait_for("SETUP.EX_ in the file list", lambda: file_rows(app).get("SETUP.EX_"))
    xdotool("mousemove", *centre(row))
    xdotool("click", 1)
    wait_for("SETUP.EX_ selected", lambda: selected(file_rows(app)["SETUP.EX_"]))
    expand = [n for n in walk(app) if role(n) == "push button" and n.get_name() == "Expand"]
    if len(expand) != 1:
        fail("%d Expand buttons" % len(expand))
    click(expand[0])
    dialog = wait_for('the "Expand To" window', lambda: expand_to_windows(app))[0]
    fields = [n for n in walk(dialog) if role(n) == "text"]
    if len(fields) != 1:
        fail('"Expand To" has %d text fields' % len(fields))
    name = fields[0]
    wait_for("the proposed name", lambda: Atspi.Text.get_text(name, 0, -1) == "SETUP.EXE")

    set_text(name, "")
    click(button(dialog, "Save"))
    box = wait_for('the box "Please Enter A Filename"', lambda: box_saying(app, "Please Enter A Filename"))
    press(button(box, "OK"))
    wait_for("the box to close", lambda: not box_saying(app, "Please Enter A Filename"))
    if not expand_to_windows(app):
        fail('"Expand To" closed on an empty name')

    set_text(name, "CHOSEN.BIN")
    press(button(dialog, "Save"))
    wait_for('"Expand To" to close', lambda: not expand_to_windows(app))
    exit_button = [n for n in walk(app) if role(n) == "push button" and n.get_name() == "Exit"][0]
    press(exit_button)
    print("the name set through the accessibility interface was used")


main()
