# prepare_book DIR DATA: makes DIR a book directory. The installation files of DATA that are
# missing there (in any letter case, as the program looks them up) are copied in; a file the
# book already has is never overwritten.
prepare_book() {
  local book="$1" data="$2"
  if [ -e "$book" ] && [ ! -d "$book" ]; then
    echo "lapvault: $book is not a directory" >&2
    return 1
  fi
  mkdir -p "$book" 2>/dev/null || {
    echo "lapvault: cannot create the book directory $book" >&2
    return 1
  }
  local source name
  for source in "$data"/*; do
    name=$(basename "$source")
    if find "$book" -maxdepth 1 -iname "$name" -print -quit | grep -q .; then
      continue
    fi
    # Copy beside it and rename, so an interrupted copy never leaves half a file in the book.
    cp "$source" "$book/.lapvault-copy.$$" && mv "$book/.lapvault-copy.$$" "$book/$name" || {
      rm -f "$book/.lapvault-copy.$$"
      echo "lapvault: cannot copy $name into $book" >&2
      return 1
    }
  done
}
