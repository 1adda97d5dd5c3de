"""Acceptance test of the window's end: the process ends within a second of
the window manager's close request, whatever searches run. It starts the
program in a private Xvfb display as acceptance.py does, and sends the close
request itself, as a window manager would (WM_DELETE_WINDOW).

Usage: closing.py PROGRAM
"""

import ctypes
import ctypes.util
import os
import subprocess
import sys
import time

import harness
from acceptance import Program
from harness import Failure, wait_for, walk

CLIENT_MESSAGE = 33


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def send_close_request(window):
    """Asks the window to close, as a window manager's close button does."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(os.environ["DISPLAY"].encode())
    if not display:
        raise Failure("cannot open the X display")
    event = _Event()
    event.xclient.type = CLIENT_MESSAGE
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", False)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", False)
    event.xclient.data[1] = 0  # CurrentTime
    x11.XSendEvent(display, window, False, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def close_during_search(session):
    """Searches far beyond what parts make, then a long one, and the window
    closed while it runs: the process ends within a second."""
    program = Program(session)
    page = program.page("Series / Parallel")
    target = program.control("Target", {"text"}, page)
    find_button = program.control("Find", {"push button"}, page)
    # Four parts (the last choice of Parts, next after the target) of E192
    # (the last series, two on).
    program.enter(target, "1e20")
    session.key("Tab", "End", "Tab", "Tab", "End")
    for far in ("1e20", "1e19"):
        program.enter(target, far)
        program.press(find_button)
    # Four parts of E192 at a target no network meets exactly: the longest
    # search the group makes.
    program.enter(target, "3.14159")
    program.press(find_button)
    wait_for("the search under way", lambda: any(
        (node.name or "").startswith("Searching…") for node in walk(page)))
    windows = session.windows_of(program.process.pid)
    if not windows:
        raise Failure("the program shows no window")
    start = time.monotonic()
    for window in windows:
        send_close_request(int(window))
    try:
        program.process.wait(10)
    except subprocess.TimeoutExpired:
        raise Failure("the process lives on 10 s after its window closed")
    took = time.monotonic() - start
    if took > 1.0:
        raise Failure(f"the process ended {took:.2f} s after its window closed")
    print(f"the process ended {took * 1000:.0f} ms after the close request")


def main():
    if len(sys.argv) != 2:
        sys.exit(f"usage: {sys.argv[0]} PROGRAM")
    with harness.Session(sys.argv[1]) as session:
        try:
            close_during_search(session)
        except Failure as failure:
            print(f"FAILED: {failure}", file=sys.stderr)
            sys.exit(1)
    print("passed")


if __name__ == "__main__":
    main()
