"""Opens one of the program's windows as a user does and leaves it open: a click on a file's row and
on a toolbar button (a Save In dialog), or the Help menu's About item through its keys.

Usage: open_window.py PID NAME BUTTON DIALOG     (for example: open_window.py 1234 SETUP.EX_ Compress "Compress To")
       open_window.py PID --menu MENU ITEM        (for example: open_window.py 1234 --menu Help "About Kestrel")
Run with Debian's python3. Exits non-zero with a message when a step fails; every wait ends.
"""
import sys

from atspi_session import application, children, click, click_file_and_button, role, showing, wait_for, walk


def main():
    pid, name, button_name, dialog_name = sys.argv[1:5]
    app = wait_for("the application on the accessibility bus", lambda: application(int(pid)))
    if name == "--menu":
        bar = wait_for("the menu bar", lambda: [n for n in walk(app) if role(n) == "menu bar"])[0]
        top = wait_for("the " + button_name + " menu", lambda: [t for t in children(bar) if t.get_name() == button_name])[0]
        click(top)
        item = wait_for("the item " + dialog_name,
                        lambda: [n for n in walk(top) if role(n) == "menu item" and n.get_name() == dialog_name
                                 and showing(n)])[0]
        click(item)
        return
    click_file_and_button(app, name, button_name)
    wait_for('the "%s" window' % dialog_name,
             lambda: [c for c in children(app) if c is not None and c.get_name() == dialog_name and showing(c)])


main()
