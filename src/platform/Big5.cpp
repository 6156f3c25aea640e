#include "platform/Big5.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tavora {
namespace {

// True when the text ends in the first byte of a two-byte character whose second byte is missing.
bool EndsInLoneLeadByte(const QByteArray& big5) {
    qsizetype i = 0;
    while (i < big5.size()) {
        const auto byte = static_cast<unsigned char>(big5[i]);
        i += byte >= 0x81 && byte <= 0xfe ? 2 : 1;
    }
    return i > big5.size();
}

} // namespace

QString Big5ToUnicode(const QByteArray& big5) {
    // The decoder would keep a cut-off character waiting for more input and so drop it silently.
    const bool truncated = EndsInLoneLeadByte(big5);
    QStringDecoder decoder(Big5CodecName);
    QString text = decoder.decode(truncated ? big5.chopped(1) : big5);
    if (truncated)
        text += QChar::ReplacementCharacter;
    return text;
}

QByteArray UnicodeToBig5(const QString& text, bool* ok) {
    QStringEncoder whole(Big5CodecName, QStringConverter::Flag::Stateless);
    QByteArray out = whole.encode(text);
    if (!whole.hasError()) {
        if (ok)
            *ok = true;
        return out;
    }
    out.clear();
    bool allEncoded = true;
    // Encode character by character so that each unencodable one becomes a single "?".
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QStringEncoder one(Big5CodecName, QStringConverter::Flag::Stateless);
        QByteArray bytes = one.encode(QStringView(text).mid(i, length));
        if (one.hasError() || bytes.isEmpty()) {
            out += '?';
            allEncoded = false;
        } else {
            out += bytes;
        }
        i += length;
    }
    if (ok)
        *ok = allEncoded;
    return out;
}

} // namespace tavora
