#!/bin/sh
# Closing the window of the Linux build under Xvfb, as a window manager's close button does:
# - Alt+X in the command loop runs nothing; without unsaved edits a close ends as x does,
#   asking nothing;
# - with a time typed in Modify Driver Times and not saved, it asks in SDL's box: Esc (Cancel)
#   goes on with the edits, Enter (Save) writes them and ends with exit code 0, the middle
#   button (Discard) ends with exit code 0 and leaves the file as it was;
# - SIGTERM with such edits saves them unasked and ends with exit code 0.
# Usage: window_close_test.sh LAPVAULT DATA_DIR [SHOT]   (SHOT: a PNG of the box, to look at)
set -u
lapvault=$(realpath "$1")
data=$(realpath "$2")
shot="${3:-}"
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
start_xvfb
export MESA_SHADER_CACHE_DISABLE=true
# The system libraries of the window (D-Bus) keep memory to the end; not ours to report.
export ASAN_OPTIONS=detect_leaks=0

# The file of Jo Smithers with the Practice time of circuit 1 ($1 ms) and no other.
driver_file() {
  printf 'Jo\r\nSmithers\r\nTeam A\r\n'
  printf '%8d%8d%8d\r\n' "$1" 0 0
  for _ in $(seq 15); do printf '%8d%8d%8d\r\n' 0 0 0; done
}

windows() { xwininfo -root -children | grep -c '"Lapvault"'; }

# start NAME: Lapvault in a book of its own with Jo Smithers; sets book, running, window, scale.
start() {
  book="$work/$1"
  mkdir "$book"
  cp "$data"/* "$book"
  driver_file 5000 >"$book/JoSmit.crr"
  printf '1\r\n1\r\n' >"$book/select.mem"
  (cd "$book" && exec "$lapvault" 2>"$book.err") &
  running=$!
  window=$(timeout 30 xdotool search --sync --pid "$running" --name '^Lapvault$' | head -n 1)
  # The calibration, then the desktop; generous, since a loaded machine draws late and a key
  # pressed before the command loop is lost.
  sleep 5
  scale=$(($(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p') / 640))
}

# A time typed into Practice of circuit 1 and left unsaved.
edit() {
  xdotool key --window "$window" m
  sleep 2
  xdotool mousemove --window "$window" $((300 * scale)) $((70 * scale)) click 1
  sleep 1
  xdotool type --window "$window" 9
  sleep 0.5
  xdotool key --window "$window" Return
  sleep 1.5
}

# The box that asks, once it shows (up to 10 s); empty when none does. SDL's box has a name
# and no class.
box() {
  for _ in $(seq 100); do
    found=$(xwininfo -root -children | grep '"Lapvault": ()' | awk '{print $1}' | head -n 1)
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.1
  done
}

start plain
# Alt with a letter is a key of two codes, which is no command: Alt+X does not quit.
xdotool key --window "$window" alt+x
sleep 1
check "Alt+X runs nothing" kill -0 "$running"
python3 "$here/close_window.py" "$window"
finish
check "without edits a close ends with exit code 0 (gave $code)" [ "$code" = 0 ]
check "without edits nothing is asked" [ ! -s "$book.err" ]

start asked
edit
python3 "$here/close_window.py" "$window"
asking=$(box)
check "with edits the close asks" [ -n "$asking" ]
if [ -n "$shot" ]; then sleep 1; /usr/bin/convert x:root "$shot" 2>/dev/null || import -window root "$shot"; fi
xdotool windowfocus --sync "$asking" key Escape
sleep 2
check "Cancel goes on" kill -0 "$running"
check "Cancel leaves the file alone" [ "$(driver_file 5000)" = "$(cat "$book/JoSmit.crr")" ]
python3 "$here/close_window.py" "$window"
asking=$(box)
check "a second close asks again" [ -n "$asking" ]
xdotool windowfocus --sync "$asking" key Return
finish
check "Save ends with exit code 0 (gave $code)" [ "$code" = 0 ]
check "Save writes the typed time" [ "$(driver_file 9)" = "$(cat "$book/JoSmit.crr")" ]

start discarded
edit
python3 "$here/close_window.py" "$window"
asking=$(box)
check "the close asks before a discard" [ -n "$asking" ]
# The three buttons stand centred along the bottom of the box: Discard in the middle.
eval "$(xdotool getwindowgeometry --shell "$asking")"
xdotool mousemove --window "$asking" $((WIDTH / 2)) $((HEIGHT - 26)) click 1
finish
check "Discard ends with exit code 0 (gave $code)" [ "$code" = 0 ]
check "Discard leaves the file as it was" [ "$(driver_file 5000)" = "$(cat "$book/JoSmit.crr")" ]

start stopped
edit
kill -TERM "$running"
finish
check "SIGTERM with edits ends with exit code 0 (gave $code)" [ "$code" = 0 ]
check "SIGTERM saves the typed time" [ "$(driver_file 9)" = "$(cat "$book/JoSmit.crr")" ]

[ "$failures" -eq 0 ]
