"""What the Xvfb tests' AT-SPI scripts share: the tree of a running application, read as a screen
reader reads it, waits that always end, and the real mouse and keys through xdotool.

Run with Debian's python3, which has the GObject bindings of the accessibility library.
"""
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402,F401

TIMEOUT = 15.0


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe):
    """Polls probe every 20 ms, taking in the bus's events between polls, until it returns something
    true; fails after TIMEOUT seconds."""
    deadline = time.monotonic() + TIMEOUT
    context = GLib.MainContext.default()
    while True:
        while context.iteration(False):
            pass
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            fail("timed out waiting for " + what)
        time.sleep(0.02)


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def walk(node):
    yield node
    for child in children(node):
        if child is not None:
            yield from walk(child)


def role(node):
    return node.get_role_name()


def actions(node):
    action = node.get_action_iface()
    if action is None:
        return []
    return [(action.get_action_name(i), action.get_key_binding(i)) for i in range(action.get_n_actions())]


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def application(pid):
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def extents(node):
    """(x, y, width, height) on the screen."""
    box = node.get_component_iface().get_extents(Atspi.CoordType.SCREEN)
    return box.x, box.y, box.width, box.height


def centre(node):
    x, y, w, h = extents(node)
    return x + w // 2, y + h // 2


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True, timeout=TIMEOUT)


# The main window's file list and the Expand To dialog.
def file_rows(app):
    lists = [n for n in walk(app) if role(n) == "list" and n.get_name() == "Choose a File to Compress or Expand"]
    if len(lists) != 1:
        fail("%d file lists" % len(lists))
    return {row.get_name(): row for row in children(lists[0])}


def selected(row):
    return row.get_state_set().contains(Atspi.StateType.SELECTED)


def click(node):
    xdotool("mousemove", *centre(node))
    xdotool("click", 1)


# What a user does to run a command on a file: a click on its row, then on the command's button.
def click_file_and_button(app, name, button_name):
    row = wait_for("the row " + name, lambda: file_rows(app).get(name))
    click(row)
    wait_for(name + " selected", lambda: selected(file_rows(app)[name]))
    button = [n for n in walk(app) if role(n) == "push button" and n.get_name() == button_name]
    if len(button) != 1:
        fail("%d %s buttons" % (len(button), button_name))
    click(button[0])


def expand_to_windows(app):
    return [c for c in children(app) if c is not None and c.get_name() == "Expand To" and showing(c)]


class PopupWatcher:
    """The pop-up menus the application opens: a pop-up is a window of its own that is no child in
    the tree; a screen reader learns of it from its "showing" event, and so does this."""

    def __init__(self):
        self.shown = []
        self.listener = Atspi.EventListener.new(self.on_showing)
        self.listener.register("object:state-changed:showing")

    def on_showing(self, event):
        if event.detail1 == 1 and role(event.source) == "popup menu":
            self.shown.append(event.source)

    def next_popup(self):
        popup = wait_for("a pop-up menu", lambda: self.shown and self.shown.pop(0))
        return popup, [c.get_name() for c in children(popup) if role(c) == "menu item"]
