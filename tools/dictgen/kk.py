"""CMU ARPAbet pronunciations to our single-byte KK phonetic code (data/phonetic/kk-code.tsv)."""

import csv
import re

# ARPAbet phone (stress digit removed) to KK symbols; vowels whose symbol depends on stress are
# handled in to_kk.
_PHONES = {
    "AA": "ɑ", "AE": "æ", "AO": "ɔ", "AW": "aʊ", "AY": "aɪ", "EH": "ɛ", "EY": "e", "IH": "ɪ",
    "IY": "i", "OW": "o", "OY": "ɔɪ", "UH": "ʊ", "UW": "u",
    "B": "b", "CH": "tʃ", "D": "d", "DH": "ð", "F": "f", "G": "g", "HH": "h", "JH": "dʒ", "K": "k",
    "L": "l", "M": "m", "N": "n", "NG": "ŋ", "P": "p", "R": "r", "S": "s", "SH": "ʃ", "T": "t",
    "TH": "θ", "V": "v", "W": "w", "Y": "j", "Z": "z", "ZH": "ʒ",
}
VOWELS = {"AA", "AE", "AH", "AO", "AW", "AY", "EH", "ER", "EY", "IH", "IY", "OW", "OY", "UH", "UW"}

# Consonant clusters that may begin an English syllable; a stress mark goes before the longest
# of them that ends the consonant run in front of the stressed vowel.
_ONSETS = {
    ("P", "L"), ("B", "L"), ("K", "L"), ("G", "L"), ("F", "L"), ("S", "L"),
    ("P", "R"), ("B", "R"), ("T", "R"), ("D", "R"), ("K", "R"), ("G", "R"), ("F", "R"),
    ("TH", "R"), ("SH", "R"), ("T", "W"), ("D", "W"), ("K", "W"), ("G", "W"), ("S", "W"),
    ("TH", "W"), ("S", "P"), ("S", "T"), ("S", "K"), ("S", "M"), ("S", "N"),
    ("S", "P", "L"), ("S", "P", "R"), ("S", "T", "R"), ("S", "K", "R"), ("S", "K", "W"),
    ("P", "Y"), ("B", "Y"), ("K", "Y"), ("G", "Y"), ("M", "Y"), ("F", "Y"), ("V", "Y"),
    ("HH", "Y"),
}


def load_code_table(path):
    """KK symbol -> code character, from kk-code.tsv."""
    with open(path, encoding="utf-8", newline="") as f:
        rows = list(csv.DictReader(f, delimiter="\t", quoting=csv.QUOTE_NONE))
    return {row["kk"]: row["code"] for row in rows}


def _onset_start(phones, vowel_index):
    """Index where the syllable of the vowel at vowel_index begins (maximal legal onset)."""
    start = vowel_index
    while start > 0 and phones[start - 1][0] not in VOWELS:
        start -= 1
    if start == 0:
        return 0
    run = tuple(p[0] for p in phones[start:vowel_index])
    for length in range(len(run), 0, -1):
        onset = run[len(run) - length:]
        if onset in _ONSETS or (length == 1 and onset[0] != "NG"):
            return vowel_index - length
    return vowel_index


def to_kk(arpabet):
    """ARPAbet with stress digits, e.g. "W AA1 CH" -> list of KK symbols with stress marks."""
    phones = []
    for token in arpabet.split():
        m = re.fullmatch(r"([A-Z]+)([012]?)", token)
        if not m or (m.group(1) not in _PHONES and m.group(1) not in ("AH", "ER")):
            raise ValueError(f"unknown phone {token!r} in {arpabet!r}")
        phones.append((m.group(1), m.group(2)))
    vowel_count = sum(1 for p in phones if p[0] in VOWELS)
    marks = {}
    if vowel_count > 1:
        for i, (phone, stress) in enumerate(phones):
            if phone in VOWELS and stress in ("1", "2"):
                marks[_onset_start(phones, i)] = "ˋ" if stress == "1" else "ˏ"
    out = []
    last = len(phones) - 1
    for i, (phone, stress) in enumerate(phones):
        if i in marks:
            out.append(marks[i])
        if phone == "AH":
            # Unstressed -le, -en after a stop or sibilant is a syllabic consonant in KK (little, button).
            nxt = phones[i + 1][0] if i < last else None
            prev = phones[i - 1][0] if i > 0 else None
            if i + 1 == last and nxt == "L" and prev in ("P", "B", "T", "D", "K", "G", "S", "Z") \
                    and stress == "0":
                out.append("l̩")
                break
            if i + 1 == last and nxt == "N" and prev in ("T", "D", "S", "Z") and stress == "0":
                out.append("n̩")
                break
            out.append("ə" if stress == "0" else "ʌ")
        elif phone == "ER":
            out.append("ɚ" if stress == "0" else "ɝ")
        elif phone == "IY" and stress == "0" and i == last:
            out.append("ɪ")  # final unstressed -y (happy) is ɪ in KK
        else:
            out.append(_PHONES[phone])
    return out


class Encoder:
    """Turns ARPAbet into the code text stored in the entries."""

    def __init__(self, table_path):
        self.table = load_code_table(table_path)
        self._symbols = sorted(self.table, key=len, reverse=True)

    def encode_symbols(self, symbols):
        text = "".join(symbols)
        out = []
        i = 0
        while i < len(text):
            for sym in self._symbols:
                if text.startswith(sym, i):
                    out.append(self.table[sym])
                    i += len(sym)
                    break
            else:
                raise ValueError(f"no code for {text[i]!r} in {text!r}")
        return "".join(out)

    def encode(self, arpabet):
        return self.encode_symbols(to_kk(arpabet))
