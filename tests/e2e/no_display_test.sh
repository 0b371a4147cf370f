#!/bin/sh
# The window build without any window system: one line says so, then the graphics error, and
# the program ends with exit code 1 instead of waiting in a window nobody can see. No system
# library adds its own complaints (none about a missing runtime directory).
# Usage: no_display_test.sh LAPVAULT DATA_DIR
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$2"/* "$work"
cd "$work" || exit 1
timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR "$1" 2>"$work/err"
code=$?
cat "$work/err"
[ "$code" -eq 1 ] || { echo "FAILED: exit code $code, not 1"; exit 1; }
grep -q '^lapvault: no display can be opened' "$work/err" || { echo "FAILED: no display line"; exit 1; }
grep -q '^BGI Error: Graphics not initialized (use InitGraph)$' "$work/err" ||
  { echo "FAILED: no graphics error"; exit 1; }
[ "$(wc -l < "$work/err")" -eq 2 ] || { echo "FAILED: more than the two lines"; exit 1; }
# The display line comes first.
grep -e '^lapvault: no display' -e '^BGI Error' "$work/err" | head -n 1 | grep -q '^lapvault' ||
  { echo "FAILED: the display line does not come before the graphics error"; exit 1; }
echo "ok"
