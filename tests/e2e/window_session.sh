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
  # A display started before this one left its number here; the new one's comes only once it
  # has opened, and the old number must not be read meanwhile.
  rm -f "$work/display"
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

# The SDL window's tests (Jo Smithers in the book, the window in $window at $scale); the Wine
# test has forms of its own of the last two:

# driver_file MS: the file of Jo Smithers with the Practice time of circuit 1 (MS ms) and no
# other.
driver_file() {
  printf 'Jo\r\nSmithers\r\nTeam A\r\n'
  printf '%8d%8d%8d\r\n' "$1" 0 0
  for _ in $(seq 15); do printf '%8d%8d%8d\r\n' 0 0 0; done
}

# unsaved_time: 9 typed into Practice of circuit 1 in Modify Driver Times, and left unsaved.
unsaved_time() {
  xdotool key --window "$window" m
  sleep 2
  xdotool mousemove --window "$window" $((300 * scale)) $((70 * scale)) click 1
  sleep 1
  xdotool type --window "$window" 9
  sleep 0.5
  xdotool key --window "$window" Return
  sleep 1.5
}

# asking_box: the box that asks about unsaved edits, once it shows (up to 10 s); empty when none
# does. SDL's box has a name and no class.
asking_box() {
  for _ in $(seq 100); do
    found=$(xwininfo -root -children | grep '"Lapvault": ()' | awk '{print $1}' | head -n 1)
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.1
  done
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
