#!/bin/sh
# The window build under Xvfb when the display goes away (the X server ends, the session is
# logged out): on the desktop, with a time typed and not saved, and with the close prompt
# asking about such a time. The program ends within a few seconds as at the end of the session,
# with the typed time saved and exit code 0, and a second Lapvault may then open the book. A
# program that lived on would hold the book's lock for good and spin a core; one that ended at
# once would lose the time.
# Usage: window_display_lost_test.sh LAPVAULT DATA_DIR
set -u
lapvault=$(realpath "$1")
data=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool xwininfo python3; do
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

# lose_display WHAT: starts the program on a display of its own, brings it to WHAT (desktop,
# edits or prompt), ends the X server and checks how the program ends.
lose_display() {
  start_xvfb
  book="$work/book-$1"
  mkdir "$book"
  cp "$data"/* "$book"
  driver_file 5000 >"$book/JoSmit.crr"
  printf '1\r\n1\r\n' >"$book/select.mem"
  (cd "$book" && exec "$lapvault" 2>"$work/err-$1") &
  running=$!
  window=$(timeout 30 xdotool search --sync --pid "$running" --name '^Lapvault$' | head -n 1)
  check "$1: the window opens" [ -n "$window" ]
  sleep 5  # the speed measurement, then the desktop
  scale=$(($(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p') / 640))
  [ "$1" = desktop ] || unsaved_time
  if [ "$1" = prompt ]; then
    python3 "$here/close_window.py" "$window"
    check "$1: the close asks" [ -n "$(asking_box)" ]
  fi
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null
  xvfb=""
  finish
  check "$1: the program ends as at the end of the session (exit code $code)" [ "$code" = 0 ]
  expected=5000
  [ "$1" = desktop ] || expected=9
  check "$1: the driver's file holds $expected" \
    [ "$(driver_file $expected)" = "$(cat "$book/JoSmit.crr")" ]
  check "$1: standard error says why it ended" grep -q 'the display went away' "$work/err-$1"
  (cd "$book" && printf 'wait 1500\ntype x\n' >"$work/x.replay" &&
    "$(dirname "$lapvault")/lapvault-replay" "$work/x.replay" >/dev/null 2>&1)
  check "$1: another Lapvault may then open the book" [ $? -eq 0 ]
}

lose_display desktop
lose_display edits
lose_display prompt
[ "$failures" -eq 0 ]
