#pragma once

#include "filmimport/SrtCue.h"

#include <QByteArray>
#include <QList>
#include <stdexcept>

namespace tavora {

// Input that is not a well-formed SRT file; the message names the file and line.
class SrtError : public std::runtime_error {
public:
    // A line of 0 stands for the file as a whole.
    SrtError(const QString& fileName, int line, const QString& problem);
};

// Reads SubRip (.srt) files: UTF-8 with or without a byte-order mark, CR LF or LF line ends.
class SrtReader {
public:
    // The cues in file order. Throws SrtError on malformed input.
    static QList<SrtCue> Parse(const QByteArray& data, const QString& fileName);
    // Reads and parses a file; a file that cannot be read throws SrtError too.
    static QList<SrtCue> ReadFile(const QString& path);
};

} // namespace tavora
