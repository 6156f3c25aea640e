#pragma once

#include <QString>
#include <QStringList>

namespace tavora {

// Turns an English and a Chinese SRT file into a film's ".TCD", ".STL" and ".CHI" files.
class SubtitleImporter {
public:
    struct Result {
        int sentences = 0;
        // One line per character that had to be written as "?", naming the file and cue.
        QStringList warnings;
    };

    // An empty chineseSrt gives a film without Chinese texts. Throws SrtError on malformed input
    // and SubtitleError when writing fails; in both cases no subtitle file is created or changed.
    static Result Import(const QString& englishSrt, const QString& chineseSrt,
                         const QString& outBase);
};

} // namespace tavora
