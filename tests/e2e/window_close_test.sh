#!/bin/sh
# Closing the window of the Linux build under Xvfb, as a window manager's close button does:
# - Alt+X in the command loop runs nothing; without unsaved edits a close ends as x does,
#   asking nothing;
# - with a time typed in Modify Driver Times and not saved, it asks in SDL's box: Esc (Cancel)
#   goes on with the edits, Enter (Save) writes them and ends with exit code 0, the middle
#   button (Discard) ends with exit code 0 and leaves the file as it was, also in a program
#   started with the end of its children ignored;
# - SIGTERM with such edits saves them unasked and ends with exit code 0, also while the box
#   asks: the box then goes, and the program ends within seconds.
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

windows() { xwininfo -root -children | grep -c '"Lapvault"'; }

# start NAME [CHLD]: Lapvault in a book of its own with Jo Smithers; sets book, running, window,
# scale. With CHLD it starts with the end of its children ignored, as some desktops start
# programs.
start() {
  book="$work/$1"
  mkdir "$book"
  cp "$data"/* "$book"
  driver_file 5000 >"$book/JoSmit.crr"
  printf '1\r\n1\r\n' >"$book/select.mem"
  ignored=""
  [ -z "${2:-}" ] || ignored=--ignore-signal=CHLD
  (cd "$book" && exec env $ignored "$lapvault" 2>"$book.err") &
  running=$!
  window=$(timeout 30 xdotool search --sync --pid "$running" --name '^Lapvault$' | head -n 1)
  # The calibration, then the desktop; generous, since a loaded machine draws late and a key
  # pressed before the command loop is lost.
  sleep 5
  scale=$(($(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p') / 640))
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
unsaved_time
python3 "$here/close_window.py" "$window"
asking=$(asking_box)
check "with edits the close asks" [ -n "$asking" ]
if [ -n "$shot" ]; then sleep 1; /usr/bin/convert x:root "$shot" 2>/dev/null || import -window root "$shot"; fi
xdotool windowfocus --sync "$asking" key Escape
sleep 2
check "Cancel goes on" kill -0 "$running"
check "Cancel leaves the file alone" [ "$(driver_file 5000)" = "$(cat "$book/JoSmit.crr")" ]
python3 "$here/close_window.py" "$window"
asking=$(asking_box)
check "a second close asks again" [ -n "$asking" ]
xdotool windowfocus --sync "$asking" key Return
finish
check "Save ends with exit code 0 (gave $code)" [ "$code" = 0 ]
check "Save writes the typed time" [ "$(driver_file 9)" = "$(cat "$book/JoSmit.crr")" ]

start discarded CHLD
unsaved_time
python3 "$here/close_window.py" "$window"
asking=$(asking_box)
check "the close asks before a discard" [ -n "$asking" ]
# The three buttons stand centred along the bottom of the box: Discard in the middle.
eval "$(xdotool getwindowgeometry --shell "$asking")"
xdotool mousemove --window "$asking" $((WIDTH / 2)) $((HEIGHT - 26)) click 1
finish
check "Discard ends with exit code 0 (gave $code)" [ "$code" = 0 ]
check "Discard leaves the file as it was" [ "$(driver_file 5000)" = "$(cat "$book/JoSmit.crr")" ]

start stopped
unsaved_time
kill -TERM "$running"
finish
check "SIGTERM with edits ends with exit code 0 (gave $code)" [ "$code" = 0 ]
check "SIGTERM saves the typed time" [ "$(driver_file 9)" = "$(cat "$book/JoSmit.crr")" ]

start stopped-asking
unsaved_time
python3 "$here/close_window.py" "$window"
asking=$(asking_box)
check "the close asks before the stop" [ -n "$asking" ]
stopped_at=$(date +%s)
kill -TERM "$running"
finish
# A program held by the box would live on until the logout kills it, edits and all.
check "SIGTERM with the box up ends within 5 s" [ $(($(date +%s) - stopped_at)) -le 5 ]
check "SIGTERM with the box up ends with exit code 0 (gave $code)" [ "$code" = 0 ]
check "SIGTERM with the box up saves the typed time" \
  [ "$(driver_file 9)" = "$(cat "$book/JoSmit.crr")" ]
check "the box goes with the program" [ "$(windows)" = 0 ]

[ "$failures" -eq 0 ]
