#!/usr/bin/env python3
"""Drops files onto the X window WINDOW at the screen point X, Y, as a file manager does: the
XDND protocol, from a window of its own that holds the files as a text/uri-list. Without a
desktop on Xvfb nothing else drags files; Wine turns such a drop into WM_DROPFILES.
Usage: drop_files.py WINDOW X Y PATH..."""
import ctypes
import sys
import time
import urllib.parse

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XCreateSimpleWindow.restype = ctypes.c_ulong
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 4 + [
    ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                           ctypes.c_void_p]
x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                ctypes.c_int, ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

CLIENT_MESSAGE, SELECTION_REQUEST, SELECTION_NOTIFY = 33, 30, 31


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class SelectionRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("owner", ctypes.c_ulong),
                ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class SelectionNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", ctypes.c_ulong),
                ("selection", ctypes.c_ulong), ("target", ctypes.c_ulong),
                ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", ClientMessage), ("request", SelectionRequest),
                ("notify", SelectionNotify), ("pad", ctypes.c_long * 24)]


display = x11.XOpenDisplay(None)
if not display:
    sys.exit("drop_files.py: no display")
target, x, y = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
uris = "".join("file://" + urllib.parse.quote(path) + "\r\n" for path in sys.argv[4:]).encode()


def atom(name):
    return x11.XInternAtom(display, name.encode(), 0)


source = x11.XCreateSimpleWindow(display, x11.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
uri_list = atom("text/uri-list")
x11.XSetSelectionOwner(display, atom("XdndSelection"), source, 0)


def send(name, *data):
    event = Event()
    event.client.type = CLIENT_MESSAGE
    event.client.display = display
    event.client.window = target
    event.client.message_type = atom(name)
    event.client.format = 32
    for i, value in enumerate(data):
        event.client.data[i] = value
    x11.XSendEvent(display, target, 0, 0, ctypes.byref(event))
    x11.XFlush(display)


def answer(request):
    """Hands the files over as the drop target asks for them."""
    x11.XChangeProperty(display, request.requestor, request.property, uri_list, 8, 0, uris,
                        len(uris))
    event = Event()
    event.notify.type = SELECTION_NOTIFY
    event.notify.display = display
    event.notify.requestor = request.requestor
    event.notify.selection = request.selection
    event.notify.target = request.target
    event.notify.property = request.property
    event.notify.time = request.time
    x11.XSendEvent(display, request.requestor, 0, 0, ctypes.byref(event))
    x11.XFlush(display)


def wait_for(name, seconds):
    """Serves the target until the XDND message NAME comes; false when it does not in time."""
    wanted = atom(name)
    end = time.monotonic() + seconds
    event = Event()
    while time.monotonic() < end:
        while x11.XPending(display):
            x11.XNextEvent(display, ctypes.byref(event))
            if event.type == SELECTION_REQUEST:
                answer(event.request)
            elif event.type == CLIENT_MESSAGE and event.client.message_type == wanted:
                return True
        time.sleep(0.02)
    return False


send("XdndEnter", source, 5 << 24, uri_list, 0, 0)
send("XdndPosition", source, 0, (x << 16) | y, 0, atom("XdndActionCopy"))
if not wait_for("XdndStatus", 10):
    sys.exit("drop_files.py: the window did not answer the drag")
send("XdndDrop", source, 0, 0)
finished = wait_for("XdndFinished", 10)
x11.XCloseDisplay(display)
sys.exit(0 if finished else "drop_files.py: the drop was not finished")
