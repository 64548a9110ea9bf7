"""Selects a file in the running program's file list as a user does: a click on its row, through
AT-SPI to find the row and xdotool to click it. Usage: select_file_row.py PID NAME
Run with Debian's python3. Exits non-zero with a message when the row cannot be selected."""
import sys

from atspi_session import application, centre, file_rows, selected, wait_for, xdotool


def main():
    pid, name = int(sys.argv[1]), sys.argv[2]
    app = wait_for("the application on the accessibility bus", lambda: application(pid))
    row = wait_for("the row " + name, lambda: file_rows(app).get(name))
    xdotool("mousemove", *centre(row))
    xdotool("click", 1)
    wait_for(name + " selected", lambda: selected(file_rows(app)[name]))


main()
