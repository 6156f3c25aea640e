/*
 * Converts text to and from the two code pages, Big5 through the platform functions and
 * Windows-1252 through Qt's converters. Encode tries the whole string first and goes character by
 * character only when that fails, so one character the page lacks does not cost the rest.
 */
#include "filmimport/TextEncoder.h"

#include "platform/Big5.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tavora {
namespace {

QByteArray EncodeWindows1252(const QString& text, bool* ok) {
    QStringEncoder encoder(TextEncoder::CodecName(CodePage::Windows1252).toLatin1().constData(),
                           QStringConverter::Flag::Stateless);
    // The conversion runs when the result becomes a QByteArray, so hasError means something only
    // after this line.
    QByteArray bytes = encoder.encode(text);
    *ok = !encoder.hasError();
    return bytes;
}

QByteArray EncodeOrFail(const QString& text, CodePage page, bool* ok) {
    return page == CodePage::Big5 ? UnicodeToBig5(text, ok) : EncodeWindows1252(text, ok);
}

} // namespace

QByteArray TextEncoder::Encode(const QString& text, CodePage page, QStringList* replaced) {
    bool ok = false;
    QByteArray whole = EncodeOrFail(text, page, &ok);
    if (ok)
        return whole;
    // Character by character, to know which ones the code page lacks.
    QByteArray out;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair stays together and yields one "?" and one entry in the list: "a😀b",
        // four units long, becomes "a?b" in Windows-1252.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        const QByteArray bytes = EncodeOrFail(character, page, &ok);
        // Empty output counts as a failure too, so no character vanishes unreported.
        if (ok && !bytes.isEmpty()) {
            out += bytes;
        } else {
            out += '?';
            replaced->append(character);
        }
        i += length;
    }
    return out;
}

QString TextEncoder::Decode(const QByteArray& bytes, CodePage page) {
    if (page == CodePage::Big5)
        return Big5ToUnicode(bytes);
    QStringDecoder decoder(CodecName(page).toLatin1().constData());
    return decoder.decode(bytes);
}

QString TextEncoder::Name(CodePage page) {
    return page == CodePage::Big5 ? QStringLiteral("Big5") : QStringLiteral("Windows-1252");
}

QString TextEncoder::CodecName(CodePage page) {
    return page == CodePage::Big5 ? QString::fromLatin1(Big5CodecName)
                                  : QStringLiteral("windows-1252");
}

} // namespace tavora
