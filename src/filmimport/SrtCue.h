#pragma once

#include <QString>
#include <QStringList>

namespace tavora {

// One cue of an SRT file: its number as written (its place in the file when it has none), its
// times in seconds and its text lines without formatting tags.
// More cues than any film has: a file with more is not a film's subtitles, and reading on would
// only take memory.
inline constexpr qsizetype MaxCues = 100000;

struct SrtCue {
    int number = 0;
    double start = 0;
    double end = 0;
    QStringList lines;
};

} // namespace tavora
