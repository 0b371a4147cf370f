#!/bin/sh
# The window build without a display, in two ways: no window system at all, and a DISPLAY that
# nobody answers (one left over from another session). Each time one line says why, then the
# graphics error, and the program ends with exit code 1 instead of waiting in a window nobody
# can see. No system library adds its own complaints (none about a missing runtime directory).
# Usage: no_display_test.sh LAPVAULT DATA_DIR
set -u
program="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$2"/* "$work"
cd "$work" || exit 1
# The system's message library keeps a little memory to the end; that is its own.
printf 'leak:libdbus-1.so\n' > "$work/leaks"
# A display number that no server holds.
number=900
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
  number=$((number + 1))
done
failures=0

for way in none dead; do
  if [ "$way" = none ]; then
    unset_display="-u DISPLAY" set_display=""
    reason="no window system is running"
  else
    unset_display="" set_display="DISPLAY=:$number"
    reason="the display :$number does not answer"
  fi
  # shellcheck disable=SC2086 # each is one word, or none
  timeout 60 env $unset_display -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR \
    LSAN_OPTIONS="suppressions=$work/leaks:print_suppressions=0" $set_display "$program" \
    2>"$work/err"
  code=$?
  expected="lapvault: no display can be opened ($reason)
BGI Error: Graphics not initialized (use InitGraph)"
  if [ "$code" -eq 1 ] && [ "$(cat "$work/err")" = "$expected" ]; then
    echo "ok: $way"
  else
    echo "FAILED: $way: exit code $code (1 expected), standard error:"
    cat "$work/err"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
