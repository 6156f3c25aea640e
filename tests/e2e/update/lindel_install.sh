#!/usr/bin/env bash
# The Lindel that the updater writes is a working player: this build's Lindel is packed with
# mkfak, the real updater (started in an empty program folder, with the package beside it) writes
# it there on Enter, and the written Lindel, started as "Lindel f <film>", opens its play window
# at the film's size and plays: the picture in it changes while the film runs.
# Usage: lindel_install.sh <Lindel executable> <update executable> <mkfak tool> <screens>
set -euo pipefail
lindel=$1
updater=$2
mkfak=$3
screens=$4
mkdir -p "$screens"
source "$(dirname "$0")/../lib.sh"

use_private_settings
# No disc.
export TAVORA_DRIVES="d=$work/disc:cdrom"
mkdir -p "$work/disc"


# The updater's folder holds the updater and the package; the program folder starts empty.
mkdir "$work/updater" "$work/program"
cp "$updater" "$work/updater/update"
"$mkfak" "$lindel" "$work/updater/Lindel.fak"

# The updater's folder controls start in the folder it is started in: Enter updates there.
(cd "$work/program" && exec "$work/updater/update") > "$work/update.log" 2>&1 &
update=$!
pids+=("$update")
wait_for shown "Lindel更新程式" || fail "the updater did not appear"
import -window root "$screens/updater.png"
keys_to "Lindel更新程式" key Return
wait_for test -e "$work/program/Lindel" || fail "the updater wrote no Lindel"
sleep 0.5
import -window root "$screens/update-done.png"
xdotool key Return
wait "$update" || fail "the updater ended with $?"
cmp "$lindel" "$work/program/Lindel" || fail "the written Lindel differs from the packed one"
[ -x "$work/program/Lindel" ] || fail "the written Lindel cannot be run"

# A film long enough to watch it move, made on the spot.
film=$work/moving.mpg
ffmpeg -v error -f lavfi -i testsrc=size=160x120:rate=25:duration=30 -c:v mpeg1video \
  -b:v 300k -f mpeg "$film"

"$work/program/Lindel" f "$film" > "$work/lindel.log" 2>&1 &
player=$!
pids+=("$player")
wait_for shown "Lindel" || fail "the written Lindel showed no console"
wait_for shown "$film" || fail "the film named on the command line did not open"
play_window=$(viewable_named "$film")
xwininfo -id "$play_window" | grep -q "Width: 160" || fail "the play window is not the film's width"
xwininfo -id "$play_window" | grep -q "Height: 120" || fail "the play window is not the film's height"

# Playing: two pictures of the play window a second apart differ.
sleep 1
import -window "$play_window" "$work/first.png"
sleep 1
import -window "$play_window" "$work/second.png"
cp "$work/second.png" "$screens/installed-lindel-playing.png"
import -window root "$screens/installed-lindel.png"
changed=$(compare -metric AE "$work/first.png" "$work/second.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 100 ] 2>/dev/null || fail "the picture did not move ($changed pixels changed)"
kill -0 "$player" || fail "the written Lindel ended while the film played"
echo "PASS"
