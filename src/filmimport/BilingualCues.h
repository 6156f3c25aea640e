#pragma once

#include "filmimport/SrtCue.h"

#include <QList>

namespace tavora {

// Fan subtitles ("雙語字幕") hold in each cue a Chinese line and its English line. A line is
// Chinese when it holds a Han character or CJK punctuation; the other lines count as English.
class BilingualCues {
public:
    static bool IsChineseLine(const QString& line);
    // Whether at least a third of the cues hold both a Chinese and an English line.
    static bool IsBilingual(const QList<SrtCue>& cues);
    // The cues with their Chinese lines only, or their English lines only; a cue left without
    // lines is left out.
    static QList<SrtCue> ChineseHalves(const QList<SrtCue>& cues);
    static QList<SrtCue> EnglishHalves(const QList<SrtCue>& cues);
};

} // namespace tavora
