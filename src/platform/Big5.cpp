#include "platform/Big5.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tavora {
namespace {
// "windows-950" is Microsoft's Big5 table; ICU's "cp950" would be IBM's, which differs.
constexpr const char* kCodePage = "windows-950";
} // namespace

QString Big5ToUnicode(const QByteArray& big5) {
    // Stateless: a lead byte cut off at the end is an invalid sequence, not one awaiting more
    // input.
    QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
    return decoder.decode(big5);
}

QByteArray UnicodeToBig5(const QString& text, bool* ok) {
    QStringEncoder whole(kCodePage, QStringConverter::Flag::Stateless);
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
        QStringEncoder one(kCodePage, QStringConverter::Flag::Stateless);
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
