#pragma once

#include <QByteArray>
#include <QString>

namespace tavora {

// The character set uchardet reads in a text without a byte-order mark, under uchardet's name
// ("UTF-8", "BIG5", "GB18030", "WINDOWS-1252", "ASCII", ...); empty when it cannot tell.
class CharsetDetector {
public:
    static QString Detect(QByteArrayView data);
    // Whether a charset uchardet names uses more than one byte for some characters (the CJK
    // code pages, UTF-16/32). Short texts in those often read to it as some single-byte one.
    static bool IsMultiByte(const QString& charset);
};

} // namespace tavora
