#!/usr/bin/env python3
"""Reads pixels back from the X server for bench/run, through libX11 (no other module).

  xprobe.py pixel X Y
      prints the colour of the screen at root position (X, Y) as RRGGBB.
  xprobe.py first-frame X Y RRGGBB COMMAND...
      starts COMMAND, reads (X, Y) about every millisecond until it shows RRGGBB and prints
      the milliseconds from the start to then; then ends COMMAND with SIGTERM.
  xprobe.py key-latency X Y KEY
      types KEY (an X key name, through the XTEST extension, as a keyboard would), reads (X, Y)
      about every 0.2 ms until its colour changes and prints the milliseconds from the key's
      press to then.
  xprobe.py changes X Y SECONDS
      reads (X, Y) about every 0.2 ms for SECONDS and prints how many times a second its
      colour changed (a blinking caret changes twice a blink).

The display is the one in DISPLAY. What a window shows is only known once the X server has
it, so a pixel read back is the honest sign that a frame has been presented.
"""
import ctypes
import ctypes.util
import subprocess
import sys
import time

x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
ALL_PLANES = 0xFFFFFFFF
Z_PIXMAP = 2


class Screen:
    def __init__(self):
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            sys.exit("xprobe: cannot open the display")
        self.root = x11.XDefaultRootWindow(self.display)

    def pixel(self, x, y):
        image = x11.XGetImage(self.display, self.root, x, y, 1, 1, ALL_PLANES, Z_PIXMAP)
        # The 1 x 1 images are not freed (XDestroyImage is a macro): a probe lives seconds.
        return x11.XGetPixel(image, 0, 0) & 0xFFFFFF


def first_frame(screen, x, y, colour, command):
    start = time.monotonic()
    program = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while screen.pixel(x, y) != colour:
            if program.poll() is not None:
                sys.exit("xprobe: the program ended before its first frame")
            if time.monotonic() - start > 20:
                sys.exit("xprobe: no frame within 20 s")
            time.sleep(0.0005)
        print("%.0f" % ((time.monotonic() - start) * 1000))
    finally:
        program.terminate()
        program.wait()


def key_latency(screen, x, y, key):
    code = x11.XKeysymToKeycode(screen.display, x11.XStringToKeysym(key.encode()))
    if code == 0:
        sys.exit("xprobe: no key " + key)
    before = screen.pixel(x, y)
    start = time.monotonic()
    xtst.XTestFakeKeyEvent(screen.display, code, 1, 0)
    x11.XFlush(screen.display)
    try:
        while screen.pixel(x, y) == before:
            if time.monotonic() - start > 5:
                sys.exit("xprobe: the key changed nothing within 5 s")
            time.sleep(0.0002)
        print("%.1f" % ((time.monotonic() - start) * 1000))
    finally:
        xtst.XTestFakeKeyEvent(screen.display, code, 0, 0)
        x11.XFlush(screen.display)


def changes(screen, x, y, seconds):
    count = 0
    last = screen.pixel(x, y)
    start = time.monotonic()
    while time.monotonic() - start < seconds:
        now = screen.pixel(x, y)
        if now != last:
            count += 1
            last = now
        time.sleep(0.0002)
    print("%.1f" % (count / seconds))


def main():
    screen = Screen()
    if len(sys.argv) == 4 and sys.argv[1] == "pixel":
        print("%06x" % screen.pixel(int(sys.argv[2]), int(sys.argv[3])))
    elif len(sys.argv) > 5 and sys.argv[1] == "first-frame":
        first_frame(screen, int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4], 16), sys.argv[5:])
    elif len(sys.argv) == 5 and sys.argv[1] == "key-latency":
        key_latency(screen, int(sys.argv[2]), int(sys.argv[3]), sys.argv[4])
    elif len(sys.argv) == 5 and sys.argv[1] == "changes":
        changes(screen, int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]))
    else:
        sys.exit(__doc__)


main()
