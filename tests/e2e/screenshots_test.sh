#!/bin/sh
# The screenshots of the README are the ones the committed replay scripts make: every
# docs/screens/NAME.replay, run by scripts/make-screenshots, gives docs/NAME.png byte for byte,
# docs/ holds no screenshot that no script makes, and the screenshots stay small (compressed:
# a few kilobytes a screen, 100 KB for all of them at most).
# Usage: screenshots_test.sh SOURCE_DIR LAPVAULT_REPLAY
set -u
src="$1"
replay="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

bash "$src/scripts/make-screenshots" --replay "$replay" --out "$work" >/dev/null || exit 1
for script in "$src"/docs/screens/*.replay; do
  name=$(basename "$script" .replay)
  if cmp -s "$work/$name.png" "$src/docs/$name.png"; then
    echo "ok: docs/$name.png"
  else
    echo "FAILED: docs/$name.png is not what $name.replay shows now (run scripts/make-screenshots)"
    failures=$((failures + 1))
  fi
done
for png in "$src"/docs/*.png; do
  name=$(basename "$png" .png)
  if [ ! -f "$src/docs/screens/$name.replay" ]; then
    echo "FAILED: docs/$name.png has no script docs/screens/$name.replay"
    failures=$((failures + 1))
  fi
done
total=$(cat "$src"/docs/*.png | wc -c)
if [ "$total" -le 100000 ]; then
  echo "ok: the screenshots take $total bytes in all"
else
  echo "FAILED: the screenshots take $total bytes in all, more than 100000"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
