#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavora {

enum class CodePage { Windows1252, Big5 };

// Encodes subtitle text into the code page its file uses.
class TextEncoder {
public:
    // Each character the code page cannot hold becomes "?" and is appended to *replaced.
    static QByteArray Encode(const QString& text, CodePage page, QStringList* replaced);
    static QString Decode(const QByteArray& bytes, CodePage page);
    // The name for people ("Big5"), and the one the converters know ("windows-950").
    static QString Name(CodePage page);
    static QString CodecName(CodePage page);
};

} // namespace tavora
