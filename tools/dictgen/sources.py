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
                prons[word].append(m.group(2))
    return prons


def read_subtlex(path):
    """Lower-case word -> count in the SUBTLEXus film-subtitle corpus."""
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    freq = defaultdict(int)
    for item in data:
        freq[item["word"].lower()] += item["count"]
    return freq


WORDNET_POS = {"noun": "n", "verb": "v", "adj": "adj", "adv": "adv"}
_SENSE_KEY_POS = {"1": "n", "2": "v", "3": "adj", "4": "adv", "5": "adj"}


class WordNet:
    """Parts of speech, sense counts and irregular forms of WordNet 3.0."""

    def __init__(self, folder):
        self.pos = defaultdict(dict)  # lemma -> {pos: number of synsets}
        for name, pos in WORDNET_POS.items():
            with open(os.path.join(folder, "index." + name), encoding="utf-8") as f:
                for line in f:
                    if line.startswith(" "):
                        continue
                    fields = line.split()
                    self.pos[fields[0]][pos] = int(fields[2])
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

    def pos_weights(self, lemma):
        """pos -> weight, most used first: tagged occurrences, then number of senses."""
        senses = self.pos.get(lemma, {})
        tagged = self.tagged.get(lemma, {})
        weights = {p: tagged.get(p, 0) + 0.1 * n for p, n in senses.items()}
        return dict(sorted(weights.items(), key=lambda kv: -kv[1]))
