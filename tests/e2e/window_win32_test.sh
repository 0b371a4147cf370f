#!/bin/sh
# The Windows window under Wine on a private Xvfb display, worked with xdotool as a user works
# it:
# - started without a folder, lapvault.exe prepares Documents\Lapvault: the installation files
#   it lacks are copied in, one it has in another letter case is kept;
# - the window shows the desktop, Select Track, Select Driver and Modify Driver Times pixel for
#   pixel as the committed screenshots of the headless build, at a whole scale;
# - a time typed into Modify Driver Times and saved is in the driver's file, x ends with 0;
# - Alt+Enter fills the screen, letterboxed; a driver typed with accents is saved under the
#   UTF-8 name; Alt+F4 and the end of the session end as x does, with the selection saved;
# - Alt+F4 with an unsaved time asks in a task dialog of Save (the default), Don't Save and
#   Cancel (Cancel goes on, Save saves), Alt+X runs nothing, and the end of the session saves
#   an unsaved time, also with the box up;
# - a fatal end shows its message box, and closing it ends with the fatal exit code;
# - with --open-report, p opens report.pdf in the PDF viewer (Wine hands it to the desktop's);
# - a CSV file given to a second start on the open book goes to the running Lapvault, which
#   imports it and says so; the second start ends at once with exit code 0 and no box;
# - a CSV file dropped onto the window (XDND, which Wine turns into WM_DROPFILES) is imported;
# - the window opens where it was left, full screen too; moved and sized, it opens there
#   again; left on a monitor that is gone, it opens centred;
# - Wine and the program print nothing.
# Skipped (77) where Xvfb, xdotool or ImageMagick is not installed.
# Usage: window_win32_test.sh WINE_RUN LAPVAULT_EXE SOURCE_DIR WINDOW_PROBE
set -u
wine_run="$1"
program="$2"
src="$3"
probe="$4"
# A prefix of its own beside the one of the other tests, made on its first run: Wine's desktop
# process stays with the display of the first window of a prefix, and the other tests keep
# theirs alive. Whatever runs in it is ended before and after the test.
WINEPREFIX="${WINEPREFIX:-$(cd "$(dirname "$wine_run")/../.." && pwd)/build/wine}-window"
export WINEPREFIX
wineserver -k 2>/dev/null
for tool in Xvfb xdotool xwininfo import convert compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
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
. "$(dirname "$0")/window_session.sh"

start_xvfb

# The prefix is made on the first run; its Documents folder is then the book's home.
"$wine_run" cmd /c exit >/dev/null 2>&1
"$wine_run" reg delete 'HKCU\Software\Lapvault' /f >/dev/null 2>&1
documents=$(ls -d "$WINEPREFIX"/drive_c/users/*/Documents | grep -v /Public/ | head -n 1)
book="$documents/Lapvault"
rm -rf "$book"
mkdir -p "$book"
cp "$src"/docs/screens/book/* "$book"/
printf 'the user\047s own help\r\n' > "$book/HELP.TXT"

start() {  # start [ARG]: lapvault.exe under Wine, its output into files
  "$wine_run" "$program" "$@" >"$work/out" 2>"$work/err" </dev/null &
  running=$!
}

window=""
wait_for_window() {  # until a window named Lapvault shows (up to 90 s); sets window
  for _ in $(seq 900); do
    window=$(xdotool search --onlyvisible --name '^Lapvault$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    sleep 0.1
  done
  return 1
}

geometry() {  # sets x, y, width, height of the window
  eval "$(xdotool getwindowgeometry --shell "$window")"
  x=$X y=$Y width=$WIDTH height=$HEIGHT
}

placement() {  # sets scale, left and top of the program's 640 x 480 in the window
  geometry
  scale=$((width / 640))
  left=$(((width - 640 * scale) / 2)) top=$(((height - 480 * scale) / 2))
}

# at SX SY: moves the pointer to screen pixel (SX, SY) of the program's 640 x 480.
at() {
  placement
  xdotool mousemove $((x + left + $1 * scale + scale / 2)) $((y + top + $2 * scale + scale / 2))
}

click() {  # a click as a hand makes it, the button down for a moment
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
}

# same_as NAME: the window's picture, brought back to 640 x 480, is docs/NAME.png, but for the
# program's arrow, parked at the bottom right corner where it covers one pixel.
# A loaded machine may take a while to draw it: up to 30 s.
same_as() {
  at 639 479
  for _ in $(seq 60); do
    sleep 0.5
    geometry
    import -window "$window" "$work/window.png"
    convert "$work/window.png" -crop "$((640 * scale))x$((480 * scale))+$left+$top" +repage \
      -sample 640x480 "$work/$1.png"
    differ=$(compare -metric AE "$work/$1.png" "$src/docs/$1.png" null: 2>&1)
    [ "$differ" -le 1 ] 2>/dev/null && return 0
  done
  echo "$1: $differ pixels differ"
  return 1
}

# part NAME SX SY W H: the window's picture of that part of the program's screen, as NAME.png.
part() {
  placement
  import -window "$window" "$work/window.png"
  convert "$work/window.png" -crop "$(($4 * scale))x$(($5 * scale))+$((left + $2 * scale))+$((top + $3 * scale))" \
    +repage "$work/$1.png"
}

# until_part_changes NAME SX SY W H: waits up to 30 s for that part to differ from NAME.png, as
# the program draws its next state: a click is only seen by the loop that polls for it, so the
# test goes on when the program is there, not after a guessed time.
until_part_changes() {
  name=$1; shift
  for _ in $(seq 60); do
    part now "$@"
    [ "$(compare -metric AE "$work/now.png" "$work/$name.png" null: 2>&1)" != 0 ] && return 0
    sleep 0.5
  done
  return 1
}

# enter_field FIELD WHAT Y TEXT: clicks the Add New Driver field at height Y, waits for its
# caret, types TEXT (its bytes UTF-8) and Return, and waits for the file name to change.
enter_field() {
  part caret 178 $(($3 - 4)) 12 15
  at 290 "$3"
  click
  check "a click on $1 starts its entry" until_part_changes caret 178 $(($3 - 4)) 12 15
  part file_name 180 111 111 10
  LC_ALL=C.UTF-8 xdotool type --delay 50 "$4"
  xdotool key Return
  check "the $2 is taken" until_part_changes file_name 180 111 111 10
}

until_changed() {  # until_changed FILE SUM: waits up to 30 s for FILE's cksum to differ from SUM
  for _ in $(seq 300); do [ "$(cksum <"$1")" != "$2" ] && return 0; sleep 0.1; done
  return 1
}

start
wait_for_window || { echo "FAILED: the window opens"; cat "$work/err"; exit 1; }
echo "ok: the window opens"
xdotool windowfocus --sync "$window"
check "the desktop is the screenshot's" same_as desktop
check "the book got the installation files it lacked" [ -f "$book/Circuits.dat" ]
check "a file the book has in another letter case is kept" \
  [ "$(cat "$book/HELP.TXT")" = "the user's own help$(printf '\r')" ]
check "and no second one is copied beside it" [ ! -f "$book/Help.txt" ]
check "Syncthing is told to keep the lock and the temporary files" \
  [ "$(grep -v '^//' "$book/.stignore")" = "$(printf '.lapvault.lock\n.lapvault-*')" ]
geometry
check "the window shows the screen at a whole scale (${width}x${height})" \
  [ $((width % 640)) -eq 0 -a $((height % 480)) -eq 0 ]
centred="$x $y $width $height"
xdotool key t
sleep 0.5
check "Select Track is the screenshot's" same_as select-track
xdotool key Return
sleep 0.5
xdotool key d
sleep 0.5
check "Select Driver is the screenshot's" same_as select-driver
xdotool key Return
sleep 0.5
# Practice on the first circuit, typed and saved.
xdotool key m
check "Modify Driver Times is the screenshot's" same_as modify-driver-times
at 300 70
click
xdotool type --delay 50 '1:23.456'
xdotool key Return
sleep 1
at 610 435
sum=$(cksum <"$book/JoSmit.crr")
click
until_changed "$book/JoSmit.crr" "$sum"
xdotool key x
finish
check "x ends with exit code 0 (gave $code)" [ "$code" = 0 ]
practice=$(sed -n 4p "$book/JoSmit.crr" | awk '{print $1}')
check "the saved time is in the driver's file (Practice $practice)" [ "$practice" = 83456 ]

check "nothing is printed" [ ! -s "$work/out" -a ! -s "$work/err" ]
cat "$work/out" "$work/err"

windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
start "$(windows_path "$book")"
check "the window opens on a book named on the command line" wait_for_window
xdotool windowfocus --sync "$window"
same_as desktop >/dev/null
xdotool key alt+Return
sleep 1
geometry
check "Alt+Enter fills the screen (${width}x${height})" [ "$width" = 1400 -a "$height" = 1050 ]
check "full screen, the image is still the screenshot's, letterboxed" same_as desktop
# A driver with accents, typed: the letters come as characters, the file has the UTF-8 name
# and holds the name in the program's code page 437, as every driver file does.
# Each step waits for the picture of the state it leads to: the Cancel button of the open
# dialog, the caret of the field clicked, the file name shown once a field is done. The pointer
# rests at the right of each field, away from those parts.
part cancel 180 140 101 21
xdotool key n
check "Add New Driver opens" until_part_changes cancel 180 140 101 21
enter_field Firstname "first name" 50 'Kimi'
enter_field Lastname "last name" 70 'Räikkönen'
at 120 150
click
for _ in $(seq 300); do [ -f "$book/KimiRäik.crr" ] && break; sleep 0.1; done
check "a name typed with accents is saved under its UTF-8 name" \
  [ "$(sed -n 2p "$book/KimiRäik.crr" 2>/dev/null | tr -d '\r')" = "$(printf 'R\204ikk\224nen')" ]
[ -f "$book/KimiRäik.crr" ] || { echo "the book holds:"; ls "$book"; }
xdotool key t
sleep 0.5
at 300 85
click
sleep 0.5
xdotool key alt+F4
finish
check "Alt+F4 ends with exit code 0 (gave $code)" [ "$code" = 0 ]
check "the selection is saved on Alt+F4" [ "$(sed -n 2p "$book/select.mem" | tr -d '\r')" = 3 ]

# The end of the Windows session ends the program as x does.
printf '1\r\n1\r\n' > "$book/select.mem"
start "$(windows_path "$book")"
check "the window opens again" wait_for_window
xdotool windowfocus --sync "$window"
same_as desktop >/dev/null
xdotool key t
sleep 0.5
at 300 85
click
sleep 0.5
"$wine_run" wineboot --end-session >/dev/null 2>&1
finish
check "the end of the session ends with exit code 0 (gave $code)" [ "$code" = 0 ]
check "the selection is saved at the end of the session" \
  [ "$(sed -n 2p "$book/select.mem" | tr -d '\r')" = 3 ]

# A time typed into Modify Driver Times and not saved: Alt+F4 asks in a task dialog; Esc
# (Cancel) goes on, Enter (Save) writes the time and ends with exit code 0. Alt+X in the
# command loop runs nothing. The end of the session saves such a time unasked.
unsaved_time() {  # unsaved_time DIGIT: typed into Practice of the first circuit
  xdotool key m
  sleep 2
  at 300 70
  click
  sleep 0.5
  xdotool type --delay 50 "$1"
  xdotool key Return
  sleep 1
}
practice() { sed -n 4p "$book/JoSmit.crr" | awk '{print $1}'; }
asking_box() {  # the box that asks, once it shows (up to 30 s); empty when none does
  for _ in $(seq 300); do
    found=$(xdotool search --onlyvisible --name '^Lapvault$' 2>/dev/null | grep -vx "$window" | head -n 1)
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.1
  done
}
printf '2\r\n3\r\n' > "$book/select.mem"  # Jo Smithers, as in the screenshot
start "$(windows_path "$book")"
check "the window opens for the close prompt" wait_for_window
sleep 1
geometry
check "full screen, as it was left (${width}x${height})" [ "$width" = 1400 -a "$height" = 1050 ]
xdotool windowfocus --sync "$window"
same_as desktop >/dev/null
xdotool key alt+x
sleep 1
check "Alt+X runs nothing" kill -0 "$running"
unsaved_time 7
xdotool key alt+F4
asking=$(asking_box)
check "Alt+F4 with an unsaved time asks" [ -n "$asking" ]
"$wine_run" "$probe" buttons >"$work/buttons" 2>&1
check "Save (the default), Don't Save or Cancel ($(tr '\n' ',' <"$work/buttons"))" \
  [ "$(tr -d '\r' <"$work/buttons" | tr '\n' ,)" = "&Save *,Do&n't Save,Cancel," ]
[ -n "$asking" ] && xdotool windowfocus --sync "$asking" key Escape
sleep 2
check "Cancel goes on" kill -0 "$running"
check "Cancel leaves the file alone (Practice $(practice))" [ "$(practice)" = 83456 ]
xdotool windowfocus --sync "$window"
xdotool key alt+F4
asking=$(asking_box)
check "a second Alt+F4 asks again" [ -n "$asking" ]
[ -n "$asking" ] && xdotool windowfocus --sync "$asking" key Return
finish
check "Save ends with exit code 0 (gave $code)" [ "$code" = 0 ]
check "Save saves the typed time (Practice $(practice))" [ "$(practice)" = 7 ]

printf '2\r\n3\r\n' > "$book/select.mem"  # Jo Smithers, as in the screenshot
start "$(windows_path "$book")"
check "the window opens for the end of the session" wait_for_window
xdotool windowfocus --sync "$window"
same_as desktop >/dev/null
unsaved_time 8
"$wine_run" wineboot --end-session >/dev/null 2>&1
finish
check "the end of the session with an unsaved time ends with exit code 0 (gave $code)" \
  [ "$code" = 0 ]
check "the end of the session saves the typed time (Practice $(practice))" [ "$(practice)" = 8 ]

# The end of the session while Alt+F4's box asks: the box does not hold the program, which
# saves the time unasked and ends as x does.
start "$(windows_path "$book")"
check "the window opens for the end of the session with the box up" wait_for_window
xdotool windowfocus --sync "$window"
same_as desktop >/dev/null
unsaved_time 6
xdotool key alt+F4
check "Alt+F4 asks before the end of the session" [ -n "$(asking_box)" ]
"$wine_run" wineboot --end-session >/dev/null 2>&1
finish
check "the end of the session with the box up ends with exit code 0 (gave $code)" [ "$code" = 0 ]
check "the end of the session with the box up saves the typed time (Practice $(practice))" \
  [ "$(practice)" = 6 ]

check "nothing is printed" [ ! -s "$work/out" -a ! -s "$work/err" ]
cat "$work/out" "$work/err"

# A book that cannot be made (inside a file): the box says so, and closing it ends the program.
printf 'not a book' > "$work/file"
start "$(windows_path "$work/file/Book")"
check "the fatal box shows" wait_for_window
sleep 1
xdotool windowfocus --sync "$window" key Return
finish
check "closing the box ends with exit code 1 (gave $code)" [ "$code" = 1 ]
check "standard error says why" grep -q 'cannot create the book folder' "$work/err"

start --open-report "$(windows_path "$book")"
wait_for_window
xdotool windowfocus --sync "$window" key p
viewer=$(viewer_of 'report\.pdf')
check "--open-report: p opens report.pdf in the PDF viewer" [ -n "$viewer" ]
[ -n "$viewer" ] && close_viewer "$viewer"
# The viewer had the focus: a click gives it back, and the notice takes a click.
at 400 300
click
sleep 1
xdotool key x
finish
check "--open-report: x ends with exit code 0 (gave $code)" [ "$code" = 0 ]

# A second start on the open book with a CSV file: handed over, imported by the running one.
start "$(windows_path "$book")"
wait_for_window
first=$running
printf 'First name,Last name,Circuit,Race\nJo,Smithers,Monza,1:05.000\n' >"$work/jo.csv"
"$wine_run" "$program" "$(windows_path "$book")" "$(windows_path "$work/jo.csv")" \
  >"$work/second.out" 2>"$work/second.err" &
running=$!
finish
check "the second start hands the file over and ends with exit code 0 (gave $code)" [ "$code" = 0 ]
running=$first
race() { sed -n 4p "$book/JoSmit.crr" | awk '{print $3}' | tr -d '\r'; }
for _ in $(seq 100); do [ "$(race)" = 65000 ] && break; sleep 0.1; done
check "the running Lapvault imports it (Race at Monza $(race))" [ "$(race)" = 65000 ]
sleep 1
check "no box of the second start shows" \
  [ "$(xdotool search --onlyvisible --name '^Lapvault$' | wc -l)" -eq 1 ]
# The notice's blue where the desktop's work area is grey.
part notice 300 140 1 1
check "the running Lapvault says so in its notice" \
  [ "$(convert "$work/notice.png" -format '%[hex:p{0,0}]' info:)" = 0000AA ]
xdotool windowfocus --sync "$window" key Return
sleep 0.5
xdotool key x
finish
check "and ends with x (gave $code)" [ "$code" = 0 ]

# A CSV file dropped onto the window, as from a file manager.
start "$(windows_path "$book")"
wait_for_window
printf 'First name,Last name,Circuit,Race\nJo,Smithers,Monza,1:04.000\n' >"$work/dropped.csv"
geometry
python3 "$src/tests/e2e/drop_files.py" "$window" $((x + width / 2)) $((y + height / 2)) \
  "$work/dropped.csv"
check "a file dropped onto the window is taken (drop exit code $?)" [ $? -eq 0 ]
for _ in $(seq 100); do [ "$(race)" = 64000 ] && break; sleep 0.1; done
check "and imported (Race at Monza $(race))" [ "$(race)" = 64000 ]
sleep 1
part notice 300 140 1 1
check "with the notice" [ "$(convert "$work/notice.png" -format '%[hex:p{0,0}]' info:)" = 0000AA ]
xdotool windowfocus --sync "$window" key Return
sleep 0.5
xdotool key x
finish
check "and ends with x (gave $code)" [ "$code" = 0 ]

# Out of full screen, moved and made larger, then closed: the next start opens there. Left on a
# monitor that is no longer there, it opens centred at the first start's size.
start "$(windows_path "$book")"
wait_for_window
xdotool windowfocus --sync "$window" key alt+Return
sleep 1
xdotool windowmove "$window" 150 90 windowsize "$window" 1000 800
sleep 1
geometry
moved="$x $y $width $height"
xdotool windowfocus --sync "$window" key x
finish
start "$(windows_path "$book")"
wait_for_window
sleep 1
geometry
check "the window opens where it was left ($x $y $width $height, left $moved)" \
  [ "$x $y $width $height" = "$moved" ]
xdotool windowfocus --sync "$window" key x
finish
place_key=$("$wine_run" reg query 'HKCU\Software\Lapvault\Window' 2>/dev/null | tr -d '\r' |
  grep -i '^HKEY.*\\Window\\')
check "the place is kept for this machine under HKCU" [ -n "$place_key" ]
"$wine_run" reg add "$place_key" /v Monitor /t REG_SZ /d '\\.\DISPLAY9' /f >/dev/null 2>&1
start "$(windows_path "$book")"
wait_for_window
sleep 1
geometry
check "left on a monitor that is gone, it opens centred ($x $y $width $height)" \
  [ "$x $y $width $height" = "$centred" ]
xdotool windowfocus --sync "$window" key x
finish
[ "$failures" -eq 0 ]
