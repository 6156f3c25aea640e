#pragma once

#include <QString>
#include <QStringList>

namespace tavora {

// Turns an English and a Chinese SRT file into a film's ".TCD", ".STL" and ".CHI" files.
class SubtitleImporter {
public:
    // Encodings the user named for the two files ("Big5", "windows-1252", "UTF-16LE", ...);
    // empty to detect, with Windows-1252 for English and Big5 for Chinese when the bytes are
    // neither UTF-8 nor marked as UTF-16.
    struct Encodings {
        QString english;
        QString chinese;
    };

    struct Result {
        int sentences = 0;
        // How many characters had to be written as "?" because the film's code pages
        // (Windows-1252, Big5) cannot hold them.
        int replacedCharacters = 0;
        // One line per such character, naming the file and cue.
        QStringList warnings;
        // The encodings the two files were read in.
        QString englishEncoding;
        QString chineseEncoding;
    };

    // An empty chineseSrt gives a film without Chinese texts. Throws SrtError on malformed input
    // and SubtitleError when writing fails; in both cases no subtitle file is created or changed.
    static Result Import(const QString& englishSrt, const QString& chineseSrt,
                         const QString& outBase, const Encodings& encodings = {});
};

} // namespace tavora
