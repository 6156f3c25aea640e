#!/usr/bin/env bash
# Films with the subtitles learners really have become classroom films through the file menu's
# add-film dialog: an English SRT with a bilingual Simplified/English SRT, the same as ASS, and
# both as tracks inside an MKV film. Each plays with the English sentence (two cues joined into
# one) and its Chinese in Traditional characters, without the English repeated in the Chinese.
# Usage: any_subtitles.sh <Tavora executable> <subtool> <film.mpg> <screens>
set -euo pipefail
tavora=$1
subtool=$2
fixture_film=$3
screens=$4
mkdir -p "$screens"
source "$(dirname "$0")/../lib.sh"

use_private_settings
export TAVORA_DRIVES=
export XDG_DATA_HOME=$work/data
media=$work/media
mkdir -p "$media"

cat > "$work/en.srt" <<'SRT'
1
00:00:00,000 --> 00:00:01,400
The more we delay the labor,

2
00:00:01,450 --> 00:00:03,000
the firmer the grasp of the ice will become.
SRT
# Fan subtitles: timed on their own, 200 ms late, each cue Simplified Chinese over its English.
cat > "$work/zh.srt" <<'SRT'
1
00:00:00,200 --> 00:00:01,500
分娩拖得越久，
The more we delay the labor,

2
00:00:01,600 --> 00:00:03,000
冰就抓得越紧。
the firmer the grasp of the ice will become.
SRT
ffmpeg -v error -i "$work/en.srt" "$work/en.ass"
ffmpeg -v error -i "$work/zh.srt" "$work/zh.ass"

cp "$fixture_film" "$media/lesson-srt.mpg"
cp "$work/en.srt" "$media/lesson-srt.en.srt"
cp "$work/zh.srt" "$media/lesson-srt.zh.srt"
cp "$fixture_film" "$media/lesson-ass.mpg"
cp "$work/en.ass" "$media/lesson-ass.en.ass"
cp "$work/zh.ass" "$media/lesson-ass.zh.ass"
ffmpeg -v error -i "$fixture_film" -i "$work/en.srt" -i "$work/zh.ass" -map 0 -map 1 -map 2 \
  -c:v mpeg1video -b:v 300k -c:a mp2 -c:s:0 srt -c:s:1 ass -metadata:s:s:0 language=eng \
  -metadata:s:s:1 language=chi -metadata:s:s:1 title=简体中文 "$media/lesson-mkv.mkv"

# The film's own tracks start where the muxer put them, a few milliseconds in.
expected=$(printf 'The more we delay the labor, / the firmer the grasp of the ice will become.\t分娩拖得越久， / 冰就抓得越緊。')

add_film() {
  local film=$1 name
  name=$(basename "$film")
  "$tavora" 2 > "$work/${name%.*}.log" 2>&1 &
  local classroom=$!
  pids+=("$classroom")
  wait_for shown "選取影片" || fail "the console offered no film selection"
  keys_to "選取影片" key Escape
  wait_for shown "Tavora" || fail "no console"
  keys_to "Tavora" key alt+f
  sleep 0.5
  xdotool key n
  wait_for shown "加入影片" || fail "the file menu's item showed no add-film dialog"
  keys_to "加入影片" type --delay 5 "$film"
  xdotool key Tab
  sleep 0.5
  import -window "$(viewable_named "加入影片")" "$screens/add-${name%.*}.png"
  xdotool key Return
  # How the import went, in a box of the program's title.
  wait_for shown "Tavora V1.2.1" || fail "$name: no report of the import"
  keys_to "Tavora V1.2.1" key Return
  wait_for shown "Tavora - ${name%.*}" || fail "$name: the added film did not open"
  sleep 1
  import -window root "$screens/playing-${name%.*}.png"
  kill "$classroom"
  wait "$classroom" 2>/dev/null || true

  local key base dumped
  key=$name$(stat -c %s "$film")
  base=$XDG_DATA_HOME/tavora/films/$key
  dumped=$("$subtool" dump "$base.TCD")
  echo "$name: $dumped"
  [ "$(cut -f2- <<< "$dumped")" = "$expected" ] &&
    awk -F'\t' '{ exit !($1 < 0.05) }' <<< "$dumped" || fail "$name: the subtitles are not one English sentence with Traditional Chinese"
}

add_film "$media/lesson-srt.mpg"
add_film "$media/lesson-ass.mpg"
add_film "$media/lesson-mkv.mkv"
echo "PASS"
