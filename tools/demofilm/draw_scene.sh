#!/usr/bin/env bash
# Draws the café scene of the demo film with the given speaker talking: the wall takes the
# speaker's colour and a speech bubble with the speaker's name stands over the speaker's head.
# Usage: draw_scene.sh Ben|Amy OUT.ppm   (352x288, the picture size of a PAL Video CD)
set -euo pipefail
speaker=$1 out=$2

case "$speaker" in
  Ben) wall='#f3dcc0' bx=94 ;;
  Amy) wall='#d5e8e0' bx=262 ;;
  *) echo "draw_scene.sh: unknown speaker $speaker" >&2; exit 2 ;;
esac

args=(-size 352x288 "xc:$wall")
draw() { args+=(-draw "$1"); }

# Window and menu board on the wall.
args+=(-fill '#ffffff'); draw 'rectangle 10,18 66,110'
args+=(-fill '#a8d4f0'); draw 'rectangle 15,23 61,105'
args+=(-fill '#ffffff'); draw 'rectangle 36,23 40,105'; draw 'rectangle 15,62 61,66'
args+=(-fill '#2f4f3a'); draw 'rectangle 132,14 222,98'
args+=(-fill '#ffffff' -font DejaVu-Sans-Bold -pointsize 12); draw 'text 157,31 "MENU"'
args+=(-font DejaVu-Sans -pointsize 10)
draw 'text 140,50 "Latte"'; draw 'text 192,50 "3.50"'
draw 'text 140,66 "Tea"'; draw 'text 192,66 "2.80"'
draw 'text 140,82 "Bread"'; draw 'text 192,82 "3.00"'
args+=(-fill '#ffffff' -stroke '#6b4f3a' -strokewidth 3); draw 'ellipse 322,40 15,17 0,360'
args+=(-strokewidth 2); draw 'line 322,40 322,28'; draw 'line 322,40 330,44'
args+=(-stroke none)

# A person behind the counter. A Video CD pixel is 59:54 wide, so round things are drawn a little
# narrower than tall.
person() { # x hair_colour body_colour
  local x=$1
  args+=(-fill "$3"); draw "roundrectangle $((x - 30)),126 $((x + 30)),175 10,10"
  args+=(-fill '#f1c9a5'); draw "ellipse $x,100 19,22 0,360"
  args+=(-fill "$2"); draw "ellipse $x,88 20,13 180,360"
  args+=(-fill '#3b2a20'); draw "ellipse $((x - 7)),100 2,3 0,360"; draw "ellipse $((x + 7)),100 2,3 0,360"
  args+=(-fill none -stroke '#8a3b2e' -strokewidth 2); draw "arc $((x - 7)),104 $((x + 7)),114 20,160"
  args+=(-stroke none)
}
person 94 '#3b2a20' '#ffffff'
args+=(-fill '#3f7a4f'); draw 'rectangle 78,138 110,175'
args+=(-fill '#5a3825'); draw 'ellipse 262,110 24,32 0,360'
person 262 '#5a3825' '#c0504d'

# Counter with a cup on it.
args+=(-fill '#9c6b43'); draw 'rectangle 0,160 352,172'
args+=(-fill '#7a4b2a'); draw 'rectangle 0,172 352,288'
args+=(-fill '#ffffff'); draw 'rectangle 170,140 186,160'
args+=(-fill none -stroke '#ffffff' -strokewidth 3); draw 'ellipse 188,150 5,6 270,90'
args+=(-stroke none)

# Speech bubble over the speaker.
args+=(-fill '#ffffff' -stroke '#555555' -strokewidth 1)
draw "roundrectangle $((bx - 34)),26 $((bx + 34)),56 10,10"
draw "polygon $((bx - 6)),55 $((bx + 6)),55 $bx,66"
args+=(-stroke none); draw "rectangle $((bx - 5)),53 $((bx + 5)),56"
args+=(-fill '#333333' -font DejaVu-Sans-Bold -pointsize 15); draw "text $((bx - 16)),47 \"$speaker\""

convert "${args[@]}" -depth 8 "ppm:$out"
