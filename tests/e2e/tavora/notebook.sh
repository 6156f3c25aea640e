#!/usr/bin/env bash
# The word notebook across runs on the demo disc: with words kept, a word clicked and marked
# 學習中 in its meaning's pop-up is in the notebook; at the next run the notebook window lists it
# with its sentence, plays that sentence, and the subtitle shows the word in the learning colour.
# Usage: notebook.sh <Tavora executable> <tavora-reg tool> <disc folder> <demo.reg> <screens>
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
use_demo_disc "$@"
export XDG_DATA_HOME=$work/data
notebook=$XDG_DATA_HOME/tavora/notebook.db

printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tavora]\r\n"KeepWords"=dword:00000001\r\n' \
  > "$work/keep.reg"
"$reg" import "$work/keep.reg" > /dev/null
# The notebook's words as "headword status sentence-count" lines (status 0 new, 1 learning).
kept_words() {
  python3 - "$notebook" << 'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for headword, status, sentences in db.execute(
        "select headword, status, (select count(*) from sentences s where s.word_id = w.id)"
        " from words w order by headword"):
    print(headword, status, sentences)
PY
}
# Pixels of the learning colour (a dark blue) in a picture.
learning_pixels() {
  convert "$1" -fuzz 12% -fill '#ff0000' -opaque '#0055cc' -fill '#000000' +opaque '#ff0000' \
    -format '%[fx:round(mean.r*w*h)]' info:
}

# First run: a word clicked, 學習中 chosen in the pop-up.
start_classroom first
click_tool "$play" 4
sleep 1
xdotool windowfocus --sync "$play"
click_a_word "$play" || fail "no click on the English line showed a meaning"
popup=$(popup_window)
# The status buttons stand at the pop-up's bottom right: 新字, 學習中, 已認識.
xdotool mousemove --window "$popup" $(($(size_of "$popup" Width) - 89)) \
  $(($(size_of "$popup" Height) - 18)) click 1
sleep 1
import -window root "$screens/notebook-marked.png"
words=$(kept_words)
[ "$(echo "$words" | wc -l)" = 1 ] || fail "the notebook holds $(echo "$words" | wc -l) words: $words"
read -r headword status sentences <<< "$words"
[ "$status" = 1 ] || fail "$headword is not being learnt in the notebook: $words"
[ "$sentences" = 1 ] || fail "$headword has $sentences sentences in the notebook"
keys_to "Tavora" key alt+f
sleep 0.5
xdotool key x
wait_for_exit() { ! kill -0 "$classroom" 2> /dev/null; }
wait_for wait_for_exit || fail "the classroom did not end from 離開"

# Next run: the notebook window lists the word and plays its sentence, marked.
start_classroom second
keys_to "Tavora" key alt+f
sleep 0.5
xdotool key w
wait_for shown "生字本" || fail "the file menu's 生字本 opened no notebook window"
import -window "$(viewable_named "Tavora")" "$work/console-before.png"
# The word is the list's first line, under its header; Enter plays its sentence as the selection.
notebook_window=$(viewable_named "生字本")
xdotool mousemove --window "$notebook_window" 60 72 click 1
sleep 0.5
import -window root "$screens/notebook-window.png"
keys_to "生字本" key Return
sleep 1.5
click_tool "$play" 4
sleep 1
import -window root "$screens/notebook-next-run.png"
import -window "$(viewable_named "Tavora")" "$work/console-after.png"
[ "$(compare -metric AE "$work/console-before.png" "$work/console-after.png" /dev/null 2>&1 || true)" != 0 ] ||
  fail "playing the sentence of $headword from the notebook changed nothing on the console"
english_line_of "$play" "$work/line.png"
[ "$(learning_pixels "$work/line.png")" -gt 20 ] ||
  fail "the sentence of $headword shows no word in the learning colour"
echo "PASS"
