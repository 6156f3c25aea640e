"""Words a listener could confuse with a headword: small phoneme edit distance in CMUdict."""

from collections import defaultdict
from itertools import combinations

POOL_SIZE = 9000     # most frequent headwords that may appear in the test
MAX_LIST = 8         # substitutes kept per word
MIN_LIST = 3         # a record needs at least this many


def phones(arpabet):
    return tuple(t.rstrip("012") for t in arpabet.split())


def edit_distance(a, b):
    prev = list(range(len(b) + 1))
    for i, x in enumerate(a, 1):
        cur = [i]
        for j, y in enumerate(b, 1):
            cur.append(min(prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (x != y)))
        prev = cur
    return prev[-1]


def _deletions(seq, depth):
    out = {seq}
    for k in range(1, min(depth, len(seq) - 1) + 1):
        for idx in combinations(range(len(seq)), k):
            out.add(tuple(p for i, p in enumerate(seq) if i not in idx))
    return out


def confusable_lists(entries, freq, cmu, search_key, inflected):
    """[(word, [other words])] sorted by search key; every listed word is itself a record."""
    words = [w for w in entries if w in cmu and len(w) > 1 and "-" not in w and not inflected(w)]
    words.sort(key=lambda w: -freq.get(w, 0))
    pool, keys = [], set()
    for w in words:
        if search_key(w) not in keys:  # one record per key, so a seek finds exactly it
            keys.add(search_key(w))
            pool.append(w)
        if len(pool) == POOL_SIZE:
            break
    sound = {w: phones(cmu[w][0]) for w in pool}
    word_class = {w: entries[w][0][0] for w in pool}
    rank = {w: i for i, w in enumerate(pool)}
    index = defaultdict(set)
    for w in pool:
        for variant in _deletions(sound[w], 2):
            index[variant].add(w)

    neighbours = {}
    for w in pool:
        found = set()
        for variant in _deletions(sound[w], 2):
            found |= index[variant]
        scored = []
        for u in found:
            if u == w:
                continue
            d = edit_distance(sound[w], sound[u])
            # Homophones cannot be told apart by ear; two changes only in longer words.
            if d == 0 or d > 2 or (d == 2 and len(sound[w]) < 4):
                continue
            scored.append((d, word_class[u] != word_class[w], rank[u], u))
        neighbours[w] = [u for *_, u in sorted(scored)]

    # Keep only words that have enough substitutes which are themselves kept.
    alive = set(pool)
    while True:
        lists = {w: [u for u in neighbours[w] if u in alive][:MAX_LIST] for w in alive}
        dead = {w for w, lst in lists.items() if len(lst) < MIN_LIST}
        if not dead:
            break
        alive -= dead
    return sorted(((w, lists[w]) for w in alive), key=lambda r: (search_key(r[0]), r[0]))


def write_tsv(records, path):
    """Records numbered from 1 in sorted order; "list" holds record numbers of the substitutes."""
    number = {w: i for i, (w, _) in enumerate(records, 1)}
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("id:int\te_word\tlist\n")
        for w, subs in records:
            f.write(f"{number[w]}\t{w}\t{','.join(str(number[u]) for u in subs)}\n")
