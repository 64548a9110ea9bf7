"""The tray icon as a screen reader and a user see it, through AT-SPI and xdotool: the pointer
resting on the icon shows the tip "Kestrel"; a right click opens the tray menu with exactly "Hide
Kestrel" and "Show Kestrel"; Esc closes it.

Usage: tray_menu_check.py PID ICON_WINDOW   (run with Debian's python3, which has the GObject bindings)
Exits non-zero with a message on the first failed check. Every wait ends after a few seconds.
"""
import sys

from atspi_session import PopupWatcher, application, children, fail, role, showing, wait_for, xdotool


def tips(app):
    return [c.get_name() for c in children(app) if c is not None and role(c) == "tool tip" and showing(c)]


def main():
    pid, icon = int(sys.argv[1]), sys.argv[2]
    app = wait_for("the application on the accessibility bus", lambda: application(pid))
    # Two small moves: a tip shows once the pointer rests on the icon.
    xdotool("mousemove", "--window", icon, 8, 8)
    xdotool("mousemove", "--window", icon, 9, 9)
    shown = wait_for("the icon's tip", lambda: tips(app))
    if shown != ["Kestrel"]:
        fail("the icon's tip reads %r" % shown)
    popups = PopupWatcher()
    xdotool("click", 3)
    popup, items = popups.next_popup()
    if items != ["Hide Kestrel", "Show Kestrel"]:
        fail("the tray menu holds %r" % items)
    xdotool("key", "Escape")
    wait_for("the tray menu to close", lambda: not showing(popup))
    print("tip and tray menu checked")


main()
