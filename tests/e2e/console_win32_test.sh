#!/bin/sh
# The Windows programs on the command line under Wine, read back from Wine's console (a Command
# Prompt in a terminal, whose code page is 437) and from pipes:
# - an accented name printed by lapvault-import.exe shows its letters in the console, not the
#   box-drawing signs of its UTF-8 bytes read in code page 437, and a pipe gets the UTF-8 bytes;
# - lapvault.exe, a program of the desktop, prints its help, its version and its mistakes in
#   the Command Prompt that started it, and into a pipe;
# - /? is --help in every program, and the help names the Windows book, not a home folder
#   nor a manual page;
# - "lapvault" at the prompt runs lapvault.com, which answers --help, -? and a mistake in the
#   console with exit codes 0 and 2 that cmd sees, and otherwise ends with the window
#   program's exit code, its message on the console;
# - lapvault.exe opened inside the zip (Explorer runs a copy of it alone, in a folder named
#   after the zip) says to extract the zip first;
# - files given to lapvault.exe beside its book (a CSV file and a results file, as Explorer
#   gives those dropped onto it) go into the book before the window opens, through the
#   import's merge: what lapvault-import then finds already there;
# - a new book named relative to the current folder is made there (without a display the
#   window then cannot open, after the book is ready).
# Usage: console_win32_test.sh WINE_RUN BUILD_DIR
set -u
wine_run="$1"
build="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
# shellcheck source=tests/e2e/window_session.sh
. "$(dirname "$0")/window_session.sh"
not() { ! "$@"; }
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
# in_console COMMAND...: runs it through cmd in a terminal of its own (Wine's console then
# draws into it, in UTF-8) and keeps what the terminal shows in $work/console.
in_console() {
  script -qec "$(printf "'%s' cmd /c" "$wine_run") $*" "$work/typescript" >/dev/null 2>&1
  # Without the terminal's control sequences (the cursor hidden and shown around each write).
  tr -d '\r' <"$work/typescript" | sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' >"$work/console"
}
has() { grep -q "$1" "$2"; }

mkdir "$work/book"
cp "$(dirname "$0")"/../../data/* "$work/book"/
printf 'First name,Last name,Circuit,Race\nJos\303\251,M\303\274ller,Monza,1:10.000\n' >"$work/times.csv"
import="$(windows_path "$build/lapvault-import.exe")"
in_console "'$import' --book '$(windows_path "$work/book")' '$(windows_path "$work/times.csv")'"
check "the console shows the accented name" has 'José Müller, Monza, Race' "$work/console"
check "and no code page 437 reading of its bytes" not has 'Jos├⌐' "$work/console"
"$wine_run" "$build/lapvault-import.exe" --book "$(windows_path "$work/book")" \
  "$(windows_path "$work/times.csv")" >"$work/piped" 2>&1
check "a pipe gets the name's UTF-8 bytes" has 'José Müller, Monza, Race' "$work/piped"

lapvault="$(windows_path "$build/lapvault.exe")"
in_console "'$lapvault' /?"
check "lapvault.exe /? shows its help in the Command Prompt" has '^Usage: lapvault ' "$work/console"
in_console "'$lapvault' --version"
check "and --version its version" has '^Lapvault [0-9.]*$' "$work/console"
in_console "'$lapvault' --frob"
check "and a mistake its line" has 'lapvault: unknown option --frob' "$work/console"
"$wine_run" "$build/lapvault.exe" --version >"$work/out" 2>"$work/err"
code=$?
check "lapvault.exe --version into a pipe (exit code $code)" has '^Lapvault [0-9.]*' "$work/out"
"$wine_run" "$build/lapvault.exe" --frob >"$work/out" 2>"$work/err"
code=$?
check "a mistake ends lapvault.exe with exit code 2 (gave $code)" [ "$code" -eq 2 ]
check "and says so on standard error" has '^lapvault: unknown option --frob' "$work/err"

for program in lapvault lapvault-import lapvault-replay; do
  "$wine_run" "$build/$program.exe" '/?' >"$work/help" 2>&1
  code=$?
  check "$program.exe /? prints the help (exit code $code)" has "^Usage: $program " "$work/help"
  check "with no manual page" not has "$program(1)" "$work/help"
  check "and no home folder" not has 'home folder' "$work/help"
  case $program in
    lapvault | lapvault-import) check "and names Documents\\Lapvault" has 'Documents\\Lapvault' "$work/help" ;;
  esac
done
# As typed at the prompt of the program folder: cmd runs lapvault.com for "lapvault".
printf 'x\r\n' >"$work/afile"
printf '@echo off\r\ncd /d %s\r\n' "$(windows_path "$build")" >"$work/prompt.bat"
for words in --help -? --frob "$(windows_path "$work/afile/book")"; do
  printf 'lapvault %s\r\necho exit code %%ERRORLEVEL%%\r\n' "$words" >>"$work/prompt.bat"
done
DISPLAY='' in_console "'$(windows_path "$work/prompt.bat")'"
tr '\n' '|' <"$work/console" >"$work/lines"
check "lapvault --help at the prompt shows the help, then exit code 0" \
  has 'Usage: lapvault .*once p writes it|exit code 0|' "$work/lines"
check "lapvault -? too" has 'exit code 0|Usage: lapvault .*exit code 0|.*unknown option' "$work/lines"
check "a mistake shows its line, then exit code 2" \
  has 'lapvault: unknown option --frob (see lapvault --help)|exit code 2|' "$work/lines"
check "a book that cannot be made: the window program's message, then its exit code 1" \
  has 'cannot create the book folder .*afile.book|exit code 1|' "$work/lines"
(cd "$work" && DISPLAY='' "$wine_run" "$build/lapvault.exe" 'New Book' >"$work/out" 2>"$work/err")
check "a relative new book is made in the current folder" [ -f "$work/New Book/Circuits.dat" ]
check "and not refused" not has 'book folder' "$work/err"
# A CSV file and an ACC results file (the fixture of the import's tests) given with the book.
mkdir "$work/dropped"
cp "$(dirname "$0")"/../../data/* "$work/dropped"/
printf 'First name,Last name,Circuit,Race\nJo,Smithers,Monza,1:10.000\n' >"$work/jo.csv"
results="$(dirname "$0")/../import/fixtures/acc-2022-practice-utf8.json"
DISPLAY='' "$wine_run" "$build/lapvault.exe" "$(windows_path "$work/dropped")" \
  "$(windows_path "$work/jo.csv")" "$(windows_path "$results")" >"$work/out" 2>"$work/err"
check "a CSV file given with the book goes into it" \
  [ "$(sed -n 4p "$work/dropped/JoSmit.crr" | tr -d '\r' | awk '{print $3}')" = 70000 ]
check "and a results file, its driver made" [ -f "$work/dropped/LenaVogt.crr" ]
"$wine_run" "$build/lapvault-import.exe" --book "$(windows_path "$work/dropped")" \
  "$(windows_path "$results")" >"$work/out" 2>&1
check "through the import's merge: nothing left for lapvault-import to do" \
  has '^Nothing changed' "$work/out"

inside="$work/Temp1_lapvault-1.0-windows.zip/Lapvault-1.0"
mkdir -p "$inside"
cp "$build/lapvault.exe" "$inside"/
DISPLAY='' "$wine_run" "$inside/lapvault.exe" >"$work/out" 2>"$work/err"
code=$?
check "started inside the zip it says to extract it first (exit code $code)" \
  has '^lapvault: Lapvault was started from inside its zip: extract the whole zip first' "$work/err"
[ "$failures" -eq 0 ]
