#!/usr/bin/env bash
# A new user's first walk through the classroom on the demo disc: a click on a word leaves the
# keyboard with the play window (Esc puts the meaning away, F9 and F10 work at once), the
# glossary closes with Esc, the listening test leaves a paused film paused, the options button
# is in reach in a small window, and the print preview pages through a printout in large print.
# Usage: new_user.sh <Tavora executable> <tavora-reg tool> <disc folder> <demo.reg> <screens>
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
use_demo_disc "$@"

start_classroom only

keyboard_in_play_window() { [ "$(xdotool getwindowfocus)" = "$((play))" ]; }
picture_of() { import -window "$1" "$work/$2.png"; }
differ() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" /dev/null 2>&1 || true)" != 0 ]; }

# Pause, so the sentence stays; the keyboard is the play window's.
click_tool "$play" 4
sleep 1
xdotool windowfocus --sync "$play"

# A word's meaning comes up and the play window keeps the keyboard: Esc puts the meaning away,
# then F9 opens the favourites without another click.
click_a_word "$play" || fail "no click on the English line showed a meaning"
import -window root "$screens/new-user-meaning.png"
keyboard_in_play_window || fail "the meaning took the keyboard"
xdotool key Escape
wait_for popup_hidden || fail "Esc did not put the meaning away"
xdotool key F9
wait_for shown "我的最愛" || fail "F9 after Esc did not open the favourites"
keys_to "我的最愛" key Escape
wait_for hidden "我的最愛" || fail "Esc did not close the favourites"

# F10 while a meaning is up captures the picture at once.
xdotool windowfocus --sync "$play"
click_a_word "$play" || fail "no click on the English line showed a meaning the second time"
xdotool key F10
wait_for shown "抓取的影像" || fail "F10 while the meaning was up did not capture"
keys_to "抓取的影像" key Escape
wait_for hidden "抓取的影像" || fail "Esc did not close the picture window"
wait_for popup_hidden || fail "the meaning stayed up after the keyboard went to another window"

# The glossary opens from its button and closes with Esc.
click_tool "$play" 2
wait_for shown "單字一覽表" || fail "the glossary button opened no glossary"
import -window root "$screens/new-user-glossary.png"
keys_to "單字一覽表" key Escape
wait_for hidden "單字一覽表" || fail "Esc did not close the glossary"

# The listening test of a paused film leaves it paused.
video_of "$play" "$work/before-test.png"
click_tool "$play" 1
wait_for shown "聽力測驗" || fail "the test button opened no test"
keys_to "聽力測驗" key Escape
wait_for shown "$title" || fail "the play window did not come back after the test"
sleep 2
video_of "$play" "$work/after-test.png"
differ before-test after-test && fail "the paused film played after the test"

# In a window as narrow as a 160-pixel film the options button is the last of the row, and the
# buttons without room are in its menu: 英文字幕 there takes the English line away.
xdotool windowsize "$play" 160 300
sleep 1
height=$(size_of "$play" Height)
english_line_of "$play" "$work/narrow-before.png"
options_x=$((3 + 5 * 25 + 12))
xdotool mousemove --window "$play" "$options_x" $((height - 16)) click 1
wait_for popup_shown || fail "the options button opened no menu in a narrow window"
import -window root "$screens/new-user-narrow-options.png"
xdotool key Down Down Down Down Down Return
sleep 1
english_line_of "$play" "$work/narrow-after.png"
differ narrow-before narrow-after || fail "英文字幕 from the options menu changed nothing"

# The print preview in 36-point print pages through every page with the keys.
keys_to "Tavora" key alt+f
sleep 0.5
xdotool key f
wait_for shown "預覽字幕" || fail "列印字幕 opened no preview"
preview=$(viewable_named "預覽字幕")
pw=$(size_of "$preview" Width)
ph=$(size_of "$preview" Height)
step=$(((ph - 20 - 120) / 3 + 30))
xdotool mousemove --window "$preview" $((pw - 60)) $((10 + 2 * step + 15)) click 1
wait_for shown "選擇字型" || fail "字型 opened no font dialog"
keys_to "選擇字型" key alt+s ctrl+a
xdotool type 36
xdotool key Return
wait_for hidden "選擇字型" || fail "the font dialog did not close"
sleep 1
picture_of "$preview" page1
import -window root "$screens/new-user-preview-page1.png"
keys_to "預覽字幕" key Next
sleep 0.5
picture_of "$preview" page2
differ page1 page2 || fail "PgDn did not turn to page 2"
keys_to "預覽字幕" key End
sleep 0.5
picture_of "$preview" last
import -window root "$screens/new-user-preview-last.png"
differ page2 last || fail "End did not turn to the last page"
keys_to "預覽字幕" key Escape
wait_for hidden "預覽字幕" || fail "Esc did not close the preview"
echo "PASS"
