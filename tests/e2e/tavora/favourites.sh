#!/usr/bin/env bash
# The classroom on the demo disc: a favourite added while the film plays is in the registry the
# moment OK is pressed (the program is then killed outright), and the next run lists it and plays
# it as the selection. A frame captured from the decoder is saved as a 24-bit bitmap.
# Usage: favourites.sh <Tavora executable> <tavora-reg tool> <disc folder> <demo.reg> <screens>
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
use_demo_disc "$@"

favourites="Software\\Tavora\\$film_key\\Favorites"

start_classroom first
keys_to "Tavora" key F8
wait_for shown "加到我的最愛" || fail "F8 showed no add-favourite dialog"
sleep 2
keys_to "加到我的最愛" type "Kept line"
import -window root "$screens/add-favourite.png"
xdotool key Return
wait_for hidden "加到我的最愛" || fail "OK did not close the dialog"
kill -9 "$classroom"
wait "$classroom" 2>/dev/null || true

exported=$("$reg" export "$favourites")
echo "$exported"
grep -q '"Descript"="Kept line"' <<< "$exported" || fail "the confirmed favourite was lost"
grep -q '^\[.*\\Favorites\\1\]$' <<< "$exported" || fail "the favourite is not number 1"
grep -q '"From"=hex:' <<< "$exported" || fail "From is not binary"

start_classroom second
keys_to "Tavora" key F9
wait_for shown "我的最愛" || fail "F9 showed no favourites dialog"
sleep 1
# A click on the first row chooses it.
xdotool mousemove --window "$(viewable_named "我的最愛")" 80 40 click 1
sleep 0.5
import -window root "$screens/favourites.png"
keys_to "我的最愛" key Return
wait_for hidden "我的最愛" || fail "OK did not close the favourites dialog"
sleep 1
import -window root "$screens/played-as-selection.png"

# F10 captures the decoded frame into the picture window; saved from there it is a 24-bit bitmap
# of the film's decoded size (352 x 288 for the PAL demo film).
IFS=, read -r width height < <(ffprobe -v error -select_streams v:0 \
  -show_entries stream=width,height -of csv=p=0 "$disc/MPEGAV/AVSEQ01.DAT")
film_size="$width $height"
keys_to "Tavora" key F10
wait_for shown "抓取的影像" || fail "F10 showed no picture"
import -window root "$screens/capture.png"
keys_to "抓取的影像" key alt+f
sleep 0.5
xdotool key s
sleep 1
xdotool type "$work/frame.bmp"
xdotool key Return
wait_for test -s "$work/frame.bmp" || fail "the picture was not saved"
[ "$(identify -format '%w %h %m' "$work/frame.bmp")" = "$film_size BMP3" ] ||
  fail "the saved picture is not a bitmap of $film_size"
[ "$(od -An -tu2 -j28 -N2 "$work/frame.bmp" | tr -d ' ')" = 24 ] || fail "not 24 bits per pixel"
kill -0 "$classroom" || fail "the classroom ended"
echo "PASS"
