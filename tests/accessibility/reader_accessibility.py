#!/usr/bin/env python3
"""The reader as a screen reader meets it, through the real AT-SPI bus.

Starts an X server of its own (Xvfb, display chosen with -displayfd) and the real reader on a
small fixture book, inside a D-Bus session of its own (dbus-run-session, which also starts the
accessibility bus), finds the reader through Atspi and checks that:

- the page's whole text is read through the Text interface, a line below the window's edge
  included, and the title is its first line and a bold run of its own;
- the page's choices are buttons named by their labels;
- pressing a choice through its accessible action changes the page, the new page's text is
  read, and the bridge announced the new text (object:text-changed:insert on the page).

Every wait polls with a deadline. The reader and the X server are ended in every path.
Exit 0: passed; 1: failed; 77: skipped, because python3-gi with Atspi, Xvfb or
dbus-run-session is not installed.

Usage: reader_accessibility.py READER BOOK_FOLDER
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
SESSION_MARK = "VELMORA_ACCESSIBILITY_SESSION"
DEADLINE_SECONDS = 60.0
POLL_SECONDS = 0.1

STORY_TITLE = "The lock at night"
OFF_SCREEN_LINE = "The forty-first lamp is the one nobody lights."
CHOICE = "Open the gate"
NEXT_PAGE = "Next page"
GATE_TEXT = "The open gate\nThe gate swings open and the water runs through."


def skip(reason):
    print(f"SKIP: {reason}")
    sys.exit(SKIP)


def load_atspi():
    try:
        import gi

        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, GLib
    except (ImportError, ValueError) as error:
        skip(f"python3-gi with Atspi is not available ({error})")
    return Atspi, GLib


class Failure(Exception):
    pass


def wait_for(what, probe, pump=None, deadline=DEADLINE_SECONDS):
    """Calls probe until it returns something true; fails after the deadline."""
    end = time.monotonic() + deadline
    while True:
        if pump is not None:
            pump()
        try:
            found = probe()
        except Exception:  # an object went away between two calls: ask again
            found = None
        if found:
            return found
        if time.monotonic() > end:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(POLL_SECONDS)


def start_xvfb():
    """An X server on a free display of its own; returns (process, display)."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=(write_end,),
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    os.close(write_end)
    number = b""
    end = time.monotonic() + DEADLINE_SECONDS
    os.set_blocking(read_end, False)
    while not number.endswith(b"\n"):
        try:
            chunk = os.read(read_end, 16)
        except BlockingIOError:
            chunk = None
        if chunk == b"" or xvfb.poll() is not None:
            break
        if chunk:
            number += chunk
        elif time.monotonic() > end:
            break
        else:
            time.sleep(POLL_SECONDS)
    os.close(read_end)
    if not number.strip():
        stop(xvfb)
        raise Failure("Xvfb did not report a display")
    return xvfb, ":" + number.decode().strip()


def stop(process):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Reader:
    """What the test asks of the reader's accessible tree."""

    def __init__(self, atspi, glib):
        self.Atspi = atspi
        self.context = glib.MainContext.default()
        self.app = None
        self.inserted = []  # texts the page announced as inserted
        self.listener = atspi.EventListener.new(self._heard)
        self.listener.register("object:text-changed:insert")

    def _heard(self, event):
        try:
            if event.source.get_name() == "Page":
                self.inserted.append(event.any_data)
        except Exception:
            pass

    def pump(self):
        while self.context.iteration(False):
            pass

    def find_application(self):
        desktop = self.Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == "velmora-reader":
                self.app = app
                return app
        return None

    def descendants(self):
        """Every object under the application, breadth first."""
        self.app.clear_cache()
        queue = [self.app]
        while queue:
            accessible = queue.pop(0)
            yield accessible
            for i in range(accessible.get_child_count()):
                child = accessible.get_child_at_index(i)
                if child is not None:
                    queue.append(child)

    def page(self):
        for accessible in self.descendants():
            if (
                accessible.get_role() == self.Atspi.Role.DOCUMENT_FRAME
                and accessible.get_name() == "Page"
            ):
                return accessible
        return None

    def page_text(self):
        page = self.page()
        if page is None:
            return None
        return self.Atspi.Text.get_text(page, 0, -1)

    def button(self, name):
        for accessible in self.descendants():
            if (
                accessible.get_role() == self.Atspi.Role.PUSH_BUTTON
                and accessible.get_name() == name
                and accessible.get_state_set().contains(self.Atspi.StateType.SHOWING)
                and accessible.get_state_set().contains(self.Atspi.StateType.ENABLED)
            ):
                return accessible
        return None

    def press(self, button):
        if self.Atspi.Action.get_n_actions(button) < 1:
            raise Failure(f"the button {button.get_name()!r} has no action")
        if not self.Atspi.Action.do_action(button, 0):
            raise Failure(f"the button {button.get_name()!r} refused its action")


def check(condition, message):
    if not condition:
        raise Failure(message)


def run_checks(reader_program, book_folder):
    Atspi, GLib = load_atspi()
    xvfb = None
    reader_process = None
    progress = tempfile.TemporaryDirectory(prefix="velmora-accessibility-")
    try:
        xvfb, display = start_xvfb()
        environment = dict(os.environ)
        environment.update(
            {
                "DISPLAY": display,
                "QT_QPA_PLATFORM": "xcb",
                "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                "QT_ACCESSIBILITY": "1",
                "XDG_STATE_HOME": progress.name,
                "XDG_RUNTIME_DIR": progress.name,
            }
        )
        reader_process = subprocess.Popen(
            [reader_program, "--book", book_folder, "--dir", progress.name],
            env=environment,
        )
        reader = Reader(Atspi, GLib)
        wait_for("the reader on the accessibility bus", reader.find_application, reader.pump)

        # The opening pages move on by themselves; the credits page ends at Next.
        next_page = wait_for("the Next page button", lambda: reader.button(NEXT_PAGE), reader.pump)
        reader.press(next_page)
        text = wait_for(
            "the story's first page",
            lambda: (reader.page_text() or "").startswith(STORY_TITLE + "\n") and reader.page_text(),
            reader.pump,
        )

        check(
            text.endswith(OFF_SCREEN_LINE),
            f"the page's text does not end with its last line: {text[-120:]!r}",
        )
        shown = reader.page().get_description()
        check(
            OFF_SCREEN_LINE not in shown,
            "the last line should be below the window's edge (the test's premise)",
        )
        check(
            "\nThe keeper's lantern hangs over the water and the gates are shut. Somewhere"
            " below, the river talks to itself in the dark.\n" in text,
            "a paragraph is broken where the screen wraps it, or not at all",
        )
        check(f"\n{CHOICE}\n" in text, "the choice's label is not in the page's text")
        attributes, start, end = Atspi.Text.get_attribute_run(reader.page(), 0, False)
        check(
            attributes.get("weight") == "bold" and (start, end) == (0, len(STORY_TITLE)),
            f"the title is not a bold run of its own: {attributes} from {start} to {end}",
        )

        choice = wait_for(f"a button named {CHOICE!r}", lambda: reader.button(CHOICE), reader.pump)
        reader.inserted.clear()
        reader.press(choice)
        wait_for("the gate's page", lambda: reader.page_text() == GATE_TEXT, reader.pump)
        wait_for(
            "the new page's text announced",
            lambda: GATE_TEXT in reader.inserted,
            reader.pump,
            deadline=10.0,
        )
        print("PASS: the page is read whole, its choice is named and pressing it turns the page")
        return 0
    except Failure as failure:
        print(f"FAIL: {failure}")
        return 1
    finally:
        stop(reader_process)
        stop(xvfb)
        progress.cleanup()


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    if shutil.which("Xvfb") is None:
        skip("Xvfb is not installed")
    load_atspi()
    if os.environ.get(SESSION_MARK) != "1":
        # A D-Bus session of its own, so that the accessibility bus is the test's alone.
        runner = shutil.which("dbus-run-session")
        if runner is None:
            skip("dbus-run-session is not installed")
        environment = dict(os.environ, **{SESSION_MARK: "1"})
        return subprocess.call(
            [runner, "--", sys.executable, os.path.abspath(__file__)] + sys.argv[1:],
            env=environment,
        )
    return run_checks(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))


if __name__ == "__main__":
    sys.exit(main())
