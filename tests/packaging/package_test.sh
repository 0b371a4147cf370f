#!/bin/sh
# Builds the Debian package and checks it as a distribution would: lintian gives no tag at all
# (informational and pedantic ones included), the AppStream metadata and the desktop entry are
# valid, every manual page renders without a warning, and the installed commands answer
# --help (within 80 columns), --version and an unknown option. Then it unpacks the package into
# a scratch root, prepares a fresh book with the installed launcher and runs the installed
# lapvault-replay in it.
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
for f in usr/bin/lapvault usr/bin/lapvault-replay usr/bin/lapvault-import usr/bin/lapvault-live \
  usr/bin/lapvault-launcher \
  usr/share/lapvault/Circuits.dat usr/share/lapvault/exit_10.plm \
  usr/share/applications/lapvault.desktop \
  usr/share/icons/hicolor/32x32/apps/lapvault.png usr/share/icons/hicolor/64x64/apps/lapvault.png \
  usr/share/icons/hicolor/128x128/apps/lapvault.png \
  usr/share/doc/lapvault/copyright usr/share/doc/lapvault/changelog.gz \
  usr/share/metainfo/org.lapvault.lapvault.metainfo.xml \
  usr/share/man/man1/lapvault.1.gz usr/share/man/man1/lapvault-launcher.1.gz \
  usr/share/man/man1/lapvault-replay.1.gz usr/share/man/man1/lapvault-live.1.gz; do
  [ -e "$work/root/$f" ] || { echo "FAILED: $f is not installed"; exit 1; }
done

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# --allow-root only keeps lintian from warning about the user that runs it.
tags=$(lintian --allow-root --info --display-experimental --pedantic "$deb" 2>&1) ||
  fail "lintian ended with exit code $?"
[ -z "$tags" ] || fail "lintian tags:
$tags"

metainfo="$work/root/usr/share/metainfo/org.lapvault.lapvault.metainfo.xml"
report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) ||
  fail "appstreamcli validate ended with exit code $?"
if echo "$report" | grep -q '^[EWIP]: '; then fail "appstreamcli validate: $report"; fi
grep -q '<launchable type="desktop-id">lapvault.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch lapvault.desktop"
# The project has no address yet: the metadata names no screenshot that cannot load. Given
# one, it names the screenshots of docs/, each of them there.
! grep -q '<screenshot' "$metainfo" || fail "the metainfo names screenshots without an address"
cmake -S "$src" -B "$work/shots" -DLAPVAULT_TESTS=OFF \
  -DLAPVAULT_SCREENSHOTS_URL=https://example.org/lapvault/docs >/dev/null
shots="$work/shots/org.lapvault.lapvault.metainfo.xml"
appstreamcli validate --pedantic --no-net "$shots" >/dev/null ||
  fail "appstreamcli validate refuses the metainfo with screenshots"
named=$(sed -n 's|.*>https://example.org/lapvault/docs/\([^<]*\)</image>.*|\1|p' "$shots")
[ "$(echo "$named" | wc -w)" -ge 3 ] || fail "the metainfo has too few screenshots: $named"
for png in $named; do [ -f "$src/docs/$png" ] || fail "the screenshot $png is not in docs/"; done
report=$(desktop-file-validate "$work/root/usr/share/applications/lapvault.desktop" 2>&1) ||
  fail "desktop-file-validate ended with exit code $?"
[ -z "$report" ] || fail "desktop-file-validate: $report"

for page in "$work"/root/usr/share/man/man1/*.1.gz; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q '^EXIT STATUS' ||
    fail "$(basename "$page") has no EXIT STATUS"
done
for command in "$work"/root/usr/bin/*; do
  name=$(basename "$command")
  [ -e "$work/root/usr/share/man/man1/$name.1.gz" ] || fail "$name has no manual page"
  # No display is needed to answer these, and none may be opened.
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$command" --help 2>"$work/err") ||
    fail "$name --help ended with exit code $?"
  [ "$(echo "$out" | head -n 1 | cut -d ' ' -f 1-2)" = "Usage: $name" ] ||
    fail "$name --help does not begin with its usage line"
  [ ! -s "$work/err" ] || fail "$name --help wrote to standard error"
  # As installed: the launcher names its data folder, here inside the scratch root.
  wide=$(echo "$out" | sed "s|$work/root||g" | awk 'length > 80')
  [ -z "$wide" ] || fail "$name --help is wider than 80 columns: $wide"
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$command" --version 2>"$work/err") ||
    fail "$name --version ended with exit code $?"
  [ "$out" = "Lapvault 1.0" ] || fail "$name --version says '$out', not 'Lapvault 1.0'"
  code=0
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$command" --bogus 2>"$work/err") || code=$?
  [ "$code" -eq 2 ] || fail "$name --bogus ended with exit code $code, not 2"
  [ -z "$out" ] || fail "$name --bogus wrote to standard output"
  [ "$(wc -l < "$work/err")" -eq 1 ] && grep -q "^$name: unknown option --bogus" "$work/err" ||
    fail "$name --bogus does not name the option in one line: $(cat "$work/err")"
done
[ "$failures" -eq 0 ] || exit 1
echo "ok: lintian, AppStream, the desktop entry, the manual pages and the commands' options"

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
[ "$(od -An -c "$book/select.mem" | tr -d ' \n')" = '1\r\n3\r\nJoSmit.crr\r\n' ] ||
  { echo "FAILED: select.mem was not written back"; exit 1; }
[ "$(head -c 8 "$book/report.pdf")" = '%PDF-1.4' ] || { echo "FAILED: no report.pdf"; exit 1; }
echo "ok: the installed program runs in a book prepared by the installed launcher"

# The installed import finds the same book by default.
printf 'First name,Last name,Circuit,Qualifying\r\nJo,Smithers,Monza,1:23.456\r\n' >"$work/times.csv"
HOME="$work/home" "$work/root/usr/bin/lapvault-import" --apply "$work/times.csv"
grep -q '^       0   83456       0' "$book/JoSmit.crr" ||
  { echo "FAILED: the installed lapvault-import did not write the time"; exit 1; }
echo "ok: the installed lapvault-import writes into the launcher's book"
