#!/bin/bash
# need_packages with stand-ins for dpkg-query, apt-get and id on PATH: nothing is printed when
# everything is there; an install as root says one line and shows apt's log only when it
# fails; anyone else is told the one apt-get line to run.
# Usage: packages_test.sh SOURCE_DIR
set -u
src="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
failures=0
check() {  # check WHAT CONDITION...
  what="$1"; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# dpkg-query knows the packages listed in $work/installed; apt-get talks a lot, records what it
# was asked, and fails when $work/apt-fails exists; id is root when $work/root exists.
cat > "$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
for last; do :; done
grep -qx "$last" "$STUBS/installed" && printf 'install ok installed'
STUB
cat > "$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $*" >> "$STUBS/asked"
for i in 1 2 3 4 5; do echo "Reading package lists... line $i"; done
echo "W: a warning of apt" >&2
[ ! -e "$STUBS/apt-fails" ]
STUB
cat > "$work/bin/id" <<'STUB'
#!/bin/sh
if [ -e "$STUBS/root" ]; then echo 0; else echo 1000; fi
STUB
chmod +x "$work"/bin/*
printf 'cmake\n' > "$work/installed"

run() {  # run PACKAGE...: need_packages in a shell of its own; output in out, err, code
  rm -f "$work/asked"
  STUBS="$work" PATH="$work/bin:$PATH" bash -c \
    'source "$1/scripts/lib/packages.sh"; shift; need_packages "$@"; echo "went on"' \
    _ "$src" "$@" >"$work/out" 2>"$work/err"
  code=$?
}

touch "$work/root"
run cmake
check "nothing missing: it goes on" grep -qx "went on" "$work/out"
check "nothing missing: nothing is printed" [ ! -s "$work/err" ]
check "nothing missing: apt is not asked" [ ! -e "$work/asked" ]

run cmake scdoc lintian
check "an install as root goes on" [ "$code" -eq 0 ]
check "an install says one line" [ "$(wc -l < "$work/err")" -eq 1 ]
check "the line names what is installed" grep -q 'scdoc lintian$' "$work/err"
check "apt's talk is not shown" [ "$(cat "$work/out")" = "went on" ]
check "apt installs only what is missing" grep -qx 'apt-get install -y -q scdoc lintian' \
  "$work/asked"

touch "$work/apt-fails"
run cmake scdoc
check "a failed install stops with exit code 1" [ "$code" -eq 1 ]
check "and goes no further" [ ! -s "$work/out" ]
check "a failed install shows apt's log" grep -q 'W: a warning of apt' "$work/err"
check "and says what could not be installed" grep -q 'could not install scdoc' "$work/err"
rm "$work/apt-fails"

rm "$work/root"
run cmake scdoc
check "without root it stops" [ "$code" -eq 1 ]
check "without root it names the apt-get line" grep -q 'sudo apt-get install -y scdoc' \
  "$work/err"
check "without root apt is not asked" [ ! -e "$work/asked" ]

[ "$failures" -eq 0 ]
