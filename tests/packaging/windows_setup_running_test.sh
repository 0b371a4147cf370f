#!/bin/sh
# The Windows installer and uninstaller over a running Lapvault, under Wine on a private Xvfb
# display, as a user meets them:
# - while lapvault.exe runs, a quiet install (/S) and a quiet uninstall (the registered one
#   too, from a batch file) end with exit code 2 and change nothing; with their pages they ask the user to close Lapvault, and Cancel
#   changes nothing either;
# - a second lapvault.exe on the open book brings the running window forward (restored when it
#   was minimised) and ends with the book-in-use code, naming the book;
# - the window keeps a minimum size, and a window smaller than 640 x 480 shows the whole
#   picture, smaller;
# - the folder page refuses a folder holding a data of the user's and stays;
# - Retry, once Lapvault is closed, goes on to the pages: an install into another folder with
#   the desktop shortcut ticked removes the old copy, and its finish page starts Lapvault;
# - the uninstaller then removes the new copy and both shortcuts;
# - lapvault-import.exe started as Explorer starts it (a console of its own) shows the dry
#   run in its window and asks whether to apply; Yes writes the file and says so;
# - the portable copy of the zip opens the book in its folder Book, not the one in Documents.
# Skipped (77) where Xvfb, xdotool or ImageMagick is not installed.
# Usage: windows_setup_running_test.sh WINE_RUN BUILD_DIR SOURCE_DIR WINDOW_PROBE
set -u
wine_run="$1"
build="$2"
src="$3"
probe="$4"
# A prefix of its own: Wine's desktop process stays with the display of the first window of a
# prefix, and the other tests keep theirs. Whatever runs in it is ended before and after.
WINEPREFIX="${WINEPREFIX:-$(cd "$(dirname "$wine_run")/../.." && pwd)/build/wine}-setup"
export WINEPREFIX
wineserver -k 2>/dev/null
for tool in Xvfb xdotool xwininfo import convert compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
setup="$build/Lapvault-1.0-setup.exe"
work=$(mktemp -d)
xvfb=""
running=""
cleanup() {
  [ -n "$running" ] && kill -KILL "$running" 2>/dev/null
  wineserver -k 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
# shellcheck source=tests/e2e/window_session.sh
. "$src/tests/e2e/window_session.sh"
start_xvfb

"$wine_run" cmd /c exit >/dev/null 2>&1
user=$(dirname "$(ls -d "$WINEPREFIX"/drive_c/users/*/Documents | grep -v /Public/ | head -n 1)")
programs="$user/AppData/Local/Programs/Lapvault"
elsewhere="$user/AppData/Local/Lapvault Elsewhere"
menu="$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Lapvault.lnk"
desktop="$user/Desktop/Lapvault.lnk"
book="$user/Documents/Lapvault"
not() { ! "$@"; }
windows_path() { printf '%s' "$1" | sed 's|.*/drive_c/|C:/|' | tr / '\\'; }
rm -rf "$programs" "$elsewhere" "$menu" "$desktop" "$book" "$user/Games"
"$wine_run" reg delete 'HKCU\Software\Lapvault' /f >/dev/null 2>&1
"$wine_run" reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lapvault' /f \
  >/dev/null 2>&1
mkdir -p "$book"
cp "$src"/data/* "$book"/
cp "$src"/docs/screens/book/* "$book"/

"$wine_run" "$setup" /S >/dev/null 2>&1
code=$?
check "the first install ends with exit code 0 (gave $code)" [ "$code" -eq 0 ]

# The state of the install: every file of the program folder and the registry's entries.
state() {
  (cd "$programs" && find . -type f -exec cksum {} + | sort)
  "$wine_run" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lapvault' 2>&1
  "$wine_run" reg query 'HKCU\Software\Lapvault' 2>&1
}
unchanged() { state >"$work/now" && cmp -s "$work/before" "$work/now"; }

first_window=""
window_of() {  # window_of PATTERN: waits up to 60 s for a visible window of that name
  for _ in $(seq 600); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}
# The program's own window, not a message box of the same title: the largest of that name.
program_window() {
  for _ in $(seq 600); do
    found=$(xwininfo -root -children | awk '/"Lapvault": \("lapvault.exe"/ {
      split($5, size, "x"); if (size[1] * size[2] > best) { best = size[1] * size[2]; id = $1 } }
      END { if (best > 200000) print id }')
    [ -n "$found" ] && { printf '%d\n' "$found"; return 0; }
    sleep 0.1
  done
  return 1
}
# The smallest window of that title from lapvault.exe: its message box.
box_window() {
  xwininfo -root -children | awk '/"Lapvault": \("lapvault.exe"/ {
    split($5, size, "x"); area = size[1] * size[2]
    if (best == 0 || area < best) { best = area; id = $1 } }
    END { if (best > 0 && best < 200000) print id }' | xargs -r printf '%d\n'
}
# press_in WINDOW KEY: the key in Lapvault's window, after a click in its work area (where a
# click runs nothing) has given it the focus, which another program's box or window may hold.
press_in() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + WIDTH * 7 / 8)) $((Y + HEIGHT * 3 / 8)) click 1
  sleep 0.5
  xdotool key "$2"
}
ended_with() {  # ended_with PID CODE: waits up to 30 s for the process to end with CODE
  for _ in $(seq 300); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$1" 2>/dev/null && { kill -KILL "$1"; wait "$1"; return 1; }
  wait "$1"
  [ "$?" = "$2" ]
}

above() {  # above A B: X window A is stacked above B (xwininfo lists the topmost first)
  xwininfo -root -children | awk -v a="$(printf '0x%x' "$1")" -v b="$(printf '0x%x' "$2")" \
    '$1 == a && !seen { ok = 1 } $1 == b { seen = 1 } END { exit !ok }'
}

# Two starts within a second, as a double click too many makes them: the one that does not get
# the book shows its box over the window of the one that does, which opens after it, and ends
# with the book-in-use code.
"$wine_run" "$programs/lapvault.exe" >"$work/first.out" 2>&1 &
one=$!
sleep 0.3
"$wine_run" "$programs/lapvault.exe" >"$work/twin.out" 2>&1 &
other=$!
running=$one
first_window=$(program_window)
check "the installed Lapvault opens its window" [ -n "$first_window" ]
twin_box=""
for _ in $(seq 100); do twin_box=$(box_window); [ -n "$twin_box" ] && break; sleep 0.1; done
check "the other start shows its box" [ -n "$twin_box" ]
sleep 2
check "above the window that holds the book, opened after it" above "$twin_box" "$first_window"
over() {  # over A B: the middle of X window A is inside window B
  eval "$(xdotool getwindowgeometry --shell "$2")"
  left=$X top=$Y right=$((X + WIDTH)) bottom=$((Y + HEIGHT))
  eval "$(xdotool getwindowgeometry --shell "$1")"
  middle_x=$((X + WIDTH / 2)) middle_y=$((Y + HEIGHT / 2))
  [ "$middle_x" -gt "$left" ] && [ "$middle_x" -lt "$right" ] &&
    [ "$middle_y" -gt "$top" ] && [ "$middle_y" -lt "$bottom" ]
}
check "and over it" over "$twin_box" "$first_window"
[ -n "$twin_box" ] && xdotool windowfocus --sync "$twin_box" key Return
# Either may have got the book.
for _ in $(seq 100); do
  kill -0 "$one" 2>/dev/null || { running=$other; other=$one; break; }
  kill -0 "$other" 2>/dev/null || break
  sleep 0.1
done
check "and ends with the book-in-use code 99" ended_with "$other" 99
sleep 1
state >"$work/before"

"$wine_run" "$setup" /S >/dev/null 2>&1
code=$?
check "a quiet install while Lapvault runs ends with exit code 2 (gave $code)" [ "$code" -eq 2 ]
check "and changes nothing" unchanged
uninstaller="$(windows_path "$programs")"
"$wine_run" "$programs/uninstall.exe" /S "_?=$uninstaller" >/dev/null 2>&1
code=$?
check "a quiet uninstall while Lapvault runs ends with exit code 2 (gave $code)" [ "$code" -eq 2 ]
check "and changes nothing" unchanged
# As the uninstall list registers it, from a batch file that reads its exit code.
"$wine_run" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lapvault' \
  /v QuietUninstallString >"$work/quiet" 2>&1
quiet=$(sed -n 's/^ *QuietUninstallString *REG_SZ *//p' "$work/quiet" | tr -d '\r')
printf '@echo off\r\n%s\r\necho exit code %%ERRORLEVEL%%\r\n' "$quiet" >"$work/uninstall.bat"
"$wine_run" cmd /c "$(printf 'Z:%s' "$work/uninstall.bat" | tr / '\\')" >"$work/uninstall.log" 2>&1
check "the registered quiet uninstall ends with exit code 2 in a batch file" \
  grep -q '^exit code 2' "$work/uninstall.log"
check "and changes nothing either" unchanged

# With their pages, both ask; Cancel leaves everything as it was.
ask_and_cancel() {  # ask_and_cancel WHAT PROGRAM [ARG...]: its box, Escape, and the outcome
  what=$1; shift
  "$wine_run" "$@" >/dev/null 2>&1 &
  asking=$!
  box=$(window_of "^Lapvault 1.0 $what\$")
  check "the $what asks to close Lapvault" [ -n "$box" ]
  [ -n "$box" ] && xdotool windowfocus --sync "$box" key Escape
  check "Cancel ends it with exit code 2" ended_with "$asking" 2
  check "and changes nothing" unchanged
}
ask_and_cancel Setup "$setup"
# In place (_?=), so that its own exit code is seen.
ask_and_cancel Uninstall "$programs/uninstall.exe" "_?=$uninstaller"

# A second start on the open book: the running window comes forward over another program's.
"$wine_run" notepad >/dev/null 2>&1 &
notepad=$(window_of 'Notepad$')
sleep 1
check "another program's window covers Lapvault's" above "$notepad" "$first_window"
"$wine_run" "$programs/lapvault.exe" >"$work/second.out" 2>"$work/second.err" &
second=$!
sleep 4
check "a second start brings the running window forward" above "$first_window" "$notepad"
check "the second start names the open book" \
  grep -q 'lapvault: the book C:\\users\\[^\\]*\\Documents\\Lapvault is open in another Lapvault' \
  "$work/second.err"
xdotool windowfocus --sync "$(box_window)" key Return
check "and ends with the book-in-use code 99" ended_with "$second" 99
"$wine_run" "$probe" minimise
"$wine_run" "$probe" state >"$work/state"
check "the probe minimises the window" grep -q 'iconic 1' "$work/state"
"$wine_run" "$programs/lapvault.exe" >/dev/null 2>&1 &
third=$!
sleep 3
"$wine_run" "$probe" state >"$work/state"
check "a second start restores the minimised window" grep -q 'iconic 0' "$work/state"
xdotool windowfocus --sync "$(box_window)" key Return
check "and ends with the book-in-use code 99" ended_with "$third" 99

# The smallest window the program takes shows half the picture's size; smaller asked, it stays.
"$wine_run" "$probe" size 100 100 >"$work/sizes"
check "the window is no smaller than 320 x 240 ($(cat "$work/sizes"))" \
  grep -q 'client 320x240' "$work/sizes"
# In a window of 400 x 300 the picture is the whole desktop, made smaller.
xdotool windowsize "$first_window" 400 300
sleep 2
import -window "$first_window" "$work/small.png"
convert "$src/docs/desktop.png" -resize 400x300 "$work/expected.png"
differ=$(compare -metric AE -fuzz 25% "$work/small.png" "$work/expected.png" null: 2>&1)
check "a 400 x 300 window shows the whole picture, smaller ($differ pixels differ)" \
  [ "$differ" -lt 12000 ] 2>/dev/null
xdotool windowsize "$first_window" 1280 960

# Retry: once Lapvault is closed the install goes on, here into another folder, with the
# desktop shortcut ticked, and its finish page starts Lapvault.
"$wine_run" "$setup" >/dev/null 2>&1 &
installing=$!
box=$(window_of '^Lapvault 1.0 Setup$')
check "the install asks to close Lapvault" [ -n "$box" ]
press_in "$first_window" x
finish
check "Lapvault ends with x (gave $code)" [ "$code" = 0 ]
# And a click on the box gives it back for its Retry, the button Return presses.
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove $((X + 10)) $((Y + 10)) click 1
sleep 0.5
xdotool key Return
page=$(window_of '^Lapvault 1.0 Setup $')
check "Retry goes on to the pages" [ -n "$page" ]
sleep 1
# A folder holding a data of the user's is refused on the folder page, which stays.
mkdir -p "$user/Games/data"
printf 'mine\r\n' >"$user/Games/data/notes.txt"
xdotool windowfocus --sync "$page"
xdotool type "$(windows_path "$user/Games")"
xdotool key Return
refusal=$(window_of '^Lapvault 1.0 Setup$')
check "the folder page refuses a folder with a data of the user's" [ -n "$refusal" ]
[ -n "$refusal" ] && xdotool windowfocus --sync "$refusal" key Return
sleep 1
xdotool windowfocus --sync "$page"
xdotool key ctrl+a BackSpace
xdotool type "$(windows_path "$elsewhere")"
xdotool key Return
sleep 1
# The components: the program (always) and the desktop shortcut, left out unless ticked.
xdotool key Down space
sleep 0.5
xdotool key Return
sleep 3
xdotool key Return  # Finish, with "Start Lapvault" ticked
check "the install ends with exit code 0" ended_with "$installing" 0
started=$(program_window)
check "the finish page starts Lapvault" [ -n "$started" ]
check "the programs are in the new folder" [ -f "$elsewhere/lapvault.exe" -a -f "$elsewhere/data/Circuits.dat" ]
check "the old copy is gone" [ ! -e "$programs" ]
check "the desktop shortcut is made" [ -f "$desktop" ]
check "the Start menu points to the new folder" \
  sh -c "strings -el '$menu' | grep -q 'Lapvault Elsewhere'"
"$wine_run" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lapvault' \
  /v InstallLocation >"$work/location" 2>&1
check "the uninstall entry names the new folder" grep -q 'Lapvault Elsewhere' "$work/location"
press_in "$started" x
sleep 3

"$wine_run" "$elsewhere/uninstall.exe" /S >/dev/null 2>&1
for _ in $(seq 100); do [ -e "$elsewhere/uninstall.exe" ] || break; sleep 0.1; done
check "the uninstaller removes the new copy" [ ! -e "$elsewhere" ]
check "and both shortcuts" [ ! -e "$desktop" -a ! -e "$menu" ]
check "and leaves the book" [ -f "$book/JoSmit.crr" ]
check "and the refused folder as it was" [ "$(ls -A "$user/Games" "$user/Games/data" | tr '\n' ' ')" = "$user/Games: data  $user/Games/data: notes.txt " ]

# As Explorer starts it with a file dropped onto it: a console window of its own.
mkdir "$work/dropped"
cp "$src"/data/* "$work/dropped"/
printf 'First name,Last name,Circuit,Race\nJo,Smithers,Monza,1:10.000\n' >"$work/jo.csv"
"$wine_run" start /wait /unix "$build/lapvault-import.exe" --book "Z:$(echo "$work/dropped" | tr / '\\')" \
  "Z:$(echo "$work/jo.csv" | tr / '\\')" >/dev/null 2>&1 &
importing=$!
asking=$(window_of '^Lapvault import$')
check "lapvault-import.exe started from the desktop asks whether to apply the dry run" \
  [ -n "$asking" -a ! -f "$work/dropped/JoSmit.crr" ]
[ -n "$asking" ] && xdotool windowfocus --sync "$asking" key Return
for _ in $(seq 100); do
  told=$(xdotool search --onlyvisible --name '^Lapvault import$' 2>/dev/null | grep -vx "$asking" | head -n 1)
  [ -n "$told" ] && break
  sleep 0.1
done
check "Yes writes the file" [ -f "$work/dropped/JoSmit.crr" ]
check "and says so" [ -n "$told" ]
[ -n "$told" ] && xdotool windowfocus --sync "$told" key Return
check "and the import ends with exit code 0" ended_with "$importing" 0

# The portable copy keeps its book in its own folder Book: the selection it saves on x goes
# there, and the book in Documents is not touched.
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$build/lapvault-1.0-windows.zip")
portable="$work/zip/Lapvault-1.0"
touch "$work/marker"
sleep 1
"$wine_run" "$portable/lapvault.exe" >/dev/null 2>&1 &
running=$!
started=$(program_window)
check "the portable lapvault.exe opens its window" [ -n "$started" ]
sleep 2
# Its book holds no driver yet: the start-up notice first.
[ -n "$started" ] && press_in "$started" Return
sleep 1
xdotool key x
finish
check "and ends with x (gave $code)" [ "$code" = 0 ]
check "its selection is saved in its Book" [ "$portable/Book/select.mem" -nt "$work/marker" ]
check "and not in Documents\\Lapvault" not [ "$book/select.mem" -nt "$work/marker" ]
[ "$failures" -eq 0 ]
