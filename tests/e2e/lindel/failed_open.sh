#!/usr/bin/env bash
# Lindel started on what is no film: a missing file, a folder, a text file, an empty .mpg, and the
# word "f" without its file. Each time one message of the program's title comes up (its text,
# logged too, names the file and the reason), no play window is left on the screen before or
# after it is answered, and the console goes on working.
# Usage: failed_open.sh <Lindel executable> <text file that is no film> <screenshots>
set -euo pipefail
lindel=$1
text_file=$2
screens=$3
mkdir -p "$screens"
source "$(dirname "$0")/../lib.sh"
use_private_settings

: > "$work/empty.mpg"
mkdir -p "$work/folder"

# Starts Lindel with the arguments, waits for its message, checks the log for the expected lines
# and that no play window stays, then answers the message.
expect_message() {
  local name=$1
  shift
  local expected=("${@:2:$#}")
  "$lindel" "${@:1:1}" > "$work/$name.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  wait_for shown "Lindel 1.2.2" || fail "$name: no message"
  sleep 0.5
  import -window root "$screens/failed-open-$name.png"
  ! shown "播放視窗" || fail "$name: an empty play window with the message"
  keys_to "Lindel 1.2.2" key Return
  wait_for hidden "Lindel 1.2.2" || fail "$name: the message stayed"
  sleep 0.5
  ! shown "播放視窗" || fail "$name: an empty play window stayed"
  shown "Lindel" || fail "$name: the console went away"
  kill -0 "$pid" || fail "$name: Lindel ended"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

check_log() {
  local name=$1
  shift
  for line in "$@"; do
    grep -qF -- "$line" "$work/$name.log" || fail "$name: the message lacks '$line'"
  done
}

expect_message missing "$work/no/such/film.mpg"
check_log missing "613, 找不到檔案" "檔案: $work/no/such/film.mpg" "原因: 這個檔案不存在"
expect_message folder "$work/folder"
check_log folder "613, 無法開啟資料夾" "檔案: $work/folder" "原因: 這是資料夾, 不是影片檔"
expect_message text "$text_file"
check_log text "613, " "檔案: $text_file" "原因: 此檔案不是影片檔或已損壞"
expect_message empty "$work/empty.mpg"
check_log empty "613, " "檔案: $work/empty.mpg" "原因: 檔案是空的, 不是影片檔"
# The word alone: how to start the program, no film and no play window.
(cd "$work" && expect_message word f)
echo "PASS"
