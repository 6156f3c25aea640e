#!/usr/bin/env bash
# Starts Lindel with a library folder whose libmpv.so.2 lacks libmpv's functions: it shows its
# player-missing message in a box of the program's title, builds no console on the screen, and
# ends once the message is closed. The same build with the real libmpv shows its console.
# Usage: without_libmpv.sh <Lindel executable> <folder holding the false libmpv.so.2> <screenshots>
set -euo pipefail
lindel=$1
false_libraries=$2
screens=$3
mkdir -p "$screens"
source "$(dirname "$0")/../lib.sh"
use_private_settings

LD_LIBRARY_PATH=$false_libraries "$lindel" > "$work/without.log" 2>&1 &
without=$!
pids+=("$without")
wait_for shown "Lindel 1.2.2" || fail "no message without libmpv"
import -window root "$screens/without-libmpv.png"
hidden "Lindel" || fail "a console was shown without libmpv"
keys_to "Lindel 1.2.2" key Return
for _ in $(seq 50); do kill -0 "$without" 2>/dev/null || break; sleep 0.2; done
! kill -0 "$without" 2>/dev/null || fail "Lindel went on after the message"
wait "$without" || fail "Lindel ended with status $? after the message"

"$lindel" > "$work/with.log" 2>&1 &
pids+=("$!")
wait_for shown "Lindel" || fail "no console with libmpv"
hidden "Lindel 1.2.2" || fail "the player-missing message with libmpv"
echo "PASS"
