#include "filmimport/CuePairer.h"

#include <algorithm>

namespace tavora {
namespace {

double Overlap(const SrtCue& a, const SrtCue& b) {
    return std::min(a.end, b.end) - std::max(a.start, b.start);
}

void SortByStart(QList<SrtCue>& cues) {
    std::stable_sort(cues.begin(), cues.end(),
                     [](const SrtCue& a, const SrtCue& b) { return a.start < b.start; });
}

// Index of the English cue overlapping the cue most, or -1 when none overlaps it at all.
qsizetype BestPartner(const SrtCue& cue, const QList<SrtCue>& english) {
    qsizetype best = -1;
    double bestOverlap = 0;
    for (qsizetype i = 0; i < english.size(); ++i) {
        const double overlap = Overlap(cue, english[i]);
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
    QList<PairedSentence> sentences;
    for (const SrtCue& cue : english)
        sentences.append(PairedSentence{cue.start, cue, {}});
    QList<PairedSentence> unpaired;
    for (const SrtCue& cue : chinese) {
        const qsizetype partner = BestPartner(cue, english);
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
