"""Expand of one file through the running program's window, as a user does it: a click on the file's
row, a click on the Expand button, Enter in "Expand To" on the name it proposes, and the status line
saying "Expansion Completed".

Usage: installed_expand.py PID NAME PROPOSED   (run with Debian's python3)
Exits non-zero with a message on the first failed check. Every wait ends after a few seconds.
"""
import sys

from atspi_session import (Atspi, application, centre, expand_to_windows, fail, file_rows, role, selected,
                           wait_for, walk, xdotool)


def main():
    pid, name, proposed = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    app = wait_for("the application on the accessibility bus", lambda: application(pid))
    row = wait_for("the row " + name, lambda: file_rows(app).get(name))
    xdotool("mousemove", *centre(row))
    xdotool("click", 1)
    wait_for(name + " selected", lambda: selected(file_rows(app)[name]))
    button = [n for n in walk(app) if role(n) == "push button" and n.get_name() == "Expand"]
    if len(button) != 1:
        fail("%d Expand buttons" % len(button))
    xdotool("mousemove", *centre(button[0]))
    xdotool("click", 1)
    dialog = wait_for('the "Expand To" window', lambda: expand_to_windows(app))[0]
    field = [n for n in walk(dialog) if role(n) == "text"][0]
    got = wait_for("the proposed name", lambda: Atspi.Text.get_text(field, 0, -1))
    if got != proposed:
        fail('"Expand To" proposes %r, not %r' % (got, proposed))
    xdotool("key", "Return")
    wait_for('"Expand To" to close', lambda: not expand_to_windows(app))
    wait_for('"Expansion Completed" in the status line',
             lambda: any(n.get_name() == "Expansion Completed" for n in walk(app)))
    print("expanded " + name)


main()
