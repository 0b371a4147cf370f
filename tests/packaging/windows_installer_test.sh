#!/bin/sh
# The Windows installer under Wine, run quietly as a user without administrator rights:
# - it puts the three programs and the installation files into the user's own program folder,
#   the Start-menu entry and the entry of the uninstall list;
# - run a second time it installs over the first, and a book in Documents stays as it was;
# - lapvault-import.exe of the installed programs finds that book without being told where;
# - the uninstaller takes away what the installer put there and nothing else: the book stays,
#   and so does a file of the user's in the program folder.
# - the uninstall entry gives the size of the install, and no file type is registered (the
#   book's .crr files are its own, not documents);
# - every program, the installer and the uninstaller carry version information of the
#   project's version, read back with windres;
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
  for file in lapvault.exe lapvault-replay.exe lapvault-import.exe lapvault-live.exe uninstall.exe; do
    [ -f "$programs/$file" ] || return 1
  done
  for file in "$src"/data/*; do
    cmp -s "$file" "$programs/data/$(basename "$file")" || return 1
  done
}
listed() {
  "$wine_run" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lapvault' \
    >/dev/null 2>&1
}

"$wine_run" "$setup" /S >"$work/setup.log" 2>&1
code=$?
check "the installer ends with exit code 0 (gave $code)" [ "$code" -eq 0 ]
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
for program in "lapvault.exe:Lapvault" "lapvault-import.exe:Lapvault lap time import" \
  "lapvault-replay.exe:Lapvault replay runner" "lapvault-live.exe:Lapvault laps while you drive" \
  "uninstall.exe:Lapvault $version setup"; do
  check "${program%%:*} has version information" \
    version_info "$programs/${program%%:*}" "${program#*:}"
done
check "the installer has version information" version_info "$setup" "Lapvault $version setup"

mkdir -p "$book"
cp "$src"/data/* "$book"/
cp "$src"/docs/screens/book/* "$book"/
cp -r "$book" "$work/book-before"
printf 'mine\r\n' > "$programs/notes.txt"
"$wine_run" "$setup" /S >>"$work/setup.log" 2>&1
code=$?
check "a second install ends with exit code 0 (gave $code)" [ "$code" -eq 0 ]
check "the second install leaves the programs installed" installed
check "the book is as it was after the second install" diff -r "$work/book-before" "$book"

printf 'First name,Last name,Circuit,Race\nJo,Smithers,Monza,1:10.000\n' > "$work/times.csv"
"$wine_run" "$programs/lapvault-import.exe" "Z:$work/times.csv" >"$work/import.out" 2>&1
code=$?
check "lapvault-import.exe finds the book in Documents (exit code $code)" \
  grep -q '^Jo Smithers, Monza, Race: .* -> 1m10.000s' "$work/import.out"
[ "$code" -eq 0 ] || cat "$work/import.out"
check "and writes nothing without --apply" diff -r "$work/book-before" "$book"

"$wine_run" "$programs/uninstall.exe" /S >"$work/uninstall.log" 2>&1
# The uninstaller goes on from a copy of itself in the temporary folder.
for _ in $(seq 300); do [ -f "$programs/lapvault.exe" ] || [ -f "$programs/uninstall.exe" ] || break; sleep 0.1; done
for _ in $(seq 100); do [ -f "$programs/uninstall.exe" ] || break; sleep 0.1; done
check "the uninstaller takes the programs away" [ ! -e "$programs/lapvault.exe" -a ! -e "$programs/data" -a ! -e "$programs/uninstall.exe" ]
check "and the Start-menu entries" [ ! -e "$menu" -a ! -e "$(dirname "$menu")/Lapvault Live.lnk" ]
check "and the uninstall entry" not listed
check "the user's own file in the program folder stays" [ -f "$programs/notes.txt" ]
check "the book stays as it was" diff -r "$work/book-before" "$book"
[ "$failures" -eq 0 ] || { cat "$work/setup.log" "$work/uninstall.log"; }

mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
check "the zip holds the four programs" \
  sh -c "cmp -s '$build/lapvault.exe' '$work/zip/Lapvault-1.0/lapvault.exe' &&
         cmp -s '$build/lapvault-replay.exe' '$work/zip/Lapvault-1.0/lapvault-replay.exe' &&
         cmp -s '$build/lapvault-import.exe' '$work/zip/Lapvault-1.0/lapvault-import.exe' &&
         cmp -s '$build/lapvault-live.exe' '$work/zip/Lapvault-1.0/lapvault-live.exe'"
check "and the installation files" diff -r "$src/data" "$work/zip/Lapvault-1.0/data"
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
