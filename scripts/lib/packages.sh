# shellcheck shell=bash
# need_packages PKG...: makes sure the Debian packages are installed. As root it installs what
# is missing, saying so in one line and showing apt's log only when the install fails;
# otherwise it prints the one apt-get line to run and stops.
need_packages() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing the Debian packages ${missing[*]}" >&2
    local log
    log=$(mktemp)
    if ! { DEBIAN_FRONTEND=noninteractive apt-get update -q &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"; } >"$log" 2>&1; then
      cat "$log" >&2
      rm -f "$log"
      echo "apt-get could not install ${missing[*]}" >&2
      exit 1
    fi
    rm -f "$log"
  else
    echo "Lapvault needs these Debian packages first:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}

# The header-only parsers of the games' results files, which every build of the program needs
# (the Windows and browser builds read the same headers).
parser_packages() {
  echo nlohmann-json3-dev librapidxml-dev
}

# The packages that build the Windows programs and run them under Wine.
windows_packages() {
  echo mingw-w64 g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine wine64 nsis zip
}
