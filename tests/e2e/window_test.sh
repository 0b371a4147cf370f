#!/bin/sh
# The window build on a private Xvfb display, on a machine without a sound card:
# - a start, the start-up notice with its two beeps and an x print nothing at all;
# - the message box of a fatal end ("Runtime error 2: Circuits.dat: file not found") ends the
#   program with that end's exit code on SIGTERM, on SIGINT and when the box is closed, and no
#   box stays on the screen.
# Skipped (77) where Xvfb or xdotool is not installed.
# Usage: window_test.sh LAPVAULT DATA_DIR
set -u
program="$1"
data="$2"
for tool in Xvfb xdotool xwininfo; do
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
check() {  # check WHAT CONDITION...
  what="$1"; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

Xvfb -displayfd 3 -screen 0 1400x1050x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAILED: Xvfb did not start"; exit 1; }
DISPLAY=":$(cat "$work/display")"
export DISPLAY
# The system's sound and message libraries keep a little memory to the end; that is theirs.
printf 'leak:libdbus-1.so\nleak:libX11.so\n' > "$work/leaks"

# start BOOK: Lapvault in BOOK as a user starts it from a terminal, without a runtime directory
# and without naming a driver; its standard error goes to BOOK.err.
start() {
  (cd "$1" && exec env -u XDG_RUNTIME_DIR -u SDL_AUDIODRIVER -u SDL_VIDEODRIVER \
    MESA_SHADER_CACHE_DISABLE=true LSAN_OPTIONS="suppressions=$work/leaks:print_suppressions=0" \
    "$program" 2>"$1.err") &
  running=$!
}

# finish: waits up to 20 s for the program to end and sets code to its exit code (or "none").
finish() {
  code=none
  for _ in $(seq 200); do
    if ! kill -0 "$running" 2>/dev/null; then
      wait "$running"
      code=$?
      break
    fi
    sleep 0.1
  done
  if [ "$code" = none ]; then
    kill -KILL "$running" 2>/dev/null
    wait "$running"
  fi
  running=""
}

windows() { xwininfo -root -children | grep -c '"Lapvault"'; }

wait_for_windows() {  # wait_for_windows N: until N windows named Lapvault show (up to 30 s)
  for _ in $(seq 300); do [ "$(windows)" -ge "$1" ] && return 0; sleep 0.1; done
  return 1
}

# A quiet start: the notice beeps, which asks for a sound device that is not there.
mkdir "$work/quiet"
cp "$data"/* "$work/quiet"
start "$work/quiet"
check "the window opens" wait_for_windows 1
sleep 2.5  # the speed measurement, then the start-up notice and its beeps
window=$(xdotool search --name '^Lapvault$' | head -n 1)
xdotool windowfocus --sync "$window" key Return
sleep 0.5
xdotool key x
finish
check "x ends the program with exit code 0 (gave $code)" [ "$code" = 0 ]
check "nothing is printed on a machine without sound" [ ! -s "$work/quiet.err" ]
cat "$work/quiet.err"

# The fatal box, ended three ways.
for way in TERM INT close; do
  book="$work/fatal-$way"
  mkdir "$book"
  cp "$data"/* "$book"
  rm "$book/Circuits.dat"
  start "$book"
  check "$way: the box shows over the window" wait_for_windows 2
  check "$way: standard error has the message" \
    grep -qx 'Runtime error 2: Circuits.dat: file not found' "$book.err"
  if [ "$way" = close ]; then
    box=$(xwininfo -root -children | grep '"Lapvault": ()' | awk '{print $1}' | head -n 1)
    xdotool windowfocus --sync "$box" key Return
  else
    kill -"$way" "$running"
  fi
  finish
  check "$way: the box ends the program with the fatal exit code 2 (gave $code)" [ "$code" = 2 ]
  for _ in $(seq 50); do [ "$(windows)" -eq 0 ] && break; sleep 0.1; done
  check "$way: no box stays on the screen" [ "$(windows)" -eq 0 ]
done

[ "$failures" -eq 0 ]
