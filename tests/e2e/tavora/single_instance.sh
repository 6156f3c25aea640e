#!/usr/bin/env bash
# Starts two plain players (the program under another name), then the classroom beside them, then
# a second classroom, which is refused with "Tavora已執行!" in a box of the program's title and
# creates no console.
# Usage: single_instance.sh <Tavora executable> <folder for screenshots>
set -euo pipefail
tavora=$1
screens=$2
mkdir -p "$screens"
source "$(dirname "$0")/../lib.sh"

use_private_settings
# No disc.
export TAVORA_DRIVES="d=$work/disc:cdrom"
mkdir -p "$work/disc"


# Top-level windows as "id name" lines.
windows() { xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) "\(.*\)": .*/\1 \2/p'; }
window_pid() { xprop -id "$1" _NET_WM_PID 2>/dev/null | sed -n 's/.* = //p'; }
# Names of the windows of a process.
names_of() {
  windows | while read -r id name; do
    [ "$(window_pid "$id")" = "$1" ] && echo "$name"
  done
  true
}
count_named() { windows | awk -v n="$1" '{ $1 = ""; sub(/^ /, ""); if ($0 == n) c++ } END { print c + 0 }'; }
has_window() { names_of "$1" | grep -qxF "$2"; }

# Under another name and without arguments the program is a plain player; several may run, and
# they do not block the classroom.
mkdir "$work/player"
cp "$tavora" "$work/player/player"
cp "$(dirname "$tavora")"/libDidiza32.so "$work/player/" 2>/dev/null || true
for n in 1 2; do
  "$work/player/player" > "$work/player$n.log" 2>&1 &
  player=$!
  pids+=("$player")
  wait_for has_window "$player" "Lindel" || fail "plain player $n did not start"
done

"$tavora" 2 > "$work/first.log" 2>&1 &
first=$!
pids+=("$first")
wait_for has_window "$first" "Tavora" || fail "the classroom console did not appear"

"$tavora" 2 > "$work/second.log" 2>&1 &
second=$!
pids+=("$second")
wait_for has_window "$second" "Tavora V1.2.1" || fail "the second classroom showed no message"
import -window root "$screens/second-classroom.png"
[ "$(names_of "$second" | grep -cxF "Tavora")" = 0 ] || fail "a second console was created"
[ "$(count_named "Tavora")" = 1 ] || fail "more than one classroom console"
kill -0 "$first" || fail "the first classroom ended"
echo "PASS"
