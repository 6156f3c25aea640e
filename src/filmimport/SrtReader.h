#pragma once

#include "filmimport/SrtCue.h"
#include "filmimport/SubtitleTextDecoder.h"

#include <QByteArray>
#include <QList>
#include <stdexcept>

namespace tavora {

// Subtitles that cannot be read: not a well-formed subtitle file, or no text track; the message
// names the file (or the film and track) and, where there is one, the line.
class SrtError : public std::runtime_error {
public:
    // A line of 0 stands for the file as a whole.
    SrtError(const QString& fileName, int line, const QString& problem);
};

struct SrtFile {
    QList<SrtCue> cues;
    QString encoding; // the encoding the text was read in
};

// Reads SubRip (.srt) files as players take them: cue numbers may be missing, "." may stand for
// "," in the times, the blank line before the next cue may be missing, lines may end in CR LF, LF
// or CR, and formatting tags (<i>, <b>, <u>, <font ...>, {\an8}) are dropped from the text. The
// text encoding is detected as SubtitleTextDecoder tells. A cue without a number is numbered by
// its place in the file.
class SrtReader {
public:
    // The cues in file order; an empty file has none. Throws SrtError on malformed input.
    static SrtFile Parse(const QByteArray& data, const QString& fileName,
                         const SrtEncoding& encoding = {});
    // The cues of a text already decoded.
    static QList<SrtCue> ParseText(const QString& text, const QString& fileName);
    // Reads and parses a file; a file that cannot be read throws SrtError too.
    static SrtFile ReadFile(const QString& path, const SrtEncoding& encoding = {});
};

} // namespace tavora
