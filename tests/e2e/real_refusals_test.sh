#!/bin/sh
# Saves that a real file system refuses, with Modify Driver Times still open: a full disk (a
# small tmpfs, filled) gives "Disk full!", a driver file mounted read-only gives "File
# read-only!"; each time the screen stays open with the typed time, the cross then leaves, and
# the file is as it was. Needs root, to mount; skipped (77) elsewhere.
# Usage: real_refusals_test.sh LAPVAULT_REPLAY DATA_DIR
set -u
replay=$(realpath "$1")
data=$(realpath "$2")
[ "$(id -u)" = 0 ] || { echo "skipped: mounting needs root"; exit 77; }
work=$(mktemp -d)
mounted=""
cleanup() {
  for point in $mounted; do umount "$point" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {  # check WHAT CONDITION...
  what="$1"; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

driver_file() {
  printf 'Jo\r\nSmithers\r\nTeam A\r\n'
  for _ in $(seq 16); do printf '%8d%8d%8d\r\n' 0 0 0; done
}

# The typed time, the save refused with NOTICE under the Team box, the screen still open with
# the time; then the cross, which reads the file back, and x.
script() {
  printf 'wait 1500\ntype m\nwait 400\nclick 300 70\ntype 9\\r\nwait 1000\n'
  printf 'click 610 435\nwait 1500\n'
  printf 'expect-text 230 440 "%s"\n' "$1"
  printf 'expect-text 70 30 "Modify Driver Times"\n'
  printf 'expect-text 241 71 " 0m00.009s"\n'
  printf 'click 550 435\nwait 500\nexpect-text 70 30 "                   "\ntype x\n'
}

# book DIR: a book with Jo Smithers in DIR.
book() {
  mkdir -p "$1"
  cp "$data"/* "$1"
  driver_file >"$1/JoSmit.crr"
  printf '1\r\n1\r\n' >"$1/select.mem"
}

# A full disk.
full="$work/full"
mkdir "$full"
if mount -t tmpfs -o size=1m tmpfs "$full" 2>/dev/null; then
  mounted="$full"
  book "$full"
  script "Disk full!" >"$work/full.replay"
  # The rest of the disk taken; the last blocks too, a byte at a time.
  dd if=/dev/zero of="$full/filler" bs=1k 2>/dev/null
  while printf x >>"$full/filler" 2>/dev/null; do :; done
  (cd "$full" && "$replay" "$work/full.replay" >"$work/full.out" 2>&1)
  code=$?
  # Every expectation held (a failed one ends with 4); then x cannot write select.mem either,
  # which ends with that file's runtime error, as a failed write of it always does.
  check "a full disk keeps the screen open and says Disk full! (exit code $code)" [ "$code" = 28 ]
  check "then x cannot write the selection" \
    [ "$(cat "$work/full.out")" = "Runtime error 28: select.mem: disk full" ]
  [ "$code" = 28 ] || cat "$work/full.out"
  check "the driver file is as it was" [ "$(driver_file)" = "$(cat "$full/JoSmit.crr")" ]
else
  echo "skipped: a tmpfs cannot be mounted here"
fi

# A read-only driver file: the file mounted over itself, read-only.
ro="$work/read-only"
book "$ro"
script "File read-only!" >"$work/ro.replay"
if mount --bind "$ro/JoSmit.crr" "$ro/JoSmit.crr" 2>/dev/null; then
  mounted="$ro/JoSmit.crr $mounted"
  if mount -o remount,ro,bind "$ro/JoSmit.crr" 2>/dev/null; then
    (cd "$ro" && "$replay" "$work/ro.replay" >"$work/ro.out" 2>&1)
    code=$?
    check "a read-only file keeps the screen open and says File read-only! (exit code $code)" \
      [ "$code" = 0 ]
    [ "$code" = 0 ] || cat "$work/ro.out"
    check "the read-only file is as it was" [ "$(driver_file)" = "$(cat "$ro/JoSmit.crr")" ]
  else
    echo "skipped: a file cannot be mounted read-only here"
  fi
else
  echo "skipped: a file cannot be mounted here"
fi

[ "$failures" -eq 0 ]
