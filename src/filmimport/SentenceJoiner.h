#pragma once

#include "filmimport/CuePairer.h"

namespace tavora {

// Real subtitles split one sentence over several cues ("The more we delay the labor," / "the
// firmer the grasp of the ice will become."), so the classroom would repeat half a sentence. A
// sentence is joined with the next when its English does not end a sentence (no ".", "?", "!",
// "…" or closing quote last), the next one's English starts in lower case or with an ellipsis,
// the gap between them is under a second and the two hold at most three lines together. Their
// Chinese lines are joined the same way.
class SentenceJoiner {
public:
    static constexpr double MaxGapSeconds = 1.0;
    static constexpr qsizetype MaxLines = 3;

    // How many sentences were joined to the one before them.
    static int Join(QList<PairedSentence>& sentences);
};

} // namespace tavora
