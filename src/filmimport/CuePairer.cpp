/*
 * Joins two cue lists into sentences by overlap in time. Pair sorts both lists, makes one sentence
 * per English cue, lets BestPartner find the place of each Chinese cue, and finally merges in the
 * cues left alone. The binary search in BestPartner relies on that sorting.
 */
#include "filmimport/CuePairer.h"

#include <algorithm>

namespace tavora {
namespace {

// Zero or negative when the cues merely touch or lie apart.
double Overlap(const SrtCue& a, const SrtCue& b) {
    return std::min(a.end, b.end) - std::max(a.start, b.start);
}

void SortByStart(QList<SrtCue>& cues) {
    std::stable_sort(cues.begin(), cues.end(),
                     [](const SrtCue& a, const SrtCue& b) { return a.start < b.start; });
}

// Index of the English cue (sorted by start, none longer than `longest`) overlapping the cue
// most, or -1 when none overlaps it at all. Only cues starting within `longest` before it can.
qsizetype BestPartner(const SrtCue& cue, const QList<SrtCue>& english, double longest) {
    // With a longest cue of 4 s, a cue at 10 s is compared from starts at 6 s on; anything earlier
    // has ended by then.
    const auto first = std::lower_bound(
        english.begin(), english.end(), cue.start - longest,
        [](const SrtCue& candidate, double start) { return candidate.start < start; });
    qsizetype best = -1;
    double bestOverlap = 0;
    for (qsizetype i = first - english.begin(); i < english.size() && english[i].start < cue.end;
         ++i) {
        const double overlap = Overlap(cue, english[i]);
        // Strictly greater, so the earlier cue keeps a tie and a mere touch never pairs.
        if (overlap > bestOverlap) {
            best = i;
            bestOverlap = overlap;
        }
    }
    return best;
}

} // namespace

QList<PairedSentence> CuePairer::Pair(QList<SrtCue> english, QList<SrtCue> chinese) {
    SortByStart(english);
    SortByStart(chinese);
    double longest = 0;
    for (const SrtCue& cue : english)
        longest = std::max(longest, cue.end - cue.start);
    QList<PairedSentence> sentences;
    // Sentence i belongs to English cue i, so the partner's index serves for both lists. Unpaired
    // cues wait in their own list to keep this true.
    for (const SrtCue& cue : english)
        sentences.append(PairedSentence{cue.start, cue, {}});
    QList<PairedSentence> unpaired;
    for (const SrtCue& cue : chinese) {
        const qsizetype partner = BestPartner(cue, english, longest);
        if (partner >= 0)
            sentences[partner].chinese.append(cue);
        else
            unpaired.append(PairedSentence{cue.start, std::nullopt, {cue}});
    }
    sentences.append(unpaired);
    std::stable_sort(
        sentences.begin(), sentences.end(),
        [](const PairedSentence& a, const PairedSentence& b) { return a.start < b.start; });
    return sentences;
}

} // namespace tavora
