"""The first file of a folder just opened, clicked with the real mouse, is the file the commands act
on: the folder is opened with a double click in the folder list, its only file is clicked once, and
Enter opens the Properties box titled with that file's name (Enter presses the box's OK).

Usage: first_file_click_check.py PID   (run with Debian's python3, which has the GObject bindings)
Exits non-zero with a message on the first failed check. Every wait ends after a few seconds.
"""
import sys
import time

from atspi_session import application, centre, children, fail, file_rows, role, selected, showing, wait_for, walk, \
    xdotool


def folder_rows(app):
    lists = [n for n in walk(app) if role(n) == "list" and n.get_name() == "The Source Folder"]
    if len(lists) != 1:
        fail("%d folder lists" % len(lists))
    return {row.get_name(): row for row in children(lists[0])}


def windows_named(app, name):
    return [c for c in children(app) if c is not None and c.get_name() == name and showing(c)]


def main():
    pid = int(sys.argv[1])
    app = wait_for("the application on the accessibility bus", lambda: application(pid))
    disk1 = wait_for("the folder disk1 in the folder list", lambda: folder_rows(app).get("disk1"))
    xdotool("mousemove", *centre(disk1))
    xdotool("click", "--repeat", 2, "--delay", 80, 1)
    wait_for("the file list of disk1", lambda: list(file_rows(app)) == ["data.cab"])
    rows = file_rows(app)
    if selected(rows["data.cab"]):
        fail("data.cab is selected before any click on it")
    time.sleep(0.6)  # a pause as a person makes: a click soon after the double click would pair with it
    xdotool("mousemove", *centre(rows["data.cab"]))
    xdotool("click", 1)
    wait_for("data.cab highlighted", lambda: selected(file_rows(app)["data.cab"]))
    xdotool("key", "Return")
    wait_for('the Properties box of data.cab', lambda: windows_named(app, "data.cab"))
    xdotool("key", "Return")
    wait_for("the Properties box to close", lambda: not windows_named(app, "data.cab"))
    print("the first file of a folder just opened is selected by a click")


main()
