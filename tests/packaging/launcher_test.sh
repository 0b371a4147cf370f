#!/bin/sh
# The launcher's copy rules: what the book lacks is copied, what it has is kept, a book that
# cannot be used is refused with one clear message.
# Usage: launcher_test.sh SOURCE_DIR
set -u
src="$1"
launcher="$src/packaging/lapvault-launcher"
work=$(mktemp -d)
xvfb=""
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"; [ -z "$xvfb" ] || kill "$xvfb"' EXIT
# Without a terminal a failing launcher shows a box on the display; only the test at the end
# has one.
unset DISPLAY WAYLAND_DISPLAY
failures=0
check() {  # check WHAT CONDITION...
  what="$1"; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
prepare() { "$launcher" --prepare-only --data "$src/data" "$@" 2>"$work/err"; }

# A new book gets every installation file, byte for byte, and nothing else.
prepare "$work/new"
check "a new book is made" [ $? -eq 0 ]
check "every installation file is copied" diff -r -x .stignore "$src/data" "$work/new"
check "no partial copy is left" [ -z "$(ls -A "$work/new" | grep '^\.' | grep -vx .stignore)" ]
check "Syncthing is told to keep the lock and the temporary files" \
  [ "$(grep -v '^//' "$work/new/.stignore")" = "$(printf '.lapvault.lock\n.lapvault-*')" ]

# A link planted in the book where a launcher's temporary copy would go (here the name an
# older launcher gave it, from its process number) carries no copy elsewhere: the file it
# points to stays as it was, and the book gets plain files with the mode of a new file.
mkdir "$work/planted"
printf 'precious\n' > "$work/victim"
sh -c 'ln -s "$1" "$2/.lapvault-copy.$$" && exec "$3" --prepare-only --data "$4" "$2"' sh \
  "$work/victim" "$work/planted" "$launcher" "$src/data" 2>"$work/err"
check "a book with a planted link is prepared" [ $? -eq 0 ]
check "the file the link points to is left alone" [ "$(cat "$work/victim")" = precious ]
check "every installation file is copied past the link" \
  diff -r -x .stignore -x '.lapvault-copy.*' "$src/data" "$work/planted"
check "no copy is a link" [ -z "$(find "$work/planted" -type l ! -name '.lapvault-copy.*')" ]
check "the copies have the mode of a new file" \
  [ "$(stat -c %a "$work/planted/select.mem")" = "$(printf '%o' $((0666 & ~$(umask))))" ]

# A book keeps its own files, in whatever letter case it has them.
mkdir -p "$work/own"
printf 'My own circuits\r\n' > "$work/own/CIRCUITS.DAT"
printf 'x' > "$work/own/help.pl"
prepare "$work/own"
check "a book's own files are kept" [ "$(cat "$work/own/help.pl")" = x ]
check "a file present in another case is not copied again" [ ! -e "$work/own/Circuits.dat" ]
check "the book's circuits stay" grep -q 'My own' "$work/own/CIRCUITS.DAT"
check "the missing files are copied" [ -f "$work/own/select.mem" ]
printf 'own rules\n' > "$work/own/.stignore"
prepare "$work/own"
check "a book's own .stignore is kept" [ "$(cat "$work/own/.stignore")" = "own rules" ]

# The default book is the folder Lapvault in the home directory.
HOME="$work/home" prepare
check "the default book is ~/Lapvault" [ -f "$work/home/Lapvault/select.mem" ]

# Books that cannot be used.
printf 'x' > "$work/file"
prepare "$work/file"
check "a book that is a file is refused" [ $? -ne 0 ]
check "with one line that says so" [ "$(wc -l < "$work/err")" -eq 1 ]
prepare "$work/file/below"
check "a book that cannot be created is refused" [ $? -ne 0 ]
check "with one line that says so" [ "$(wc -l < "$work/err")" -eq 1 ]
if [ "$(id -u)" -ne 0 ]; then
  mkdir "$work/locked" && chmod a-w "$work/locked"
  prepare "$work/locked"
  check "a read-only book is refused" [ $? -ne 0 ]
  check "and nothing is copied into it" [ -z "$(ls -A "$work/locked")" ]
else
  echo "skipped: the read-only book (root writes anywhere)"
fi

# The command line. Help and the version end at once on standard output; a mistake ends with
# exit code 2 and one line naming it; none of them prepares or starts anything.
printf '#!/bin/sh\necho "started $*"\n' > "$work/program"
chmod +x "$work/program"
mkdir -p "$work/cli"
run_cli() { (cd "$work/cli" && HOME="$work/cli" "$launcher" --program "$work/program" "$@" \
  >"$work/out" 2>"$work/err"); }
run_cli --help
check "--help ends with exit code 0" [ $? -eq 0 ]
check "--help prints the usage line" [ "$(head -n 1 "$work/out")" = \
  "Usage: lapvault-launcher [OPTION]... [FOLDER]" ]
run_cli --version
check "--version asks the program" [ "$(cat "$work/out")" = "started --version" ]
# As in the other commands, help and the version answer whatever else is asked, once the words
# themselves make sense.
run_cli --help Book Other
check "--help with two folders still helps" [ "$(head -n 1 "$work/out")" = \
  "Usage: lapvault-launcher [OPTION]... [FOLDER]" ]
run_cli --version Book Other
check "--version with two folders still asks the program" \
  [ "$(cat "$work/out")" = "started --version" ]
for args in "--frob" "--prepare-only --prepare-only" "Book --prepare-only" "Book Other" \
  "--data" "--program" "--help=1" "--version --frob"; do
  # shellcheck disable=SC2086 # the words of a case are its arguments
  run_cli $args
  code=$?
  check "'$args' ends with exit code 2 (not $code)" [ "$code" -eq 2 ]
  check "'$args' says so in one line" [ "$(wc -l < "$work/err")" -eq 1 ]
  check "'$args' names the command and its help" grep -q '^lapvault-launcher: .*--help)$' "$work/err"
  check "'$args' prints nothing else" [ ! -s "$work/out" ]
done
check "no mistake made a book or started the program" [ -z "$(ls -A "$work/cli")" ]
run_cli --prepare-only --data "$src/data" -- --odd
check "after -- a folder may begin with a dash" [ -f "$work/cli/--odd/Circuits.dat" ]

# Started from the menu, with no terminal, a launcher that cannot start says why in a box too:
# here xmessage, the dialog program every X desktop has, on a display of the test's own.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xmessage >/dev/null &&
  ! command -v zenity >/dev/null && ! command -v kdialog >/dev/null; then
  Xvfb -displayfd 3 -noreset -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  DISPLAY=":$(cat "$work/display")" "$launcher" --data "$src/data" "$work/file" \
    </dev/null >/dev/null 2>"$work/err" &
  box_run=$!
  for _ in $(seq 100); do
    box=$(DISPLAY=":$(cat "$work/display")" xdotool search --name '^Lapvault$' 2>/dev/null | head -n 1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  check "without a terminal the failure shows in a box" [ -n "$box" ]
  check "and on standard error" grep -q 'is a file, not a folder' "$work/err"
  [ -z "$box" ] || DISPLAY=":$(cat "$work/display")" xdotool windowfocus --sync "$box" key Return
  for _ in $(seq 100); do kill -0 "$box_run" 2>/dev/null || break; sleep 0.1; done
  kill "$box_run" 2>/dev/null
  wait "$box_run"
  check "closing the box ends the launcher with exit code 1" [ $? -eq 1 ]
else
  echo "skipped: the box (needs Xvfb, xdotool and xmessage, and no other dialog program)"
fi

[ "$failures" -eq 0 ]
