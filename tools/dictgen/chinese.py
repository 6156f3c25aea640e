"""Reverse index of CC-CEDICT: English word -> ranked Traditional Chinese words."""

import math
import re
from collections import defaultdict

# Hong Kong / old variant characters that Taiwan writes otherwise.
TAIWAN_FORMS = str.maketrans({
    "裏": "裡", "綫": "線", "衞": "衛", "麪": "麵", "爲": "為", "僞": "偽", "峯": "峰", "啓": "啟",
    "敎": "教", "眞": "真", "鷄": "雞", "衆": "眾", "滙": "匯", "綉": "繡", "着": "著", "粧": "妝",
})

# Glosses that are notes about the entry, not meanings.
RARE_CHARACTER = 100  # corpus count below which a one-character word is not offered

_NOTE_PREFIXES = ("variant of", "old variant of", "see ", "see also", "used in", "cl:", "taiwan pr.",
                  "also pr.", "also written", "abbr. for", "surname", "erhua variant", "japanese variant",
                  "(surname", "euphemistic variant", "also ", "pr. ", "same as")
# Register labels that make a meaning unfit for a learner's dictionary.
_BAD_LABELS = ("old", "archaic", "classical", "literary", "dialect", "cantonese", "internet slang",
               "vulgar", "derog", "taboo", "obsolete", "wu dialect", "hokkien", "arch.", "name",
               "lit.", "(old", "in ancient", "ancient", "historical", "buddhism", "taoism", "tcm",
               "onom.", "honorific", "humble", "euphemism", "polite", "coll.", "hakka", "shanghainese",
               "northern dialect", "sichuan", "beijing dialect", "in fiction", "slang", "idiom", "mainly")
_WORD_RE = re.compile(r"^[A-Za-z][a-z]*(-[a-z]+)?$")
# "belong to", "apart from": the word with a particle, used when the word alone gives nothing.
_PARTICLE_RE = re.compile(r"^([a-z]+) (to|from|with|of|on|in|for|at|about|up|out|off|away)$")
# "(a) decade of a century", "Western opera", "field hockey": the word a phrase qualifies, used
# only when nothing closer explains the word.
_OF_RE = re.compile(r"^([a-z]+) of [a-z ]+$")
_QUALIFIED_RE = re.compile(r"^(?:[A-Za-z]+ ){1,2}([a-z]{3,})$")


def big5_ok(text):
    try:
        text.encode("cp950")
        return True
    except UnicodeEncodeError:
        return False


def _split_label(gloss):
    """('(label) rest') -> (label, rest)."""
    m = re.match(r"^\(([^)]*)\)\s*(.*)$", gloss)
    return (m.group(1).lower(), m.group(2)) if m else ("", gloss)


def _core(sub):
    """One gloss piece -> (kind, english word, qualified) or None. kind: 'v' for "to X", else ''."""
    label, text = _split_label(sub.strip())
    if any(label.startswith(b) for b in _BAD_LABELS):
        return None
    qualified = bool(label)
    m = re.match(r"^(.*?)\s*(\(.*\))?$", text)
    text, tail = m.group(1).strip(), m.group(2)
    qualified = qualified or bool(tail)
    if tail and any(b in tail.lower() for b in _BAD_LABELS):
        return None
    kind = ""
    if text.startswith("to be "):
        text, qualified = text[6:], True  # "to be grateful": the adjective
    elif text.startswith("to "):
        kind, text = "v", text[3:]
        for obj in (" sth", " sb", " sb/sth", " sth/sb", " oneself", " something", " somebody"):
            if text.endswith(obj):
                text, qualified = text[: -len(obj)], True
    elif text.startswith(("a ", "an ")):
        kind, text = "n", text.split(" ", 1)[1]
    if _WORD_RE.match(text):
        return kind, text, qualified
    m = _PARTICLE_RE.match(text)
    if m:
        return kind + "+", m.group(1), True
    m = _OF_RE.match(text) or (_QUALIFIED_RE.match(text) if kind != "v" else None)
    if m:
        return kind + "*", m.group(1), True
    return None


class Hit:
    __slots__ = ("trad", "score")

    def __init__(self, trad, score):
        self.trad, self.score = trad, score


class ChineseIndex:
    def __init__(self, entries, word_freq):
        self.hits = defaultdict(lambda: defaultdict(dict))  # english -> kind -> trad -> score
        # The corpus counts simplified words; where a simplified form also stands for another
        # traditional word (于 for 於, 表 for 錶) its count says little about this one.
        self.shared_simplified = {simp for trad, simp, _, _ in entries if trad != simp}
        for trad, simp, pinyin, glosses in entries:
            self._add_entry(trad, simp, pinyin, glosses, word_freq)

    def _add_entry(self, trad, simp, pinyin, glosses, word_freq):
        if re.search(r"[A-Za-z0-9]", trad):
            return  # letter words
        proper = bool(re.search(r"(^|\s)[A-Z]", pinyin))
        # A rare character alone is mostly a literary or dialect word: offered only for English
        # words nothing else explains (nickel: 鎳).
        rare = len(trad) == 1 and word_freq.get(simp, 0) < RARE_CHARACTER
        trad = trad.translate(TAIWAN_FORMS)
        if not big5_ok(trad):
            return
        text_all = " ".join(glosses).lower()
        meanings = [g for g in glosses if g and not g.lower().startswith(_NOTE_PREFIXES)]
        if not meanings or "variant of" in text_all and len(meanings) <= 1:
            return
        # Common everyday words first: corpus frequency, then shape and register of the entry.
        base = math.log10(word_freq.get(simp, 0) + 10)
        if trad == simp and simp in self.shared_simplified:
            base -= 1.0
        if len(trad) == 1:
            base -= 0.8
        elif len(trad) > 4:
            base -= 1.0
        if "(tw)" in text_all or "taiwan" in text_all and "taiwan pr." not in text_all:
            base += 0.6
        if "(prc)" in text_all or "mainland" in text_all:
            base -= 1.5
        if "(bound form)" in text_all:
            base -= 0.8
        for index, gloss in enumerate(meanings):
            for sub in gloss.split(";"):
                core = _core(sub)
                if core is None:
                    continue
                kind, word, qualified = core
                if proper != word[0].isupper():
                    continue  # names only for capitalised words (Friday), never for common ones
                score = base + {0: 1.5, 1: 0.8, 2: 0.4}.get(index, -0.1 * index)
                score += 0.0 if qualified else 0.7
                if len(meanings) > 6 and index > 2:
                    score -= 0.5
                bucket = self.hits[word][kind + "~" if rare else kind]
                if bucket.get(trad, score - 1) < score:
                    bucket[trad] = score

    def ranked(self, word, kind, last_resort=False, limit=4, spread=1.6, floor=2.0):
        """Best Chinese words for the English word used as kind ('v', 'n' or ''): its own glosses,
        else glosses with a particle; as a last resort phrases it heads, else rare characters."""
        hits = self.hits.get(word, {})
        kinds = ("*", "~") if last_resort else ("", "+")
        scores = next((hits[kind + k] for k in kinds if hits.get(kind + k)), {})
        best = sorted(scores.items(), key=lambda kv: (-kv[1], kv[0]))
        if not best:
            return []
        top = best[0][1]
        return [(trad, s) for trad, s in best[:limit] if s >= max(top - spread, floor)]

    def has(self, word):
        return word in self.hits
