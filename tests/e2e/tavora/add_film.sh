#!/usr/bin/env bash
# The classroom adds a film of the learner's own from the file menu: the SRT files beside the film
# are proposed, OK imports and registers it (two characters the code pages lack are reported) and
# opens it with its subtitles; the next run lists it in the film selection and opens it from its
# file.
# Usage: add_film.sh <Tavora executable> <tavora-reg tool> <film.mpg> <subtitle fixtures> <screens>
set -euo pipefail
tavora=$1
reg=$2
fixture_film=$3
subtitles=$4
screens=$5
mkdir -p "$screens"
source "$(dirname "$0")/../lib.sh"

use_private_settings
export TAVORA_DRIVES=
export XDG_DATA_HOME=$work/data
mkdir -p "$work/media"
film=$work/media/lesson.mpg
cp "$fixture_film" "$film"
cp "$subtitles/pair_en.srt" "$work/media/lesson.en.srt"
cp "$subtitles/pair_zh.srt" "$work/media/lesson.zh.srt"
key=lesson.mpg$(stat -c %s "$film")


start_classroom() {
  "$tavora" 2 > "$work/$1.log" 2>&1 &
  classroom=$!
  pids+=("$classroom")
  wait_for shown "選取影片" || fail "the console offered no film selection"
}

start_classroom first
keys_to "選取影片" key Escape
wait_for shown "Tavora" || fail "no console"
keys_to "Tavora" key alt+f
sleep 0.5
xdotool key n
wait_for shown "加入影片" || fail "the file menu's item showed no add-film dialog"
keys_to "加入影片" type --delay 5 "$film"
xdotool key Tab
sleep 0.5
import -window "$(viewable_named "加入影片")" "$screens/add-film.png"
xdotool key Return
# The characters the code pages lack are counted in a box of the program's title.
wait_for shown "Tavora V1.2.1" || fail "no report of the replaced characters"
keys_to "Tavora V1.2.1" key Return
wait_for shown "Tavora - lesson" || fail "the added film did not open"
sleep 1
import -window root "$screens/added-film-playing.png"

exported=$("$reg" export "Software\\Tavora\\$key")
echo "$exported"
grep -q '"Title"="lesson"' <<< "$exported" || fail "no title"
grep -q "\"FilmFile\"=\"$film\"" <<< "$exported" || fail "no film file"
grep -q "\"SubTitle\"=\"$XDG_DATA_HOME/tavora/films/$key.TCD\"" <<< "$exported" ||
  fail "the subtitles are not in the films folder"
for extension in TCD STL CHI; do
  [ -s "$XDG_DATA_HOME/tavora/films/$key.$extension" ] || fail "no $extension file"
done
kill "$classroom"
wait "$classroom" 2>/dev/null || true

start_classroom second
selection=$(viewable_named "選取影片")
# A click on the first row chooses it.
xdotool mousemove --window "$selection" 60 32 click 1
sleep 0.5
import -window "$selection" "$screens/selection-lists-added-film.png"
keys_to "選取影片" key Return
wait_for shown "Tavora - lesson" || fail "the listed film did not open from its file"
kill -0 "$classroom" || fail "the classroom ended"
echo "PASS"
