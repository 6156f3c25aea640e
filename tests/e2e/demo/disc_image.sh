#!/usr/bin/env bash
# The demo film as a ripped Video CD: a .cue/.bin image made with vcdimager is drive d. The
# classroom opens the registered film from it and plays it with its subtitles; Lindel "a d" finds
# the image's film by itself and plays it. Screenshots go to <screens>.
# Usage: disc_image.sh <Tavora> <Lindel> <tavora-reg> <demo film.mpg> <demo.reg> <make_vcd_image.sh>
#        <screens>
set -euo pipefail
tavora=$1
lindel=$2
reg=$3
film=$4
demo_reg=$5
make_image=$6
screens=$7
mkdir -p "$screens"
source "$(dirname "$0")/../lib.sh"

use_private_settings
bash "$make_image" "$work/demo.cue" "$film"
export TAVORA_DRIVES="d=$work/demo.cue:cdrom"

"$reg" import "$demo_reg" > /dev/null
film_key=$(reg_film_key "$demo_reg")
title=$(reg_film_title "$demo_reg")
[ -n "$film_key" ] || fail "no film in $demo_reg"

# The program's play window shows the caption; the film plays a few seconds, then the picture.
plays() {
  local program=$1 caption=$2 screenshot=$3
  shift 3
  "$program" "$@" > "$work/$(basename "$program").log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  wait_for shown "$caption" || fail "$(basename "$program") showed no play window \"$caption\""
  sleep 5
  kill -0 "$pid" || fail "$(basename "$program") ended while the film played"
  import -window root "$screens/$screenshot"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

# The film key of the image's film is the disc's, so the classroom opens it without asking.
plays "$tavora" "Tavora - $title" disc-image-classroom.png 2 "$film_key"
plays "$lindel" "$work/demo.cue/MPEGAV/AVSEQ01.DAT" disc-image-lindel.png a d
echo "screenshots in $screens"
