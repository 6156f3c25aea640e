"""Readers for the open data the dictionary is derived from (see README.md for where each comes from)."""

import json
import os
import re
from collections import defaultdict


def _js_template_text(path):
    """The text of a JavaScript module of the form  module.exports = `...`."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return text[text.index("`") + 1:text.rindex("`")]


def read_cedict(path):
    """CC-CEDICT entries as (traditional, simplified, pinyin, [glosses])."""
    entries = []
    line_re = re.compile(r"^(\S+) (\S+) \[([^\]]*)\] /(.*)/\s*$")
    for line in _js_template_text(path).splitlines():
        if line.startswith("#"):
            continue
        m = line_re.match(line)
        if m:
            entries.append((m.group(1), m.group(2), m.group(3), m.group(4).split("/")))
    return entries


def read_leiden(path):
    """Chinese word (simplified) -> occurrences in the Leiden Weibo corpus."""
    freq = {}
    for line in _js_template_text(path).splitlines():
        word, _, count = line.rpartition(",")
        if word and count.isdigit():
            freq[word] = freq.get(word, 0) + int(count)
    return freq


def read_cmudict(path):
    """Lower-case word -> list of ARPAbet pronunciations, main one first."""
    prons = defaultdict(list)
    entry_re = re.compile(r'^\s*"([^"]+)": "([^"]+)",?$')
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = entry_re.match(line)
            if m:
                word = re.sub(r"\(\d+\)$", "", m.group(1))
                prons[word].append(m.group(2).split("#")[0].strip())  # "... # name, finnish"
    return prons


def read_subtlex(path):
    """SUBTLEXus film-subtitle words, most frequent first, as (word in its most used letter case,
    count)."""
    with open(path, encoding="utf-8") as f:
        return [(item["word"], item["count"]) for item in json.load(f)]


def read_word_list(path):
    """The words of a spelling list, one a line (names capitalised)."""
    with open(path, encoding="utf-8") as f:
        return {line.strip() for line in f}


WORDNET_POS = {"noun": "n", "verb": "v", "adj": "adj", "adv": "adv"}
_SYNSET_POS = {"n": "n", "v": "v", "a": "adj", "s": "adj", "r": "adv"}
_SENSE_KEY_POS = {"1": "n", "2": "v", "3": "adj", "4": "adv", "5": "adj"}


class WordNet:
    """Parts of speech, sense counts and irregular forms of WordNet 3.0."""

    def __init__(self, folder):
        self.pos = defaultdict(dict)  # lemma -> {pos: number of synsets}
        self.synsets = defaultdict(dict)  # lemma -> {pos: synset offsets, most used first}
        for name, pos in WORDNET_POS.items():
            with open(os.path.join(folder, "index." + name), encoding="utf-8") as f:
                for line in f:
                    if line.startswith(" "):
                        continue
                    fields = line.split()
                    count = int(fields[2])
                    self.pos[fields[0]][pos] = count
                    self.synsets[fields[0]][pos] = fields[-count:]
        self.members = {}  # (pos, offset) -> lemmas of the synset
        self.links = {}  # (pos, offset) -> its pointers to other synsets
        for name, pos in WORDNET_POS.items():
            with open(os.path.join(folder, "data." + name), encoding="utf-8") as f:
                for line in f:
                    if not line[0].isdigit():
                        continue
                    fields = line.split(" | ")[0].split()
                    words = int(fields[3], 16)
                    self.members[pos, fields[0]] = [
                        re.sub(r"\(.*\)$", "", w).lower() for w in fields[4:4 + 2 * words:2]]
                    at = 4 + 2 * words
                    # (symbol, pos, offset, source word, target word); words number from 1, 0 = all
                    self.links[pos, fields[0]] = [
                        (fields[i], _SYNSET_POS[fields[i + 2]], fields[i + 1],
                         int(fields[i + 3][:2], 16), int(fields[i + 3][2:], 16))
                        for i in range(at + 1, at + 1 + 4 * int(fields[at]), 4)]
        self.tagged = defaultdict(lambda: defaultdict(int))  # lemma -> pos -> tagged occurrences
        with open(os.path.join(folder, "cntlist.rev"), encoding="utf-8") as f:
            for line in f:
                key, _, count = line.split()
                lemma, _, rest = key.partition("%")
                self.tagged[lemma][_SENSE_KEY_POS[rest[0]]] += int(count)
        self.exceptions = defaultdict(list)  # (form, pos) list of base forms
        for name, pos in WORDNET_POS.items():
            with open(os.path.join(folder, name + ".exc"), encoding="utf-8") as f:
                for line in f:
                    form, *bases = line.split()
                    self.exceptions[form] += [(b, pos) for b in bases]

    def related(self, lemma, pos, all_synsets=False):
        """(lemma, pos) pairs close in meaning to a lemma used as pos, closest first: the other
        lemmas of its most used synset (or of all its synsets), then the words derived from it or
        it from (completion: complete)."""
        synsets = [(pos, o) for o in self.synsets.get(lemma, {}).get(pos, [])]
        close = [(w, pos) for s in synsets[:None if all_synsets else 1] for w in self.members[s]]
        for synset in synsets:
            number = self.members[synset].index(lemma) + 1
            close += [(self.members[p, o][target - 1], p) for symbol, p, o, source, target
                      in self.links[synset] if symbol == "+" and source == number]
        return [(w, p) for w, p in dict.fromkeys(close) if w != lemma]

    def is_name(self, lemma):
        """Whether every sense of the lemma is a single person, place or thing (an instance in
        WordNet's terms: galen, calgary), none a class of them (shiva, the mourning, is both)."""
        synsets = self.synsets.get(lemma, {})
        return bool(synsets) and set(synsets) == {"n"} and all(
            any(link[0] == "@i" for link in self.links["n", offset]) for offset in synsets["n"])

    def pos_weights(self, lemma):
        """pos -> weight, most used first: tagged occurrences, then number of senses."""
        senses = self.pos.get(lemma, {})
        tagged = self.tagged.get(lemma, {})
        weights = {p: tagged.get(p, 0) + 0.1 * n for p, n in senses.items()}
        return dict(sorted(weights.items(), key=lambda kv: -kv[1]))
