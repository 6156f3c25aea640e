#!/usr/bin/env bash
# Makes the demo film from its dialogue: espeak-ng speaks every sentence, the sentences follow one
# another with short pauses, the picture shows the café with the speaker's name over the speaker
# and the Traditional Chinese sentence burned into the bottom, and ffmpeg encodes it all as a PAL
# Video CD MPEG-1 stream. The English and Chinese SRT files come from the same timeline.
#
# Usage: make_film.sh DIALOGUE.tsv OUTDIR
#   DIALOGUE.tsv  lines "speaker<TAB>English<TAB>Chinese" (UTF-8); "#" lines are comments
#   OUTDIR        receives film.mpg, english.srt, chinese.srt (and a work/ folder)
set -euo pipefail
export LC_ALL=C.UTF-8

dialogue=$(realpath "$1")
out=$(realpath -m "$2")
here=$(dirname "$(realpath "$0")")
font=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc

rate=22050           # espeak-ng's own sample rate
lead=$((rate))       # silence before the first sentence: 1 s
pause=$((rate * 7 / 10)) # between sentences: 0.7 s
tail=$((rate * 2))   # after the last sentence: 2 s
fps=25
frame=$((rate / fps)) # samples per picture

voice_of() {
  case "$1" in
    Ben) echo "en-gb+m3" ;;
    Amy) echo "en-us+f3" ;;
    *) echo "make_film.sh: unknown speaker $1" >&2; exit 2 ;;
  esac
}

work=$out/work
rm -rf "$work"
mkdir -p "$work"
cd "$work"

speakers=() english=() chinese=()
while IFS=$'\t' read -r speaker en zh; do
  [[ -z "$speaker" || "$speaker" == \#* ]] && continue
  [[ -n "$en" && -n "$zh" ]] || { echo "make_film.sh: incomplete line for $speaker" >&2; exit 2; }
  speakers+=("$speaker") english+=("$en") chinese+=("$zh")
done <"$dialogue"
count=${#speakers[@]}
[ "$count" -gt 0 ] || { echo "make_film.sh: no sentences in $dialogue" >&2; exit 2; }

# Speech, one file per sentence, and the timeline in samples.
starts=() ends=()
position=$lead
sox -n -r $rate -c 1 -b 16 lead.wav trim 0s ${lead}s
parts=(lead.wav)
for ((i = 0; i < count; i++)); do
  n=$(printf '%02d' $((i + 1)))
  espeak-ng -v "$(voice_of "${speakers[$i]}")" -s 150 -w "raw$n.wav" -- "${english[$i]}"
  # Trim espeak's own leading and trailing silence so the sentence starts where the timeline says.
  sox "raw$n.wav" -r $rate -c 1 -b 16 "speech$n.wav" silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse
  samples=$(soxi -s "speech$n.wav")
  starts+=("$position") ends+=($((position + samples)))
  gap=$pause
  [ $i -eq $((count - 1)) ] && gap=$tail
  # Every sentence starts on a picture of its own: its start falls on a frame boundary.
  gap=$(((position + samples + gap + frame - 1) / frame * frame - position - samples))
  sox "speech$n.wav" "part$n.wav" pad 0 ${gap}s
  parts+=("part$n.wav")
  position=$((position + samples + gap))
  printf '%s' "${chinese[$i]}" >"zh$n.txt"
done
total=$position
sox "${parts[@]}" speech.wav

seconds() { awk -v s="$1" -v r=$rate 'BEGIN { printf "%.3f", s / r }'; }
srt_time() {
  local ms=$(((${1} * 1000 + rate / 2) / rate))
  printf '%02d:%02d:%02d,%03d' $((ms / 3600000)) $((ms / 60000 % 60)) $((ms / 1000 % 60)) $((ms % 1000))
}

# SRT files: each sentence from the start of its speech to its end.
: >english.srt
: >chinese.srt
for ((i = 0; i < count; i++)); do
  span="$(srt_time "${starts[$i]}") --> $(srt_time "${ends[$i]}")"
  printf '%d\n%s\n%s\n\n' $((i + 1)) "$span" "${english[$i]}" >>english.srt
  printf '%d\n%s\n%s\n\n' $((i + 1)) "$span" "${chinese[$i]}" >>chinese.srt
done

# Picture: a sentence's scene and Chinese text stay until the next sentence starts, as the
# classroom's own subtitles do.
bash "$here/draw_scene.sh" Ben ben.ppm
bash "$here/draw_scene.sh" Amy amy.ppm
amy_shown="0"
texts=""
# Counted in frames, which the starts fall on exactly.
for ((i = 0; i < count; i++)); do
  from=$((starts[i] / frame))
  to=$((total / frame + 1))
  [ $i -lt $((count - 1)) ] && to=$((starts[i + 1] / frame))
  when="gte(n\\,$from)*lt(n\\,$to)"
  [ "${speakers[$i]}" = Amy ] && amy_shown="$amy_shown+$when"
  texts+=",drawtext=fontfile=$font:textfile=zh$(printf '%02d' $((i + 1))).txt"
  texts+=":fontsize=20:fontcolor=#fff8d0:borderw=2:bordercolor=#000000"
  texts+=":x=(w-text_w)/2:y=226:enable='$when'"
done
printf '[0:v][1:v]overlay=enable=%s%s,format=yuv420p[v]\n' "'$amy_shown'" "$texts" >graph.txt

ffmpeg -nostdin -hide_banner -loglevel error -y \
  -framerate $fps -loop 1 -i ben.ppm -framerate $fps -loop 1 -i amy.ppm -i speech.wav \
  -filter_complex_script graph.txt -map '[v]' -map 2:a -t "$(seconds "$total")" \
  -target pal-vcd -aspect 4:3 -threads 1 \
  -fflags +bitexact -flags:v +bitexact -flags:a +bitexact \
  "$out/film.mpg.part"
mv english.srt chinese.srt "$out/"
mv "$out/film.mpg.part" "$out/film.mpg"
