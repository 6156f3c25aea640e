#!/usr/bin/env bash
# subtool anki on the demo disc: the cards file's films found on the CD-ROM drive, the package
# read back with Python's zipfile and sqlite3, a card without a sentence reported, and a command
# line without the package refused.
set -euo pipefail
subtool=$1
disc=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

key="AVSEQ01.DAT$(stat -c %s "$disc/MPEGAV/AVSEQ01.DAT")"
printf 'morning\tˈmɔrnɪŋ\tn. 早晨\tGood morning! What can I get for you today?\t早安！\t%s\t1000\t3847\n' "$key" >"$work/cards.tsv"
printf 'large\t\t\tHi! Can I have a large latte, please?\t\t%s\t4560\t7647\n' "$key" >>"$work/cards.tsv"
printf 'alone\n' >>"$work/cards.tsv"

TAVORA_DRIVES="d=$disc:cdrom" "$subtool" anki --deck "Demo 咖啡" --cards "$work/cards.tsv" \
  "$work/out.apkg" 2>"$work/err"
grep -q "「alone」沒有例句" "$work/err" || { echo "no message for alone:"; cat "$work/err"; exit 1; }
grep -q "3 cards in the deck Demo 咖啡 written to" "$work/err" || { cat "$work/err"; exit 1; }

python3 - "$work/out.apkg" <<'PY'
import json, sqlite3, sys, tempfile, zipfile
apkg = zipfile.ZipFile(sys.argv[1])
media = json.loads(apkg.read("media"))
assert sorted(apkg.namelist()) == sorted(["collection.anki2", "media", *media]), apkg.namelist()
assert sorted(n.rsplit(".", 1)[1] for n in media.values()) == ["jpg", "jpg", "ogg", "ogg"], media
for number, name in media.items():
    data = apkg.read(number)
    assert data[:4] == b"OggS" if name.endswith(".ogg") else data[:2] == b"\xff\xd8", name
with tempfile.NamedTemporaryFile() as f:
    f.write(apkg.read("collection.anki2"))
    f.flush()
    db = sqlite3.connect(f.name)
    decks = json.loads(db.execute("select decks from col").fetchone()[0])
    assert "Demo 咖啡" in [d["name"] for d in decks.values()], decks
    notes = [r[0].split("\x1f") for r in db.execute("select flds from notes order by id")]
    assert [n[0] for n in notes] == ["morning", "large", "alone"], notes
    assert notes[0][3] == "Good <b>morning</b>! What can I get for you today?", notes[0]
    for note in notes[:2]:
        assert note[5].startswith("[sound:") and note[5][7:-1] in media.values(), note
        assert note[6].startswith('<img src="') and note[6][10:-2] in media.values(), note
    assert notes[2][3:] == ["", "", "", ""], notes[2]
    assert db.execute("select count(*) from cards").fetchone()[0] == 3
PY

if "$subtool" anki --cards "$work/cards.tsv" 2>"$work/err"; then
  echo "accepted without OUT.apkg"; exit 1
fi
grep -q "anki needs OUT.apkg" "$work/err"
echo "subtool anki: ok"
