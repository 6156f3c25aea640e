#!/usr/bin/env bash
# The classroom on the demo disc: the listening practice and the listening test, opened from the
# play window of a paused film and left with Esc or with their 關閉 button, give the play window
# back with its film still paused where it was and its tool buttons opening their windows again.
# Usage: listening_ways_out.sh <Tavora executable> <tavora-reg tool> <disc folder> <demo.reg>
#        <screens>
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
use_demo_disc "$@"

start_classroom only

play_window_picture() {
  import -window "$(viewable_named "$title")" "$work/$1.png"
}
# The film stands still: two pictures a second apart are the same.
still() {
  play_window_picture still1
  sleep 1
  play_window_picture still2
  [ "$(compare -metric AE "$work/still1.png" "$work/still2.png" /dev/null 2>&1 || true)" = 0 ]
}

# Pause with the play window's pause button; the film then stands still.
click_tool "$(viewable_named "$title")" 4
sleep 1
still || fail "the film did not pause"
play_window_picture before

leave() { # <tool index> <window caption> <way> <shot>
  click_tool "$(viewable_named "$title")" "$1"
  wait_for shown "$2" || fail "tool $1 opened no $2"
  sleep 1
  import -window root "$screens/$4-open.png"
  case "$3" in
    esc) keys_to "$2" key Escape ;;
    close)
      local id width height
      id=$(viewable_named "$2")
      width=$(xwininfo -id "$id" | sed -n 's/^ *Width: //p')
      height=$(xwininfo -id "$id" | sed -n 's/^ *Height: //p')
      # 關閉 is the last button at the bottom right.
      xdotool mousemove --window "$id" $((width - 50)) $((height - 19)) click 1
      ;;
  esac
  wait_for hidden "$2" || fail "$3 did not close $2"
  wait_for shown "$title" || fail "the play window did not come back after $3 in $2"
  sleep 1
  import -window root "$screens/$4-left.png"
  still || fail "the film plays after $3 in $2"
}

for way in esc close; do
  leave 0 "聽力練習" "$way" "practice-$way"
  leave 1 "聽力測驗" "$way" "test-$way"
done
# After all that the buttons still open their windows.
leave 0 "聽力練習" esc practice-again
leave 1 "聽力測驗" esc test-again
echo "PASS"
