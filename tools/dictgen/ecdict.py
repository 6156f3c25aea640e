"""ECDICT's English-Chinese translations: read, turned into Traditional Chinese as Taiwan writes it,
and split into word classes and meanings."""

import csv
import re
import subprocess
import sys
import unicodedata

import chinese

# ECDICT's class prefixes ("n. ", "vt. ", "vi.vt. ") -> the entries' labels; None drops the sense.
_CLASSES = {
    "n": "n.", "pl": "n.", "v": "v.", "vt": "v.", "vi": "v.", "a": "adj.", "adj": "adj.",
    "adv": "adv.", "ad": "adv.", "prep": "prep.", "conj": "conj.", "pron": "pron.", "int": "int.",
    "interj": "int.", "num": "num.", "art": "art.", "aux": "aux.", "abbr": None, "pref": None,
    "suff": None, "comb": None,
}
_PREFIX_RE = re.compile(r"^\s*((?:[a-z]+\.)+)\s*")
# Notes in brackets: a field ([医], [计]), a register, a region; removed with the text they hold.
_NOTE_RE = re.compile(r"\[[^\]]*\]|【[^】]*】|\([^()]*\)|（[^（）]*）|<[^<>]*>|〈[^〈〉]*〉|〔[^〔〕]*〕"
                      r"|《[^《》]*》")
# A sense naming a person, place, film or firm ("[人名] 黑爾斯", "(Tessler)人名；泰斯萊",
# "克萊夫（男子名）", "（電影名）") is a name, not a meaning; so is an unlabelled sense beside it
# ("伊洛納"). A list of names ("選舉人名單"), a proper noun ("人名名詞"), a former or a scientific
# name ("舊名", "學名") are meanings.
_NAME_RE = re.compile(r"\[(?:人名|地名|電影)\]|[（(](?![^（）()]*[舊學]名)[^（）()]{0,8}名[)）]"
                      r"|人名(?:[；;,，0\s]|$)|姓氏")
_WEB = "[網路]"  # senses found on the web ("[網路] 何觀樂；比利"), mostly names too
_SEPARATORS_RE = re.compile(r"\s*[,，;；、。:]\s*")
_CHINESE_RE = re.compile("[\u4e00-\u9fff]")
_MAX_WORDS = 5  # Chinese words per sense, as for the other sources


def _plain_chinese(word):
    """Chinese words Big5 holds, with no letters of other scripts (went: "go的過去式"; Greek and
    Cyrillic, which the programs' Big5 lacks in part) or symbols; not a piece of a chemical name
    cut at its commas ("1", "3-"), a guess ("須鼬？") or a full name ("丹尼爾·加里森")."""
    return (_CHINESE_RE.search(word) and not re.search("[=？?·]", word) and chinese.big5_ok(word)
            and all(_CHINESE_RE.match(c) for c in word
                    if c.isalpha() or unicodedata.category(c) == "So"))


def read(path, words):
    """The translation of each of the words ECDICT has (as it spells them, lower case)."""
    wanted = set(words)
    with open(path, encoding="utf-8", newline="") as f:
        return {row["word"]: row["translation"] for row in csv.DictReader(f)
                if row["word"] in wanted and row["translation"]}


def to_taiwan(texts):
    """Simplified Chinese texts in Taiwan's Traditional forms, through OpenCC, one line a text (a
    line break inside one is written "\\n", as ECDICT writes its own)."""
    lines = "".join(t.replace("\n", "\\n") + "\n" for t in texts)
    result = subprocess.run(["opencc", "-c", "s2twp.json"], input=lines, capture_output=True,
                            text=True, check=True)
    converted = result.stdout.split("\n")[:-1]  # each line ends with its break
    if len(converted) != len(texts):
        sys.exit("opencc did not give back one line for each text")
    return [t.translate(chinese.TAIWAN_FORMS) for t in converted]


def senses(translation):
    """[(label or "", [Chinese words])] of a translation in Traditional Chinese: its senses (ECDICT
    separates them by a written "\\n") in its order, which puts the common ones first; "" where
    no class is given. Names, abbreviations and affixes fall away, and so do notes and words
    that are not plain Chinese."""
    result = []
    name = bool(_NAME_RE.search(translation))
    for sense in translation.split("\\n"):
        if _NAME_RE.search(sense) or sense.lstrip().startswith(_WEB):
            continue
        while _NOTE_RE.search(sense):  # notes may hold notes; one may stand before the class
            sense = _NOTE_RE.sub("", sense)
        prefix = _PREFIX_RE.match(sense)
        if name and not prefix:
            continue
        label = ""
        if prefix:
            label = _CLASSES.get(prefix.group(1).split(".")[0], "")
            if label is None:
                continue
            sense = sense[prefix.end():]
        sense = re.sub(r"\.+", "…", sense.strip())  # "在...之中"
        words = [re.sub("[()（）〔〕]", "", w).strip("：") for w in _SEPARATORS_RE.split(sense)]
        words = [w for w in words if _plain_chinese(w) and not re.fullmatch("“.*”", w)]
        if words and not label and all(w.endswith("的") for w in words):
            label = "adj."  # grandest: "莊嚴的；重大的", where no class is given
        if words:
            result.append((label, words))
    return result


def grouped(parsed, fallback, order):
    """Senses by word class: an unlabelled sense belongs to the class before it, else to fallback;
    classes in the given order (most used first), the others after in ECDICT's; at most 5 words
    a class."""
    by_label = {}
    current = fallback
    for label, words in parsed:
        current = label or current
        by_label.setdefault(current, []).extend(words)
    labels = [l for l in order if l in by_label] + [l for l in by_label if l not in order]
    return [(l, list(dict.fromkeys(by_label[l]))[:_MAX_WORDS]) for l in labels]
