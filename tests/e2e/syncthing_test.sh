#!/bin/bash
# One book on two machines through Syncthing: two real Syncthing instances on this machine,
# each with a book prepared by lapvault-launcher and worked by the real lapvault-replay.
# - A driver saved on A arrives on B.
# - B's program, open on that driver meanwhile, refuses to save over A's version: "File edited!".
# - Both changing the driver while the link is cut leave a conflict copy; B's next start merges
#   it, both edits are in the one driver, and no second driver appears on either machine.
# - The lock and the temporary files never travel.
# The instances talk over 127.0.0.1 only: no discovery, relays, NAT, usage reports or upgrade
# checks; ports and API keys of their own; homes in a temporary folder; every wait is bounded,
# and the instances are stopped at the end whatever happens.
# Usage: syncthing_test.sh SOURCE_DIR LAPVAULT_REPLAY
set -u
src="$1"
replay="$2"
if ! command -v syncthing >/dev/null || ! command -v curl >/dev/null; then
  echo "skipped: syncthing and curl are needed (scripts/test installs them)"
  exit 77
fi
work=$(mktemp -d)
pids=""
stop() {
  for pid in $pids; do kill "$pid" 2>/dev/null; done
  for pid in $pids; do wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap stop EXIT
failures=0
check() {  # check WHAT CONDITION...
  what="$1"
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
# A step the rest depends on: the test ends at its failure, with the instances' logs.
must() {  # must WHAT CONDITION...
  what="$1"
  shift
  "$@" && return 0
  echo "FAILED: $what"
  show_runs
  for side in a b; do
    echo "--- Syncthing $side:"
    tail -n 20 "$work/$side-home/log" 2>/dev/null
  done
  exit 1
}
show_runs() {
  for out in "$work"/*.out; do
    [ -e "$out" ] || continue
    echo "--- $(basename "$out" .out):"
    cat "$out"
  done
}
# Polls the condition for at most SECONDS.
within() {  # within SECONDS CONDITION...
  local tries=$(($1 * 5))
  shift
  while [ "$tries" -gt 0 ]; do
    "$@" && return 0
    sleep 0.2
    tries=$((tries - 1))
  done
  return 1
}

used=" "
free_port() {
  local port
  for port in $(shuf -i 20000-60000 -n 100); do
    case "$used" in *" $port "*) continue ;; esac
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      used="$used$port "
      echo "$port"
      return 0
    fi
  done
  return 1
}

# Each side: a book as the launcher prepares it (with its .stignore), Syncthing's folder marker,
# a key pair and a device ID, two ports and an API key.
for side in a b; do
  must "the book of $side is prepared" "$src/packaging/lapvault-launcher" --prepare-only \
    --data "$src/data" "$work/$side"
  mkdir "$work/$side/.stfolder"
  id=$(syncthing generate --home="$work/$side-home" --no-default-folder --skip-port-probing \
    2>&1 | sed -n 's/.*Device ID: *//p')
  must "Syncthing $side has a device ID" [ -n "$id" ]
  eval "id_$side=\$id"
  eval "sync_$side=$(free_port)"
  eval "gui_$side=$(free_port)"
  eval "key_$side=lapvault-test-$side-$$-$RANDOM"
done

configure() {  # configure SIDE PEER
  local self peer
  eval "self=\$id_$1 peer=\$id_$2 listen=\$sync_$1 peer_port=\$sync_$2 gui=\$gui_$1 key=\$key_$1"
  cat >"$work/$1-home/config.xml" <<XML
<configuration version="36">
    <folder id="book" label="Lapvault" path="$work/$1" type="sendreceive" rescanIntervalS="3600" fsWatcherEnabled="false">
        <device id="$self"></device>
        <device id="$peer"></device>
        <minDiskFree unit="%">0</minDiskFree>
        <maxConflicts>-1</maxConflicts>
    </folder>
    <device id="$self" name="$1" compression="metadata" introducer="false">
        <address>dynamic</address>
    </device>
    <device id="$peer" name="$2" compression="metadata" introducer="false">
        <address>tcp://127.0.0.1:$peer_port</address>
    </device>
    <gui enabled="true" tls="false">
        <address>127.0.0.1:$gui</address>
        <apikey>$key</apikey>
    </gui>
    <options>
        <listenAddress>tcp://127.0.0.1:$listen</listenAddress>
        <globalAnnounceEnabled>false</globalAnnounceEnabled>
        <localAnnounceEnabled>false</localAnnounceEnabled>
        <relaysEnabled>false</relaysEnabled>
        <natEnabled>false</natEnabled>
        <urAccepted>-1</urAccepted>
        <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
        <crashReportingEnabled>false</crashReportingEnabled>
        <startBrowser>false</startBrowser>
        <minHomeDiskFree unit="%">0</minHomeDiskFree>
        <reconnectionIntervalS>1</reconnectionIntervalS>
    </options>
</configuration>
XML
}
configure a b
configure b a

api() {  # api SIDE METHOD PATH
  local port key
  eval "port=\$gui_$1 key=\$key_$1"
  curl -s -m 10 -X "$2" -H "X-API-Key: $key" "http://127.0.0.1:$port$3"
}
scan() { api "$1" POST "/rest/db/scan?folder=book" >/dev/null; }
connected() { api "$1" GET /rest/system/connections | grep -Eq '"connected": *true'; }
disconnected() { ! connected "$1"; }
same() { cmp -s "$work/a/$1" "$work/b/$1"; }
conflict_copies() { find "$work/$1" -maxdepth 1 -name 'JoSmit.sync-conflict-*.crr' | wc -l; }
has_conflict_copy() { [ "$(conflict_copies "$1")" -eq 1 ]; }

# The driver as a machine had it before the sharing began: Jo Smithers with no times.
printf 'Jo\r\nSmithers\r\nTeam A\r\n' >"$work/a/JoSmit.crr"
for c in $(seq 16); do printf '       0       0       0\r\n' >>"$work/a/JoSmit.crr"; done
printf '1\r\n1\r\n' >"$work/a/select.mem"
cp "$work/a/select.mem" "$work/b/select.mem"

for side in a b; do
  STNODEFAULTFOLDER=1 STNOUPGRADE=1 syncthing serve --home="$work/$side-home" --no-browser \
    --no-restart --no-upgrade --logfile="$work/$side-home/log" >/dev/null 2>&1 &
  pids="$pids $!"
done
answers() { api "$1" GET /rest/system/ping | grep -q pong; }
must "A answers its API" within 30 answers a
must "B answers its API" within 30 answers b
must "A and B connect" within 30 connected a
scan a
must "the book of A arrives on B" within 30 same JoSmit.crr

# Lapvault on one side, through a replay script; the output is kept beside the books.
run() {  # run SIDE NAME SCRIPT
  printf '%b' "$3" >"$work/$2.replay"
  (cd "$work/$1" && "$replay" "$work/$2.replay" >"$work/$2.out" 2>&1)
}
# The time box of a circuit's row (1..16) and kind (1 Practice, 2 Qualifying, 3 Race).
box() { echo "$((180 + 120 * $2)) $((50 + 20 * $1))"; }
save_time() {  # save_time SIDE NAME CIRCUIT KIND DIGITS
  run "$1" "$2" "wait 1500\ntype m\nwait 400\nclick $(box "$3" "$4")\ntype $5\\\\r\nwait 1000\nclick 610 435\nwait 1500\ntype x\n"
}

# A driver saved on A arrives on B.
save_time a first-save 1 1 9
check "A saves the driver" [ $? -eq 0 ]
# A program killed while writing left a temporary file behind; Syncthing never takes it.
printf 'half' >"$work/a/.lapvault-Ab12Cd"
scan a
check "the driver saved on A arrives on B" within 30 same JoSmit.crr
check "its time is there" grep -q '^       9       0       0' "$work/b/JoSmit.crr"
settled() {
  api "$1" GET "/rest/db/status?folder=book" | tr -d ' \n' | grep -q '"needTotalItems":0,.*"state":"idle"'
}
must "B has all that A has" within 30 settled b
check "the temporary file stays on A" [ ! -e "$work/b/.lapvault-Ab12Cd" ]

# B has the driver open when A saves it again: B's save is refused, its edits stay on screen.
# The run's screenshots go into its book, the only folder it writes; the held one is a FIFO,
# which Syncthing passes over.
mkfifo "$work/b/hold.png"
printf '%b' "wait 1500\ntype m\nwait 400\nclick $(box 1 3)\ntype 5\\\\r\nwait 1000\nshot reached.png\nshot hold.png\nclick 610 435\nwait 1500\nexpect-text 230 440 \"File edited!\"\nexpect-text 481 71 \" 0m00.005s\"\nclick 550 435\nwait 1500\ntype x\n" >"$work/edited.replay"
(cd "$work/b" && "$replay" "$work/edited.replay" >"$work/edited.out" 2>&1) &
held=$!
must "B's program has the driver open" within 30 [ -s "$work/b/reached.png" ]
save_time a second-save 1 2 7
scan a
must "A's second save arrives on B" within 30 grep -q '^       9       7       0' "$work/b/JoSmit.crr"
cat "$work/b/hold.png" >/dev/null
wait "$held"
check "B's save says \"File edited!\" and keeps the edits on screen" [ $? -eq 0 ]
check "B's refused save wrote nothing" grep -q '^       9       7       0' "$work/b/JoSmit.crr"

# While the link is cut, each side changes the same driver.
api a POST "/rest/system/pause?device=$id_b" >/dev/null
api b POST "/rest/system/pause?device=$id_a" >/dev/null
must "the link is cut" within 30 disconnected a
save_time a apart-a 2 2 3
save_time b apart-b 2 3 4
scan a
scan b
api a POST "/rest/system/resume?device=$id_b" >/dev/null
api b POST "/rest/system/resume?device=$id_a" >/dev/null
must "the link is back" within 30 connected a
check "the versions leave a conflict copy on B" within 30 has_conflict_copy b
check "and on A" within 30 has_conflict_copy a
check "both have the same driver file" within 30 same JoSmit.crr

# B's next start merges the copy: both edits in the one driver, and no second driver.
run b merged "wait 1500\nexpect-text 230 150 \"1 conflict copy merged:\"\nexpect-text 230 165 \"1 time improved.\"\ntype \\\\r\nwait 100\ntype d\nwait 500\nexpect-text 100 50 \"Jo\"\nexpect-text 100 65 \"        \"\ntype \\\\e\nwait 300\ntype x\n"
check "B's next start merges the copy and shows one driver" [ $? -eq 0 ]
check "the driver holds both edits" grep -q '^       0       3       4' "$work/b/JoSmit.crr"
check "the copy is kept as .merged on B" [ "$(find "$work/b" -maxdepth 1 -name '*.crr.merged' | wc -l)" -eq 1 ]
check "and is no driver file there" [ "$(conflict_copies b)" -eq 0 ]
scan b
check "the merged driver arrives on A" within 30 same JoSmit.crr
check "where the copy is gone too" within 30 [ "$(conflict_copies a)" -eq 0 ]

# The lock and the temporary files stayed where they were made.
for side in a b; do
  api "$side" GET "/rest/db/browse?folder=book" >"$work/$side-index.json"
  check "the index of $side holds the driver" grep -q '"JoSmit.crr"' "$work/$side-index.json"
  check "the index of $side holds no lock or temporary file" \
    [ "$(grep -c '\.lapvault' "$work/$side-index.json")" -eq 0 ]
done

if [ "$failures" -ne 0 ]; then
  show_runs
  echo "$failures failed"
  exit 1
fi
echo "all passed"
