#!/bin/sh
# The Windows installer under Wine, run quietly as a user without administrator rights:
# - it puts the three programs and the installation files into the user's own program folder,
#   the Start-menu entry and the entry of the uninstall list;
# - run a second time it installs over the first, and a book in Documents stays as it was;
# - lapvault-import.exe of the installed programs finds that book without being told where;
# - a folder holding a data folder that is not Lapvault's is refused, with exit code 2 and
#   nothing changed; one holding an older Lapvault (programs, no list of its files) is not;
# - the install writes the list of what it put there; the next install and the uninstaller
#   remove what a list names and nothing else: the book stays, and so do a file of the
#   user's in the program folder and in its data, and a file a list names outside the folder;
# - the registered quiet uninstall, run from a batch file, ends with the uninstall's exit
#   code and leaves neither the uninstaller nor the folder behind;
# - the licence is installed beside the programs, and is in the zip;
# - /OPENREPORT gives the Start-menu entry --open-report, and an upgrade keeps it;
# - Run finds "lapvault" (App Paths); /PATH puts the folder at the end of the user's PATH, an
#   upgrade keeps it there and the uninstall takes it out, the user's own folders staying;
# - the uninstall entry gives the size of the install, and no file type is registered (the
#   book's .crr files are its own, not documents);
# - every program, the installer and the uninstaller carry version information of the
#   project's version, read back with windres; every program has the icon, and a manifest
#   that takes long paths;
# The portable zip holds the same programs and installation files, and its own book: the
# folder Book beside the programs, which lapvault-import.exe of that folder takes without being
# told, leaving the book in Documents alone.
# Usage: windows_installer_test.sh WINE_RUN BUILD_DIR SOURCE_DIR
set -u
wine_run="$1"
build="$2"
src="$3"
# The prefix wine-run uses, made on its first run.
WINEPREFIX="${WINEPREFIX:-$(cd "$(dirname "$wine_run")/../.." && pwd)/build/wine}"
export WINEPREFIX
setup="$build/Lapvault-1.0-setup.exe"
zip="$build/lapvault-1.0-windows.zip"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
# shellcheck source=tests/e2e/window_session.sh
. "$(dirname "$0")/../e2e/window_session.sh"

"$wine_run" cmd /c exit >/dev/null 2>&1
user=$(ls -d "$WINEPREFIX"/drive_c/users/*/Documents | grep -v /Public/ | head -n 1)
user=$(dirname "$user")
programs="$user/AppData/Local/Programs/Lapvault"
menu="$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Lapvault.lnk"
book="$user/Documents/Lapvault"
rm -rf "$programs" "$menu" "$book"

not() { ! "$@"; }

installed() {
  for file in lapvault.exe lapvault.com lapvault-replay.exe lapvault-import.exe lapvault-live.exe \
    uninstall.exe \
    installed-files.txt; do
    [ -f "$programs/$file" ] || return 1
  done
  for file in "$src"/data/*; do
    cmp -s "$file" "$programs/data/$(basename "$file")" || return 1
  done
  cmp -s "$src/LICENSE" "$programs/LICENSE.txt"
}
listed() {
  "$wine_run" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lapvault' \
    >/dev/null 2>&1
}

# A folder of the user's with a data of its own: quietly refused, with nothing written.
games="$WINEPREFIX/drive_c/MyGames"
rm -rf "$games"
mkdir -p "$games/data"
printf 'mine\r\n' >"$games/data/Circuits.dat"
printf 'mine\r\n' >"$games/notes.txt"
cp -r "$games" "$work/games-before"
"$wine_run" "$setup" /S '/D=C:\MyGames' >"$work/setup.log" 2>&1
code=$?
check "a folder with a data of someone else's is refused with exit code 2 (gave $code)" \
  [ "$code" -eq 2 ]
check "and keeps what it held, nothing added" diff -r "$work/games-before" "$games"
check "and nothing is listed for uninstall" not listed
rm -rf "$games"

user_path() {
  "$wine_run" reg query 'HKCU\Environment' /v Path 2>/dev/null |
    sed -n 's/^ *Path *REG_[A-Z_]* *//p' | tr -d '\r'
}
"$wine_run" reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d 'C:\Mine;%USERPROFILE%\bin' /f \
  >/dev/null 2>&1
"$wine_run" "$setup" /S /PATH >>"$work/setup.log" 2>&1
code=$?
check "the installer ends with exit code 0 (gave $code)" [ "$code" -eq 0 ]
installed_at="C:\\users\\$(basename "$user")\\AppData\\Local\\Programs\\Lapvault"
check "the folder is at the end of the user's PATH" \
  [ "$(user_path)" = "C:\\Mine;%USERPROFILE%\\bin;$installed_at" ]
"$wine_run" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\App Paths\lapvault.exe' \
  >"$work/app-paths" 2>&1
check "Run finds lapvault" grep -qF "$installed_at\\lapvault.exe" "$work/app-paths"
check "the programs and the installation files are installed" installed
check "the Start menu has Lapvault" [ -f "$menu" ]
check "the Start menu has Lapvault Live" [ -f "$(dirname "$menu")/Lapvault Live.lnk" ]
check "the uninstall list has Lapvault" listed
"$wine_run" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lapvault' \
  /v EstimatedSize >"$work/size" 2>&1
size=$(awk '/EstimatedSize/ { print $3 }' "$work/size")
# In kilobytes: the three programs alone are some megabytes.
check "the uninstall entry gives the size of the install ($size KB)" \
  [ "$((size))" -gt 2000 -a "$((size))" -lt 50000 ]
crr_registered() { "$wine_run" reg query 'HKCU\Software\Classes\.crr' >/dev/null 2>&1; }
check "no file type is registered for .crr" not crr_registered

# version_info FILE DESCRIPTION: FILE's version resource is the project's, with that description.
version="$(sed -n 's/^project(lapvault VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")"
version_info() {
  x86_64-w64-mingw32-windres -J coff -i "$1" -O rc >"$work/resources.rc" 2>/dev/null &&
    grep -q "FILEVERSION $(echo "$version" | sed 's/\./, /'), 0, 0" "$work/resources.rc" &&
    grep -q "VALUE \"ProductVersion\", \"$version\"" "$work/resources.rc" &&
    grep -q 'VALUE "ProductName", "Lapvault"' "$work/resources.rc" &&
    grep -q "VALUE \"FileDescription\", \"$2\"" "$work/resources.rc" &&
    grep -q 'VALUE "LegalCopyright", "Copyright ' "$work/resources.rc"
}
# The manifest as the resource holds it, in the quoted lines of windres.
long_paths() {
  tr -d '\n' <"$work/resources.rc" | sed 's/\\n"  *"//g' |
    grep -q '<windowsSettings>.*<longPathAware xmlns=""http://schemas.microsoft.com/SMI/2016/WindowsSettings"">true</longPathAware>.*</windowsSettings>'
}
for program in "lapvault.exe:Lapvault" "lapvault.com:Lapvault at the Command Prompt" \
  "lapvault-import.exe:Lapvault lap time import" "lapvault-replay.exe:Lapvault replay runner" \
  "lapvault-live.exe:Lapvault laps while you drive" \
  "uninstall.exe:Lapvault $version uninstaller"; do
  check "${program%%:*} has version information" \
    version_info "$programs/${program%%:*}" "${program#*:}"
  case $program in
    uninstall.exe:*) ;;
    *)
      check "and the icon" grep -q 'RT_GROUP_ICON' "$work/resources.rc"
      check "and takes long paths" long_paths
      ;;
  esac
done
check "the installer has version information" version_info "$setup" "Lapvault $version setup"

mkdir -p "$book"
cp "$src"/data/* "$book"/
cp "$src"/docs/screens/book/* "$book"/
cp -r "$book" "$work/book-before"
printf 'mine\r\n' > "$programs/notes.txt"
printf 'mine\r\n' > "$programs/data/mine.txt"
# As an older Lapvault left it: the same programs and files, no list of them.
rm "$programs/installed-files.txt"
"$wine_run" "$setup" /S /OPENREPORT >>"$work/setup.log" 2>&1
code=$?
check "an install over an older Lapvault ends with exit code 0 (gave $code)" [ "$code" -eq 0 ]
check "and leaves the programs installed, with their list" installed
check "and the user's file in data" [ -f "$programs/data/mine.txt" ]
# A file of an earlier version that this one no longer has goes on the next install; a name
# that leads out of the folder or takes many files is not followed.
printf 'old\r\n' > "$programs/data/gone.pl"
outside="$(dirname "$programs")/outside.txt"
printf 'mine\r\n' > "$user/outside.txt"
printf 'mine\r\n' > "$outside"
printf 'data\\gone.pl\r\n..\\outside.txt\r\nC:\\users\\%s\\outside.txt\r\ndata\\*.txt\r\n' \
  "$(basename "$user")" >> "$programs/installed-files.txt"
"$wine_run" "$setup" /S >>"$work/setup.log" 2>&1
code=$?
check "a second install ends with exit code 0 (gave $code)" [ "$code" -eq 0 ]
check "and leaves the programs installed" installed
check "and takes away the earlier version's file its list names" [ ! -e "$programs/data/gone.pl" ]
check "but not the user's files" \
  [ -f "$programs/data/mine.txt" -a -f "$user/outside.txt" -a -f "$outside" ]
printf 'data\\gone.pl\r\n..\\outside.txt\r\ndata\\*.txt\r\n' >> "$programs/installed-files.txt"
check "the book is as it was after the second install" diff -r "$work/book-before" "$book"
check "the Start-menu entry opens the report after p, as /OPENREPORT asked and kept" \
  sh -c "strings -el '$menu' | grep -qx -- --open-report"
check "the folder is on the PATH once after the upgrades" \
  [ "$(user_path)" = "C:\\Mine;%USERPROFILE%\\bin;$installed_at" ]

printf 'First name,Last name,Circuit,Race\nJo,Smithers,Monza,1:10.000\n' > "$work/times.csv"
"$wine_run" "$programs/lapvault-import.exe" "Z:$work/times.csv" >"$work/import.out" 2>&1
code=$?
check "lapvault-import.exe finds the book in Documents (exit code $code)" \
  grep -q '^Jo Smithers, Monza, Race: .* -> 1m10.000s' "$work/import.out"
[ "$code" -eq 0 ] || cat "$work/import.out"
check "and writes nothing without --apply" diff -r "$work/book-before" "$book"

# The quiet uninstall as the uninstall list registers it, run from a batch file as a league's
# admin script would, which waits for it and reads its exit code.
"$wine_run" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lapvault' \
  /v QuietUninstallString >"$work/quiet" 2>&1
quiet=$(sed -n 's/^ *QuietUninstallString *REG_SZ *//p' "$work/quiet" | tr -d '\r')
printf '@echo off\r\n%s\r\necho exit code %%ERRORLEVEL%%\r\n' "$quiet" >"$work/uninstall.bat"
"$wine_run" cmd /c "$(printf 'Z:%s' "$work/uninstall.bat" | tr / '\\')" >"$work/uninstall.log" 2>&1
check "the registered quiet uninstall ends with exit code 0 in a batch file" \
  grep -q '^exit code 0' "$work/uninstall.log"
check "the programs are gone once it has ended" [ ! -e "$programs/lapvault.exe" ]
# Its own file goes once it has ended, and the folder with it when nothing else is in it.
for _ in $(seq 100); do [ -f "$programs/uninstall.exe" ] || break; sleep 0.1; done
check "the uninstaller takes the programs away" [ ! -e "$programs/lapvault.exe" -a ! -e "$programs/data/Circuits.dat" -a ! -e "$programs/uninstall.exe" -a ! -e "$programs/installed-files.txt" ]
check "and the Start-menu entries" [ ! -e "$menu" -a ! -e "$(dirname "$menu")/Lapvault Live.lnk" ]
check "and the uninstall entry" not listed
check "and the folder from the PATH, the user's own staying" \
  [ "$(user_path)" = "C:\\Mine;%USERPROFILE%\\bin" ]
app_paths() { "$wine_run" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\App Paths\lapvault.exe' >/dev/null 2>&1; }
check "and the App Paths entry" not app_paths
"$wine_run" reg delete 'HKCU\Environment' /v Path /f >/dev/null 2>&1
check "the user's own files in the program folder stay" \
  [ -f "$programs/notes.txt" -a -f "$programs/data/mine.txt" -a -f "$outside" ]
rm -rf "$programs" "$user/outside.txt" "$outside"
"$wine_run" "$setup" /S >>"$work/setup.log" 2>&1
"$wine_run" cmd /c "$(printf 'Z:%s' "$work/uninstall.bat" | tr / '\\')" >"$work/uninstall.log" 2>&1
for _ in $(seq 100); do [ -e "$programs" ] || break; sleep 0.1; done
check "an uninstall of a folder that held nothing else leaves no folder" [ ! -e "$programs" ]
check "the book stays as it was" diff -r "$work/book-before" "$book"
[ "$failures" -eq 0 ] || { cat "$work/setup.log" "$work/uninstall.log"; }

mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
check "the zip holds the four programs" \
  sh -c "cmp -s '$build/lapvault.exe' '$work/zip/Lapvault-1.0/lapvault.exe' &&
         cmp -s '$build/lapvault.com' '$work/zip/Lapvault-1.0/lapvault.com' &&
         cmp -s '$build/lapvault-replay.exe' '$work/zip/Lapvault-1.0/lapvault-replay.exe' &&
         cmp -s '$build/lapvault-import.exe' '$work/zip/Lapvault-1.0/lapvault-import.exe' &&
         cmp -s '$build/lapvault-live.exe' '$work/zip/Lapvault-1.0/lapvault-live.exe'"
check "and the installation files" diff -r "$src/data" "$work/zip/Lapvault-1.0/data"
check "and the licence" cmp -s "$src/LICENSE" "$work/zip/Lapvault-1.0/LICENSE.txt"
check "and its book, holding the installation files" \
  diff -r "$src/data" "$work/zip/Lapvault-1.0/Book"
rm -rf "$book"
mkdir -p "$book"
"$wine_run" "$work/zip/Lapvault-1.0/lapvault-import.exe" --apply "Z:$work/times.csv" \
  >"$work/portable.out" 2>&1
code=$?
check "the portable lapvault-import.exe writes into its own Book (exit code $code)" \
  [ -f "$work/zip/Lapvault-1.0/Book/JoSmit.crr" ]
check "and leaves Documents\\Lapvault alone" [ -z "$(ls -A "$book")" ]
[ "$code" -eq 0 ] || cat "$work/portable.out"
rm -rf "$programs" "$book"
[ "$failures" -eq 0 ]
