#pragma once

#include "filmimport/TextEncoder.h"

#include <QByteArray>
#include <QString>

namespace tavora {

// How the bytes of a subtitle file are to be read as text.
struct SrtEncoding {
    // For a file without a byte-order mark that is not valid UTF-8 either.
    CodePage fallback = CodePage::Windows1252;
    // An encoding the user named ("Big5", "windows-1252", "UTF-16LE", "GB18030", ...); it is
    // used whatever the bytes look like. Empty: detect.
    QString named;
};

struct DecodedText {
    QString text;     // without the byte-order mark
    QString encoding; // the name of the encoding used, for telling the user
};

// Turns a subtitle file's bytes into text: a byte-order mark decides between UTF-8, UTF-16LE and
// UTF-16BE; without one, valid UTF-8 is taken as UTF-8 and anything else as the fallback code
// page. Throws SrtError, naming the file and the first bad line, when the bytes are not valid in
// the encoding chosen, and when a named encoding is unknown.
class SubtitleTextDecoder {
public:
    static DecodedText Decode(const QByteArray& data, const SrtEncoding& encoding,
                              const QString& fileName);
};

} // namespace tavora
