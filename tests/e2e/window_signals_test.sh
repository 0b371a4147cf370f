#!/bin/sh
# The window build under Xvfb: SIGHUP (the terminal closing), SIGTERM and SIGINT each end it as
# x does, with the selection made in the window saved and exit code 0.
# Usage: window_signals_test.sh LAPVAULT DATA_DIR
set -u
lapvault=$(realpath "$1")
data=$(realpath "$2")
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
  { echo "Xvfb and xdotool are needed (scripts/test installs them)"; exit 1; }

# Xvfb picks a free display and names it on the descriptor. Without -noreset it starts over
# each time its last client leaves, and on a loaded machine the next program to connect in
# that moment finds no display.
Xvfb -displayfd 3 -noreset -screen 0 1400x1050x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAILED: Xvfb did not start"; exit 1; }
DISPLAY=:$(cat "$work/display")
export DISPLAY MESA_SHADER_CACHE_DISABLE=true
# The system libraries of the window (D-Bus) keep memory to the end; not ours to report.
export ASAN_OPTIONS=detect_leaks=0

failed=0
for signal in HUP TERM INT; do
  book="$work/book-$signal"
  mkdir "$book"
  cp "$data"/* "$book"
  printf 'Jo\r\nSmithers\r\nTeam A\r\n' >"$book/JoSmit.crr"
  printf '1\r\n1\r\n' >"$book/select.mem"
  (cd "$book" && exec "$lapvault" 2>"$work/err-$signal") &
  pid=$!
  window=$(timeout 30 xdotool search --sync --pid "$pid" --name '^Lapvault$' | head -n 1)
  [ -n "$window" ] || { echo "FAILED ($signal): no window"; kill -9 "$pid"; failed=1; continue; }
  # The calibration, then the desktop; generous, since a loaded test machine draws late and a
  # key pressed before the command loop is lost.
  sleep 5
  scale=$(( $(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p') / 640 ))
  xdotool key --window "$window" t
  sleep 2
  # Silverstone, the third circuit of the list.
  xdotool mousemove --window "$window" $((300 * scale)) $((85 * scale)) click 1
  sleep 2
  kill -s "$signal" "$pid"
  code=0
  wait "$pid" || code=$?
  if [ "$code" -ne 0 ]; then
    echo "FAILED ($signal): exit code $code"; cat "$work/err-$signal"; failed=1
  elif [ "$(head -c 6 "$book/select.mem" | od -An -c | tr -d ' ')" != '1\r\n3\r\n' ]; then
    echo "FAILED ($signal): select.mem holds"; od -c "$book/select.mem"; failed=1
  else
    echo "ok ($signal)"
  fi
done
exit "$failed"
