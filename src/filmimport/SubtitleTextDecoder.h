#pragma once

#include "filmimport/TextEncoder.h"

#include <QByteArray>
#include <QString>

namespace tavora {

// How the bytes of a subtitle file are to be read as text.
struct SrtEncoding {
    // The code page of the file's language, for a text too short for the detector to tell apart
    // (it then names some single-byte code page, or none).
    CodePage fallback = CodePage::Windows1252;
    // An encoding the user named ("Big5", "windows-1252", "UTF-16LE", "GB18030", ...); it is
    // used whatever the bytes look like. Empty: detect.
    QString named;
};

struct DecodedText {
    QString text;     // without the byte-order mark
    QString encoding; // the name of the encoding used, for telling the user
};

// Turns a subtitle file's bytes into text. A named encoding wins; else a byte-order mark decides
// between UTF-8, UTF-16LE and UTF-16BE; else uchardet's answer is taken when it names UTF-8 or a
// multi-byte code page (Big5, GB18030, UTF-16 ...), and the fallback code page when it names a
// single-byte one or none. Throws SrtError, naming the file and the first bad line, when the bytes
// are not valid in the encoding chosen, and when an encoding is unknown.
class SubtitleTextDecoder {
public:
    static DecodedText Decode(const QByteArray& data, const SrtEncoding& encoding,
                              const QString& fileName);
};

} // namespace tavora
