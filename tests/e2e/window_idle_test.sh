#!/bin/sh
# The window build under Xvfb sleeps while it waits for input: its threads wake only a few times
# a second in the command loop and in a screen's wait loop, where a loop that polled would wake
# a hundred times. Wakeups are counted (the voluntary context switches of all its threads), not
# processor time, so that a loaded machine does not change the figure.
# Usage: window_idle_test.sh LAPVAULT DATA_DIR FIXTURE_BOOK
set -u
lapvault=$(realpath "$1")
data=$(realpath "$2")
fixture=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb=
running=
failures=0
cleanup() {
  [ -n "$running" ] && kill -KILL "$running" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
  { echo "Xvfb and xdotool are needed (scripts/test installs them)"; exit 1; }
. "$here/window_session.sh"
start_xvfb
export MESA_SHADER_CACHE_DISABLE=true
# The system libraries of the window (D-Bus) keep memory to the end; not ours to report.
export ASAN_OPTIONS=detect_leaks=0

mkdir "$work/book"
cp "$data"/* "$fixture"/* "$work/book"
(cd "$work/book" && exec "$lapvault" 2>"$work/err") &
running=$!
window=$(timeout 30 xdotool search --sync --pid "$running" --name '^Lapvault$' | head -n 1)
[ -n "$window" ] || { echo "FAILED: no window"; cat "$work/err"; exit 1; }
# The calibration, then the desktop; the pointer rests where no screen reacts to it.
sleep 3
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH - 40)) $((Y + HEIGHT * 300 / 480))
sleep 1

switches() {
  total=0
  for status in /proc/"$running"/task/*/status; do
    n=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$status" 2>/dev/null)
    total=$((total + ${n:-0}))
  done
  echo "$total"
}
# wakeups_under WHAT LIMIT: over 4 s, fewer than LIMIT wakeups a second.
wakeups_under() {
  before=$(switches)
  sleep 4
  after=$(switches)
  rate=$(((after - before) / 4))
  echo "$1: $rate wakeups/s"
  check "$1 wakes fewer than $2 times a second" [ "$rate" -lt "$2" ]
}

wakeups_under "the command loop" 5
xdotool key --window "$window" t
sleep 1
wakeups_under "Select Track" 10
xdotool key --window "$window" Escape
sleep 1
xdotool key --window "$window" x
finish
check "x ends the program with exit code 0" [ "$code" = 0 ]
[ "$failures" -eq 0 ]
