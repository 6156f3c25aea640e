#pragma once

#include "filmimport/SrtCue.h"

#include <QList>
#include <optional>

namespace tavora {

struct PairedSentence {
    double start = 0;
    std::optional<SrtCue> english;
    // In time order; more than one when several Chinese cues overlap the same English cue most.
    QList<SrtCue> chinese;
};

// Pairs the cues of the two languages into sentences. Each Chinese cue goes to the English cue its
// time overlaps most (the earlier one on a tie), and the sentence starts where the English cue
// starts. A cue with no partner overlapping it is a sentence of its own.
class CuePairer {
public:
    static QList<PairedSentence> Pair(QList<SrtCue> english, QList<SrtCue> chinese);
};

} // namespace tavora
