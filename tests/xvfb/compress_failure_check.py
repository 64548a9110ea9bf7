"""A Compress whose compressor then fails in the background, as a user meets it in the running
program: the command through its window (installed_file_command.py), then, with the status line
saying "Compression Completed" for the launch, a box of the program that says the compression
failed and names the file and the reason.

Usage: compress_failure_check.py PID NAME REASON
Run with Debian's python3. Exits non-zero with a message on the first failed check; every wait ends.
"""
import subprocess
import sys

from atspi_session import application, children, showing, wait_for, walk, fail


def main():
    pid, name, reason = sys.argv[1:4]
    here = sys.path[0]
    command = [sys.executable, "-W", "ignore::DeprecationWarning", here + "/installed_file_command.py", pid, name,
               "Compress", "Compress To", "Compression Completed"]
    if subprocess.run(command, timeout=60).returncode != 0:
        fail("the Compress command through the window failed")
    app = wait_for("the application", lambda: application(int(pid)))

    def failure_boxes():
        found = []
        for window in children(app):
            if window is None or window.get_name() != "Kestrel" or not showing(window):
                continue
            texts = " ".join(n.get_name() or "" for n in walk(window))
            if "Compression failed after it was started." in texts:
                found.append(texts)
        return found

    texts = wait_for("the box of the failed compression", failure_boxes)[0]
    for part in ("/" + name + "'", reason):
        if part not in texts:
            fail("the box does not say %r: %r" % (part, texts))
    print("the box says: " + texts)


main()
