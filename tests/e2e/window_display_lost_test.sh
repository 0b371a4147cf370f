#!/bin/sh
# The window build under Xvfb when the display goes away (the X server ends, the session is
# logged out), on the desktop and with the close prompt showing: the program ends within a few
# seconds, and a second Lapvault may then open the book. A program that lived on would hold the
# book's lock for good and spin a core.
# Usage: window_display_lost_test.sh LAPVAULT DATA_DIR
set -u
lapvault=$(realpath "$1")
data=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
xvfb=""
running=""
cleanup() {
  [ -n "$running" ] && kill -KILL "$running" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
# shellcheck source=tests/e2e/window_session.sh
. "$here/window_session.sh"
export MESA_SHADER_CACHE_DISABLE=true
# The system libraries of the window (D-Bus) keep memory to the end; not ours to report.
export ASAN_OPTIONS=detect_leaks=0

# lose_display WHAT: starts the program on a display of its own, brings it to WHAT (desktop or
# prompt), ends the X server and checks that the program ends.
lose_display() {
  start_xvfb
  book="$work/book-$1"
  mkdir "$book"
  cp "$data"/* "$book"
  printf 'Jo\r\nSmithers\r\nTeam A\r\n' >"$book/JoSmit.crr"
  (cd "$book" && exec "$lapvault" 2>"$work/err-$1") &
  running=$!
  window=$(timeout 30 xdotool search --sync --pid "$running" --name '^Lapvault$' | head -n 1)
  check "$1: the window opens" [ -n "$window" ]
  sleep 2  # the speed measurement
  if [ "$1" = prompt ]; then
    # A time typed and not saved, then the window closed: the box asks about the edits.
    xdotool key --window "$window" m
    sleep 1
    xdotool mousemove --window "$window" 800 220 click 1
    sleep 0.5
    xdotool key --window "$window" 9 Return
    sleep 2
    python3 "$here/close_window.py" "$window"
    sleep 1
  fi
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null
  xvfb=""
  finish
  check "$1: the program ends when the display goes (exit code $code)" [ "$code" != none ]
  (cd "$book" && printf 'wait 1500\ntype x\n' >"$work/x.replay" &&
    "$(dirname "$lapvault")/lapvault-replay" "$work/x.replay" >/dev/null 2>&1)
  check "$1: another Lapvault may then open the book" [ $? -eq 0 ]
}

lose_display desktop
lose_display prompt
[ "$failures" -eq 0 ]
