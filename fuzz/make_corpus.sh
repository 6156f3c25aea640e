#!/usr/bin/env bash
# Remakes the seed corpus fuzz/corpus/ from the test fixtures with our own tools (subtool, xdbtool,
# tavora-reg, mkfak of build/tools). Multi-file inputs are the files joined by the separator line
# of FuzzSupport.h.
set -euo pipefail
cd "$(dirname "$0")/.."
tools=${1:-build/tools}
out=fuzz/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
separator=$'\n--next-file--\n'
join() { # join OUT FILE...
  local out=$1 first=1
  shift
  : >"$out"
  for f in "$@"; do
    [ $first -eq 1 ] || printf '%s' "$separator" >>"$out"
    cat "$f" >>"$out"
    first=0
  done
}
mkdir -p $out/{subtitle,srt,regedit,profile,xdb,entry,wordforms,package,discimage}

# Subtitles: each pair of SubRip fixtures, as SRT and as the timeline subtool makes from them.
for en in tests/fixtures/subtitle/*_en.srt tests/fixtures/playwindow/*_en.srt; do
  zh=${en%_en.srt}_zh.srt
  name=$(basename "${en%_en.srt}")
  join $out/srt/$name "$en" "$zh"
  "$tools/subtool" import --english "$en" --chinese "$zh" --out "$work/$name" >/dev/null 2>&1 || continue
  join $out/subtitle/$name "$work/$name.TCD" "$work/$name.STL" "$work/$name.CHI"
done

# Damaged timelines: 5 and 8 bytes (no whole record), a NaN start, a start of -1e308; each with
# an English and a Chinese text its records may point at.
text='\x06\x00\x00\x00Hello\x00'
printf '\x01\x02\x03\x04\x05' >"$work/tcd-5"
printf '\x00\x00\x00\x00\x00\x00\xf0\x3f' >"$work/tcd-8"
printf '\x00\x00\x00\x00\x00\x00\xf8\x7f\x00\x00\x00\x00\x00\x00\x00\x00' >"$work/tcd-nan"
printf '\xa0\xc8\xeb\x85\xf3\xcc\xe1\xff\x00\x00\x00\x00\xff\xff\xff\xff' >"$work/tcd-huge-negative"
printf "$text" >"$work/stl"
printf '\x03\x00\x00\x00\xa4\xa4\x00' >"$work/chi"
for shape in 5 8 nan huge-negative; do
  join $out/subtitle/damaged-$shape "$work/tcd-$shape" "$work/stl" "$work/chi"
done

# Word databases: the test dictionary, indexed by search key and by text.
"$tools/xdbtool" build --key e_word --sort tests/fixtures/dictionary/small.tsv $out/xdb/small
"$tools/xdbtool" build --key e_word:text tests/fixtures/dictionary/small.tsv $out/xdb/small-text

# Entries and words: the explain texts and headwords of the test dictionary.
tail -n +2 tests/fixtures/dictionary/small.tsv | head -n 12 | while IFS=$'\t' read -r word explain; do
  key=$(printf '%s' "$word" | tr -c 'a-zA-Z0-9' '_')
  printf '%b' "$explain" | iconv -f UTF-8 -t BIG5 >"$work/entry" 2>/dev/null || continue
  printf '%s' "$word" | iconv -f UTF-8 -t BIG5 >"$work/word" 2>/dev/null || continue
  join $out/entry/$key "$work/entry" "$work/word"
  cp "$work/word" $out/wordforms/$key
done
for word in watches studied carrying flies boxes churches Mr. running; do
  printf '%s' "$word" >$out/wordforms/$word
done

# Registry files: what tavora-reg exports after importing a file with every kind of value.
cat >"$work/all.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Tavora\Settings]
"Caption"="Tavora \"classroom\""
@="default"
"RepeatTimes"=dword:00000003
"Window"=hex:01,02,ff,00
"Old"=-

[-HKEY_CURRENT_USER\Software\Tavora\Gone]
REG
TAVORA_REGISTRY=$work/registry.db "$tools/tavora-reg" import "$work/all.reg"
TAVORA_REGISTRY=$work/registry.db "$tools/tavora-reg" export >$out/regedit/export.reg
cp "$work/all.reg" $out/regedit/all.reg

# Profiles: the first line is the write (section, key, value split by tabs), the rest the file.
printf 'Options\tLanguage\tEnglish\n[Options]\r\nLanguage=Chinese\r\nFont="Times New Roman"\r\n\r\n[Films]\r\nLast=film.mpg\r\n' >$out/profile/replace
printf 'New\tKey\tvalue\n; comment\n[Options]\nLanguage = English\n' >$out/profile/add-section
printf 'options\tSize\t12\n[OPTIONS]\nLanguage=English' >$out/profile/add-key

# Packages: mkfak around a small executable image.
printf '\x7fELF\x02\x01\x01\x00 an executable image' >"$work/image"
"$tools/mkfak" "$work/image" $out/package/image.fak
: >"$work/empty"
"$tools/mkfak" "$work/empty" $out/package/empty.fak
# A whole small program for this machine, the only kind the updater installs.
printf 'int main(void) { return 0; }\n' | cc -x c -Os -s -o "$work/tiny" -
"$tools/mkfak" "$work/tiny" $out/package/tiny.fak

# Wave files for the engine's wave loader: a short silence.
sox -n -r 8000 -c 1 -b 16 $out/xdb/silence.wav trim 0 0.002

# Disc images from the media fixtures of build/ (the first byte picks .cue, .bin, .nrg or .iso):
# the start of the Video CD's .bin (volume descriptors and directories) under a one-track cue
# and alone, and the data CD's .iso.
media=${tools%/tools}/fixtures/media
head -c $((24 * 2352)) "$media/vcd.bin" >"$work/vcd-start.bin"
cue='FILE "image.bin" BINARY\r\n  TRACK 01 MODE2/2352\r\n    INDEX 01 00:00:00\r\n'
{ printf '\x00'"$cue"; printf '%s' "$separator"; cat "$work/vcd-start.bin"; } >$out/discimage/vcd-cue
{ printf '\x01'; cat "$work/vcd-start.bin"; } >$out/discimage/vcd-bin
{ printf '\x03'; cat "$media/data.iso"; } >$out/discimage/data-iso
