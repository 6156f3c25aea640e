#!/usr/bin/env bash
# Writes the demo film's glossary as the TSV that xdbtool builds the database from: each chapter's
# words in order, each with its dictionary entry when the dictionary sources hold the word,
# otherwise with the senses written beside the word list.
# Usage: make_glossary.sh WORDS.tsv OUT.tsv [DICTIONARY.tsv.gz]
#   WORDS.tsv  lines "chapter<TAB>word<TAB>label<TAB>KK code<TAB>meaning", chapters in ascending
#              order, "#" lines are comments; several lines of one word in a chapter are its senses
#   DICTIONARY the dictionary sources (header "e_word<TAB>explain", explain escaped as xdbtool reads)
set -euo pipefail
export LC_ALL=C.UTF-8
words=$1 out=$2 dictionary=${3:-}

lookup=/dev/null
if [ -n "$dictionary" ] && [ -f "$dictionary" ]; then
  lookup=$(mktemp)
  trap 'rm -f "$lookup"' EXIT
  # Only the lines of the film's words, so awk does not hold the whole dictionary.
  grep -v '^#' "$words" | cut -f2 | sort -u >"$lookup.words"
  zcat -f "$dictionary" | awk -F'\t' 'NR == FNR { want[$1] = 1; next } ($1 in want)' "$lookup.words" - >"$lookup"
  rm -f "$lookup.words"
fi

awk -F'\t' -v OFS='\t' -v dictionary="$lookup" '
  FILENAME == dictionary { if (!($1 in entry)) entry[$1] = $2; next }
  /^#/ || NF == 0 { next }
  NF != 5 { printf "make_glossary.sh: line %d of the word list needs 5 fields\n", FNR > "/dev/stderr"; failed = 1; exit 1 }
  $1 + 0 < chapter { printf "make_glossary.sh: line %d goes back to an earlier chapter\n", FNR > "/dev/stderr"; failed = 1; exit 1 }
  {
    chapter = $1 + 0
    item = chapter SUBSEP $2
    sense = $3 "\\x02" $4 "\\x02" $5
    if (item in senses) {
      senses[item] = senses[item] "\\x01" sense
    } else {
      order[++count] = item
      senses[item] = sense
    }
  }
  END {
    if (failed) exit 1
    print "chap:int", "e_word", "explain"
    for (i = 1; i <= count; ++i) {
      split(order[i], parts, SUBSEP)
      word = parts[2]
      print parts[1], word, (word in entry) ? entry[word] : senses[order[i]]
    }
  }' "$lookup" "$words" >"$out.part"
mv "$out.part" "$out"
