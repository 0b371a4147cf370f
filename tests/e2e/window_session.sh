# shellcheck shell=sh disable=SC2034,SC2154  # work is the test's; xvfb and code are for it
# The pieces the window and Wine tests work with, sourced by
# them: the ok/FAILED lines, a private Xvfb display, and the wait for the program's end. The
# test sets work (its scratch folder), failures=0, running (the program's process or "") and
# its own cleanup.

check() {  # check WHAT CONDITION...
  what="$1"; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# start_xvfb: a private Xvfb display of 1400x1050; sets xvfb and DISPLAY. Without -noreset Xvfb
# starts over each time its last client leaves, and on a loaded machine the next program to
# connect in that moment finds no display.
start_xvfb() {
  Xvfb -displayfd 3 -noreset -screen 0 1400x1050x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "FAILED: Xvfb did not start"; exit 1; }
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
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

# viewer_of NAME: the X window of the PDF viewer showing the file NAME, once it shows (up to
# 30 s); empty when none does.
viewer_of() {
  for _ in $(seq 300); do
    found=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -n 1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
}

# close_viewer WINDOW: ends the viewer that the program started, by its process.
close_viewer() {
  viewer_pid=$(xdotool getwindowpid "$1" 2>/dev/null)
  [ -n "$viewer_pid" ] && kill "$viewer_pid" 2>/dev/null
}
