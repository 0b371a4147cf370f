#!/bin/sh
# The trip a league makes with the printed report, through the real spreadsheets: report.csv
# opened in Gnumeric and in LibreOffice, saved as CSV (directly, and by way of an xlsx file),
# and imported again, into an empty book and into the book it came from. Both must give the
# book's driver files byte for byte. The fixture book (round_trip_book/) has accents, a
# formula-like team, texts that begin with an apostrophe or a minus, blanks around names,
# equal times, zeros, 10-minute times and times LibreOffice cuts (59999 ms) or rounds (80005).
# report.pdf is opened with mutool, Ghostscript, poppler and qpdf.
# Usage: spreadsheet_round_trip_test.sh SOURCE_DIR LAPVAULT_REPLAY LAPVAULT_IMPORT
# Exit code 77 (skipped) where Gnumeric, LibreOffice or a PDF reader is not installed.
set -u
src="$1"
replay="$2"
import="$3"
for tool in ssconvert soffice mutool gs pdftotext qpdf; do
  command -v "$tool" >/dev/null || {
    echo "skipped: $tool is not installed (scripts/test installs it)"
    exit 77
  }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fixture="$src/tests/import/round_trip_book"
failures=0
check() {  # check WHAT CONDITION...
  what="$1"
  shift
  if "$@"; then echo "ok: $what"; else
    echo "FAILED: $what"
    failures=$((failures + 1))
  fi
}

# A book of the installation files and, given a folder, its driver files.
new_book() {  # new_book DIR [DRIVERS]
  mkdir -p "$1"
  cp "$src"/data/* "$1"/
  [ $# -lt 2 ] || cp "$2"/*.crr "$1"/
}

new_book "$work/book" "$fixture"
printf 'wait 1500\ntype p\nwait 300\ntype x\nwait 200\ntype x\n' >"$work/print.replay"
(cd "$work/book" && "$replay" ../print.replay >/dev/null)
check "the report is printed" [ -s "$work/book/report.csv" ] && [ -s "$work/book/report.pdf" ]

# --- The PDF in four readers ---
pdf="$work/book/report.pdf"
check "qpdf finds nothing wrong" sh -c "qpdf --check '$pdf' >'$work/qpdf.out'"
check "poppler reads every page" sh -c "pdftotext '$pdf' - | grep -q 'Page 1 of'"
# Debian's mutool says once that it was built without colour management; that is no warning
# about the file.
mutool draw -q -F txt -o "$work/mutool.txt" "$pdf" 2>"$work/mutool.err"
check "mutool draws every page" [ $? -eq 0 ]
check "mutool has no warning about the file" \
  sh -c "! grep -v '^warning: ICC support is not available' '$work/mutool.err'"
check "mutool reads the text" grep -q "Classification per circuit" "$work/mutool.txt"
check "Ghostscript renders every page without a warning" \
  sh -c "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage '$pdf' >'$work/gs.out' 2>&1 && [ ! -s '$work/gs.out' ]"

# --- The spreadsheets ---
# Gnumeric: CSV to CSV, and CSV to xlsx to CSV.
mkdir -p "$work/out"
ssconvert "$work/book/report.csv" "$work/out/gnumeric.csv" 2>/dev/null
ssconvert "$work/book/report.csv" "$work/gnumeric.xlsx" 2>/dev/null
ssconvert "$work/gnumeric.xlsx" "$work/out/gnumeric-xlsx.csv" 2>/dev/null

# LibreOffice starts slowly, so each start converts all it can; in a profile of the test's own. The CSV is opened as a user opens it, comma-separated in UTF-8,
# with "detect special numbers" on (times become times) and off.
soffice_convert() {  # soffice_convert OUTDIR TARGET OPTION FILE...: the files after the target
  outdir="$1"
  target="$2"
  option="$3"
  shift 3
  soffice -env:UserInstallation="file://$work/lo-profile" --headless --norestore "$option" \
    --convert-to "$target" --outdir "$outdir" "$@" >"$work/soffice.log" 2>&1 ||
    cat "$work/soffice.log"
}
csv_out='csv:Text - txt - csv (StarCalc):44,34,76,1'
special="--infilter=CSV:44,34,76,1,,1033,false,true"
plain="--infilter=CSV:44,34,76,1,,1033,false,false"
soffice_convert "$work/lo-special" "$csv_out" "$special" "$work/book/report.csv"
soffice_convert "$work/lo-plain" "$csv_out" "$plain" "$work/book/report.csv"
soffice_convert "$work/lo-xlsx" xlsx "$special" "$work/book/report.csv"
soffice_convert "$work/lo-back" "$csv_out" --norestore "$work/lo-xlsx/report.xlsx"
cp "$work/lo-special/report.csv" "$work/out/libreoffice.csv"
cp "$work/lo-plain/report.csv" "$work/out/libreoffice-plain-numbers.csv"
cp "$work/lo-back/report.csv" "$work/out/libreoffice-xlsx.csv"
# What the spreadsheets write is not what Lapvault wrote: the test would prove nothing else.
check "LibreOffice writes times of its own form" grep -q ',00:59.99,' "$work/out/libreoffice.csv"
check "Gnumeric writes times with hours" grep -q ',00:01:12.350,' "$work/out/gnumeric.csv"

check "five CSV files come back from the spreadsheets" [ "$(ls "$work/out" | wc -l)" -eq 5 ]

# --- Back into a book ---
same_drivers() {  # same_drivers BOOK: exactly the fixture's driver files, byte for byte
  [ "$(cd "$1" && ls -- *.crr)" = "$(cd "$fixture" && ls -- *.crr)" ] || return 1
  for file in "$fixture"/*.crr; do
    cmp -s "$file" "$1/$(basename "$file")" || return 1
  done
}
for csv in "$work"/out/*.csv; do
  name=$(basename "$csv" .csv)
  failed_before=$failures
  new_book "$work/empty-$name"
  "$import" --book "$work/empty-$name" --apply "$csv" >"$work/empty-$name.out" 2>&1
  check "$name: every row goes into an empty book" [ $? -eq 0 ]
  check "$name: the empty book gets the driver files byte for byte" same_drivers "$work/empty-$name"
  new_book "$work/original-$name" "$fixture"
  "$import" --book "$work/original-$name" --apply "$csv" >"$work/original-$name.out" 2>&1
  check "$name: every row goes into the original book" [ $? -eq 0 ]
  check "$name: nothing changes in the original book" \
    grep -q "drivers created: 0; teams set: 0; times improved: 0;" "$work/original-$name.out"
  check "$name: the original book's driver files stay byte for byte" same_drivers "$work/original-$name"
  [ "$failures" -eq "$failed_before" ] || cat "$work/empty-$name.out" "$work/original-$name.out"
done

[ "$failures" -eq 0 ] || {
  echo "$failures checks failed"
  exit 1
}
echo "all checks passed"
