#!/bin/sh
# The window build on a private Xvfb display, on a machine without a sound card:
# - a start, the start-up notice with its two beeps and an x print nothing at all, and in a
#   terminal only the one line that says the beeps are silent; the window has its icon;
# - the message box of a fatal end ("Runtime error 2: Circuits.dat: file not found") ends the
#   program with that end's exit code on SIGTERM, on SIGINT and when the box is closed, and no
#   box stays on the screen;
# - with --open-report, p opens report.pdf in the desktop's PDF viewer.
# Skipped (77) where Xvfb or xdotool is not installed.
# Usage: window_test.sh LAPVAULT DATA_DIR
set -u
program="$1"
data="$2"
for tool in Xvfb xdotool xwininfo xprop xdg-open; do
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
. "$(dirname "$0")/window_session.sh"

start_xvfb
# The system's sound and message libraries keep a little memory to the end; that is theirs.
printf 'leak:libdbus-1.so\nleak:libX11.so\n' > "$work/leaks"

# start BOOK [terminal]: Lapvault in BOOK, without a runtime directory and without naming a
# driver; its standard error goes to BOOK.err, or with "terminal" it runs on a terminal of its
# own (script(1)) whose text goes to BOOK.err.
start() {
  if [ "${2:-}" = terminal ]; then
    set -- "$1" script -qec "\"$program\"" "$1.err"
  else
    set -- "$1" sh -c 'exec "$0" 2>"$1"' "$program" "$1.err"
  fi
  book_dir="$1"
  shift
  (cd "$book_dir" && exec env -u XDG_RUNTIME_DIR -u SDL_AUDIODRIVER -u SDL_VIDEODRIVER \
    MESA_SHADER_CACHE_DISABLE=true LSAN_OPTIONS="suppressions=$work/leaks:print_suppressions=0" \
    "$@" </dev/null >/dev/null) &
  running=$!
}

windows() { xwininfo -root -children | grep -c '"Lapvault"'; }

wait_for_windows() {  # wait_for_windows N: until N windows named Lapvault show (up to 30 s)
  for _ in $(seq 300); do [ "$(windows)" -ge "$1" ] && return 0; sleep 0.1; done
  return 1
}

# A quiet start: the notice beeps, which asks for a sound device that is not there.
for way in pipe terminal; do
  book="$work/quiet-$way"
  mkdir "$book"
  cp "$data"/* "$book"
  start "$book" "$way"
  check "$way: the window opens" wait_for_windows 1
  sleep 2.5  # the speed measurement, then the start-up notice and its beeps
  window=$(xdotool search --name '^Lapvault$' | head -n 1)
  check "$way: the window has the helmet for its icon" \
    sh -c "xprop -id '$window' _NET_WM_ICON | grep -q 'Icon (64 x 64)'"
  xdotool windowfocus --sync "$window" key Return
  sleep 0.5
  xdotool key x
  finish
  check "$way: x ends the program with exit code 0 (gave $code)" [ "$code" = 0 ]
  # What script(1) adds around the terminal's text, and its line ends, are not Lapvault's.
  printed=$(grep -v -e '^Script started' -e '^Script done' "$book.err" | tr -d '\r' | grep -v '^$')
  if [ "$way" = pipe ]; then
    check "$way: nothing is printed on a machine without sound" [ -z "$printed" ]
  else
    check "$way: one line says the beeps are silent" \
      [ "$printed" = "lapvault: no sound device was found, so the beeps are silent" ]
  fi
  [ -z "$printed" ] || echo "$printed"
done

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
  [ "$code" = 2 ] || { echo "standard error:"; cat "$book.err"; }
  for _ in $(seq 50); do [ "$(windows)" -eq 0 ] && break; sleep 0.1; done
  check "$way: no box stays on the screen" [ "$(windows)" -eq 0 ]
done

# --open-report: p hands report.pdf to the desktop's PDF viewer, through xdg-open.
book="$work/report"
mkdir "$book"
cp "$data"/* "$book"
(cd "$book" && exec env -u XDG_RUNTIME_DIR MESA_SHADER_CACHE_DISABLE=true \
  LSAN_OPTIONS="suppressions=$work/leaks:print_suppressions=0" \
  "$program" --open-report </dev/null >/dev/null 2>"$book.err") &
running=$!
check "--open-report: the window opens" wait_for_windows 1
sleep 2.5
window=$(xdotool search --name '^Lapvault$' | head -n 1)
xdotool windowfocus --sync "$window" key Return
sleep 0.5
xdotool key p
viewer=$(viewer_of 'report\.pdf')
check "--open-report: p opens report.pdf in the PDF viewer" [ -n "$viewer" -a -f "$book/report.pdf" ]
[ -n "$viewer" ] && close_viewer "$viewer"
xdotool windowfocus --sync "$window" key Return
sleep 0.5
xdotool key x
finish
check "--open-report: x ends with exit code 0 (gave $code)" [ "$code" = 0 ]
[ "$failures" -eq 0 ]
