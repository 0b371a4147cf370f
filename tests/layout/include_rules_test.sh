#!/bin/sh
# The folders keep the design only while their includes keep to it: the machine
# (src/platform) knows the operating system through the interfaces of host/ alone, no host
# folder knows another, nothing above the machine sees a host folder or a backend, the layers
# above it include downwards only, and in the import the CSV and results readers reach the
# merge, never the other way nor each other. tsort finds a loop among the files' own includes.
# Usage: include_rules_test.sh SOURCE_DIR
set -eu
src="$1/src"
cd "$src"
failures=0

# layer FILE: the layer a file (or an include path, which is relative to src/) belongs to.
layer() {
  case "$1" in
    platform/host/*/*) echo "host/$(echo "$1" | cut -d/ -f3)" ;;
    platform/host/*) echo host ;;
    platform/backends/*) echo backends ;;
    platform/*) echo machine ;;
    import/results/*) echo import/results ;;
    import/*/*) echo "import/$(echo "$1" | cut -d/ -f2)" ;;
    *) echo "${1%%/*}" ;;
  esac
}

# allowed FROM TO: whether a file of layer FROM may include one of layer TO.
allowed() {
  [ "$1" = "$2" ] && return 0
  case "$1:$2" in
    machine:host | host:machine | host/*:machine | host/*:host) return 0 ;;
    backends:machine | backends:host | backends:host/*) return 0 ;;
    toolkit:machine | toolkit:host | toolkit:store) return 0 ;;
    store:machine | store:host) return 0 ;;
    # The merge is the one way into the book; what reads CSV files and what reads results
    # files lean on it and never on each other, and the merge knows neither.
    import/*:machine | import/*:host | import/*:store) return 0 ;;
    import/csv:import/merge | import/results:import/merge) return 0 ;;
    # The laps lapvault-live keeps are read as results files, in the form it writes them; the
    # live map of iRacing has the layout of its telemetry files, read by the same code.
    import/results:import/live | import/live:import/merge | import/live:import/results) return 0 ;;
    screens:machine | screens:host | screens:toolkit | screens:store) return 0 ;;
    shell:machine | shell:host | shell:toolkit | shell:store | shell:screens | shell:import/*) return 0 ;;
    app:*) return 0 ;;
  esac
  return 1
}

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
for file in $(find platform toolkit store import screens shell app -name '*.h' -o -name '*.cpp' | sort); do
  from=$(layer "$file")
  for included in $(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file"); do
    [ -f "$included" ] || continue  # generated (the font table)
    to=$(layer "$included")
    if ! allowed "$from" "$to"; then
      echo "FAILED: $file ($from) includes $included ($to)"
      failures=$((failures + 1))
    fi
    # Only headers take part in a loop; a source file is included by nobody.
    echo "$file $included" >>"$edges"
  done
done
if ! tsort "$edges" >/dev/null 2>&1; then
  echo "FAILED: the includes run in a loop:"
  tsort "$edges" 2>&1 >/dev/null | sed 's/^/  /'
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "ok: $(wc -l <"$edges") includes keep to the layers, without a loop"
[ "$failures" -eq 0 ]
