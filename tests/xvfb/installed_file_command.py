"""One file command through the running program's window, as a user gives it: a click on the file's
row, a click on the command's button, Enter in the dialog it opens (on the name it proposes, where
it has a name field), and the status line saying that the command completed.

Usage: installed_file_command.py PID NAME BUTTON DIALOG STATUS [PROPOSED]
  for example: installed_file_command.py 1234 SETUP.EX_ Expand "Expand To" "Expansion Completed" SETUP.EXE
Run with Debian's python3. Exits non-zero with a message on the first failed check; every wait ends.
"""
import sys

from atspi_session import (Atspi, application, children, click_file_and_button, fail, role, showing, wait_for,
                           walk, xdotool)


def main():
    pid, name, button_name, dialog_name, status = sys.argv[1:6]
    proposed = sys.argv[6] if len(sys.argv) > 6 else None
    app = wait_for("the application on the accessibility bus", lambda: application(int(pid)))
    click_file_and_button(app, name, button_name)

    def dialogs():
        return [c for c in children(app) if c is not None and c.get_name() == dialog_name and showing(c)]

    dialog = wait_for('the "%s" window' % dialog_name, dialogs)[0]
    if proposed is not None:
        field = [n for n in walk(dialog) if role(n) == "text"][0]
        got = wait_for("the proposed name", lambda: Atspi.Text.get_text(field, 0, -1))
        if got != proposed:
            fail('"%s" proposes %r, not %r' % (dialog_name, got, proposed))
    xdotool("key", "Return")
    wait_for('"%s" to close' % dialog_name, lambda: not dialogs())
    wait_for('"%s" in the status line' % status, lambda: any(n.get_name() == status for n in walk(app)))
    print("%s of %s done" % (button_name, name))


main()
