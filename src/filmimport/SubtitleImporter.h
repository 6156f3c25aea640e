#pragma once

#include "filmimport/SubtitleFileWriter.h"

#include <QString>
#include <QStringList>

namespace tavora {

// Encodings the user named for the two files ("Big5", "windows-1252", "UTF-16LE", ...); empty to
// detect (see SubtitleTextDecoder).
struct ImportEncodings {
    QString english;
    QString chinese;
};

struct ImportOptions {
    ImportEncodings encodings;
    // Simplified Chinese stays Simplified (characters Big5 lacks become "?").
    bool keepChineseScript = false;
    // Cues that continue the sentence of the cue before become one sentence with it.
    bool joinSentences = true;
};

// Turns an English and a Chinese subtitle source (a file of any format FFmpeg reads, or a film's
// text track "FILM#N") into a film's ".TCD", ".STL" and ".CHI" files. A bilingual source (each
// cue a Chinese and an English line) is split by script, and alone it serves as both. Simplified
// Chinese is written in Traditional characters, a character Big5 lacks as its Big5 variant.
class SubtitleImporter {
public:
    using Encodings = ImportEncodings;
    using Options = ImportOptions;

    struct Result {
        int sentences = 0;
        // How many characters had to be written as "?" because the film's code pages
        // (Windows-1252, Big5) cannot hold them.
        int replacedCharacters = 0;
        // One line per such character, naming the file and cue.
        QStringList warnings;
        // English characters written in a plain form the classroom shows: accents taken off,
        // typographic quotes, dashes, ellipses and spaces as ASCII.
        int madePlainCharacters = 0;
        // The encodings the two sources were read in.
        QString englishEncoding;
        QString chineseEncoding;
        // Cues with English text, and with Chinese text, found in the sources.
        int englishCues = 0;
        int chineseCues = 0;
        // Sentences with English text, and how many of them have a Chinese line.
        int englishSentences = 0;
        int pairedSentences = 0;
        int joinedCues = 0;
        bool convertedToTraditional = false;
    };

    struct Prepared {
        QList<EncodedSentence> sentences;
        Result result;
    };

    // Reads, pairs and encodes; an empty source gives a film without that language. Throws
    // SrtError on input that cannot be read; nothing is written.
    static Prepared Prepare(const QString& english, const QString& chinese,
                            const Options& options = {});
    // Prepares and writes. Throws SrtError on input that cannot be read and SubtitleError when
    // writing fails; in both cases no subtitle file is created or changed.
    static Result Import(const QString& english, const QString& chinese, const QString& outBase,
                         const Options& options = {});
};

} // namespace tavora
