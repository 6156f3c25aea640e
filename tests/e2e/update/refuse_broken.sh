#!/usr/bin/env bash
# The updater never replaces a working player with a broken one: a package cut short is refused
# with a message and the installed program stays as it was; with two packages, a bad second one
# leaves the first program alone too. A settings file that is not a database is told in a message
# box at start, and the updater goes on. Screenshots of each message go to <screens>.
# Usage: refuse_broken.sh <update executable> <mkfak tool> <screens>
set -euo pipefail
updater=$1
mkfak=$2
screens=$3
mkdir -p "$screens"
source "$(dirname "$0")/../lib.sh"

use_private_settings
export TAVORA_DRIVES="d=$work/disc:cdrom"
mkdir -p "$work/disc" "$work/updater" "$work/program"
cp "$updater" "$work/updater/update"
title="Lindel更新程式"

# The updater's window is the one of its own size; its message boxes carry the same title.
form_shown() {
  local id
  for id in $(windows_named "$1"); do
    xwininfo -id "$id" | grep -q IsViewable && xwininfo -id "$id" | grep -q "Width: 402" && return 0
  done
  return 1
}
box_shown() {
  local id
  for id in $(windows_named "$1"); do
    xwininfo -id "$id" | grep -q IsViewable && ! xwininfo -id "$id" | grep -q "Width: 402" &&
      return 0
  done
  return 1
}

start_updater() {
  (cd "$work/program" && exec "$work/updater/update") > "$work/update.log" 2>&1 &
  update=$!
  pids+=("$update")
}

# Enter in the updater's window gives a message box, which Enter closes; the window stays open.
update_and_expect_refusal() {
  local shot=$1
  wait_for form_shown "$title" || fail "the updater did not appear"
  keys_to "$title" key Return
  wait_for box_shown "$title" || fail "no message after the update"
  sleep 0.5
  import -window root "$screens/$shot"
  xdotool key Return
  wait_for form_shown "$title" || fail "the updater's window closed after a refused update"
  kill -0 "$update" || fail "the updater ended after a refused update"
}

# Nothing in the program folder changed; Esc closes the updater, which ends well.
expect_nothing_replaced() {
  cmp "$work/installed" "$work/program/Lindel" || fail "the installed Lindel was changed"
  [ "$(ls -A "$work/program")" = "Lindel" ] || fail "files were left in the program folder"
  keys_to "$title" key Escape
  wait "$update" || fail "the updater ended with $?"
}

# The installed Lindel is a working program (any of our executables stands for it).
cp "$updater" "$work/program/Lindel"
cp "$work/program/Lindel" "$work/installed"

# 1. A package cut short: the first half of the image.
head -c $(($(stat -c %s "$updater") / 2)) "$updater" > "$work/cut"
"$mkfak" "$work/cut" "$work/updater/Lindel.fak"
start_updater
update_and_expect_refusal refused-cut-package.png
expect_nothing_replaced

# 2. A good Lindel.fak with a Tavora.fak of 10 bytes: nothing is replaced.
"$mkfak" "$mkfak" "$work/updater/Lindel.fak"
head -c 10 "$mkfak" > "$work/updater/Tavora.fak"
title="Tavora更新程式"
start_updater
update_and_expect_refusal refused-second-package.png
expect_nothing_replaced

# 3. A settings file that is not a database: a message box at start, then the window.
head -c 4096 /dev/urandom > "$TAVORA_REGISTRY"
cp "$TAVORA_REGISTRY" "$work/settings-before"
start_updater
wait_for box_shown "$title" || fail "no message about the damaged settings file"
sleep 0.5
import -window root "$screens/damaged-settings.png"
xdotool key Return
wait_for form_shown "$title" || fail "the updater did not go on after the settings message"
cmp "$work/settings-before" "$TAVORA_REGISTRY" || fail "the damaged settings file was changed"
import -window root "$screens/after-settings-message.png"
keys_to "$title" key Escape
wait "$update" || fail "the updater ended with $?"
echo "PASS"
