#pragma once

#include <QByteArray>
#include <QString>

namespace tavora {

// Texts of subtitles, dictionaries and word lists are Big5 bytes (Windows code page 950). They stay
// bytes everywhere except where they are drawn, measured or typed.

// The converters' name of Microsoft's Big5 table; ICU's "cp950" would be IBM's, which differs.
inline constexpr char Big5CodecName[] = "windows-950";

// Decodes Big5 bytes; an invalid sequence becomes U+FFFD.
QString Big5ToUnicode(const QByteArray& big5);

// Encodes to Big5. A character that Big5 cannot hold becomes "?" and, when given, clears *ok.
QByteArray UnicodeToBig5(const QString& text, bool* ok = nullptr);

// True when the byte starts a two-byte Big5 character.
inline bool IsBig5LeadByte(unsigned char byte) {
    return byte >= 0x80;
}

} // namespace tavora
