#!/bin/sh
# Builds the Debian package, unpacks it into a scratch root, prepares a fresh book with the
# installed launcher and runs the installed lapvault-replay in it.
# Usage: package_test.sh SOURCE_DIR WORK_DIR
set -eu
src="$1"
work="$2"
rm -rf "$work/root" "$work/home"
cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DLAPVAULT_TESTS=OFF -DLAPVAULT_WERROR=ON >/dev/null
cmake --build "$work/build" -j"$(nproc)" >/dev/null
(cd "$work/build" && rm -f lapvault_*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$work"/build/lapvault_*.deb)
echo "package: $deb"

depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
echo "$depends" | grep -q 'libsdl2-2.0-0' || { echo "FAILED: no SDL2 dependency"; exit 1; }
echo "$depends" | grep -q 'zlib1g' || { echo "FAILED: no zlib dependency"; exit 1; }
# The report is the program's own writer with the standard fonts: nothing draws or finds fonts.
if echo "$depends" | grep -q -e cairo -e fontconfig -e freetype; then
  echo "FAILED: the package depends on a font or drawing library"
  exit 1
fi

dpkg-deb -x "$deb" "$work/root"
for f in usr/bin/lapvault usr/bin/lapvault-replay usr/bin/lapvault-import usr/bin/lapvault-launcher \
  usr/share/lapvault/Circuits.dat usr/share/lapvault/exit_10.plm \
  usr/share/applications/lapvault.desktop \
  usr/share/icons/hicolor/32x32/apps/lapvault.png usr/share/icons/hicolor/64x64/apps/lapvault.png \
  usr/share/icons/hicolor/128x128/apps/lapvault.png; do
  [ -e "$work/root/$f" ] || { echo "FAILED: $f is not installed"; exit 1; }
done

HOME="$work/home" "$work/root/usr/bin/lapvault-launcher" --prepare-only
book="$work/home/Lapvault"
printf 'Jo\r\nSmithers\r\nTeam A\r\n' > "$book/JoSmit.crr"
printf '1\r\n3\r\n' > "$book/select.mem"
cat > "$work/smoke.replay" <<'SCRIPT'
wait 1500
expect-text 10 6 "Lapvault"
expect-text 10 467 "Selected driver: Jo Smithers"
expect-cursor visible
type p
wait 500
expect-text 230 150 "Report written to report.pdf"
type \r
wait 300
type x
SCRIPT
(cd "$book" && "$work/root/usr/bin/lapvault-replay" "$work/smoke.replay")
[ "$(od -An -c "$book/select.mem" | tr -d ' \n')" = '1\r\n3\r\n' ] ||
  { echo "FAILED: select.mem was not written back"; exit 1; }
[ "$(head -c 8 "$book/report.pdf")" = '%PDF-1.4' ] || { echo "FAILED: no report.pdf"; exit 1; }
echo "ok: the installed program runs in a book prepared by the installed launcher"

# The installed import finds the same book by default.
printf 'First name,Last name,Circuit,Qualifying\r\nJo,Smithers,Monza,1:23.456\r\n' >"$work/times.csv"
HOME="$work/home" "$work/root/usr/bin/lapvault-import" --apply "$work/times.csv"
grep -q '^       0   83456       0' "$book/JoSmit.crr" ||
  { echo "FAILED: the installed lapvault-import did not write the time"; exit 1; }
echo "ok: the installed lapvault-import writes into the launcher's book"
