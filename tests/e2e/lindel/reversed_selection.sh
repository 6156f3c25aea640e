#!/usr/bin/env bash
# Lindel plays a favourite stored with its end before its start: chosen in the favourites
# dialog (F9), the passage between its two times plays: from its start (Ctrl+Shift+Left, the
# earlier time) the position shown in the status bar moves on, and the bar shows the earlier
# time as the start.
# Usage: reversed_selection.sh <Lindel executable> <tavora-reg tool> <screenshots>
set -euo pipefail
lindel=$1
reg=$2
screens=$3
mkdir -p "$screens"
source "$(dirname "$0")/../lib.sh"
use_private_settings

# A 30-second film with a running clock in its picture.
film=$work/clock.mpg
ffmpeg -v error -f lavfi -i testsrc=duration=30:size=160x120:rate=25 -c:v mpeg1video \
  -b:v 300k "$film"
film_key="clock.mpg$(stat -c %s "$film")"
# From 20 s to 10 s: doubles of 20.0 and 10.0, little-endian.
cat > "$work/favourite.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Tavora\\Option]
"AutoOpen"=dword:00000000

[HKEY_CURRENT_USER\\Software\\Tavora\\$film_key\\Favorites\\1]
"From"=hex:00,00,00,00,00,00,34,40
"To"=hex:00,00,00,00,00,00,24,40
"Descript"="Backwards"
REG
"$reg" import "$work/favourite.reg" > /dev/null

"$lindel" "$film" > "$work/lindel.log" 2>&1 &
lindel_pid=$!
pids+=("$lindel_pid")
wait_for shown "Lindel" || fail "no console"
wait_for shown "$film" || fail "the film did not open"
sleep 1
keys_to "Lindel" key F9
wait_for shown "我的最愛" || fail "F9 showed no favourites dialog"
sleep 0.5
xdotool mousemove --window "$(viewable_named "我的最愛")" 80 40 click 1
sleep 0.3
import -window root "$screens/reversed-favourite.png"
keys_to "我的最愛" key Return
wait_for hidden "我的最愛" || fail "OK did not close the favourites dialog"

# To the selection's start (Ctrl+Shift+Left): the passage plays on from there.
sleep 0.5
keys_to "Lindel" key ctrl+shift+Left

# The status bar of the console: its panels of the position, the start and the end.
console=$(viewable_named "Lindel")
status_bar() {
  local height
  height=$(xwininfo -id "$console" | sed -n 's/ *Height: //p')
  import -window "$console" -crop "400x16+0+$((height - 18))" "$1"
}
sleep 1
status_bar "$work/status-1.png"
sleep 2
status_bar "$work/status-2.png"
import -window root "$screens/reversed-playing.png"
cp "$work/status-1.png" "$work/status-2.png" "$screens/"
changed=$(compare -metric AE "$work/status-1.png" "$work/status-2.png" null: 2>&1 || true)
[ "${changed%% *}" != 0 ] || fail "the position stood still: the passage did not play"
kill -0 "$lindel_pid" || fail "Lindel ended"
echo "PASS"
