#include "filmimport/SubtitleTextDecoder.h"

#include "filmimport/CharsetDetector.h"
#include "filmimport/SrtReader.h"

#include <QStringDecoder>
#include <array>

namespace tavora {
namespace {

struct ByteOrderMark {
    QByteArrayView bytes;
    QStringConverter::Encoding encoding;
    const char* name;
};

constexpr std::array<ByteOrderMark, 3> kMarks = {{
    {"\xEF\xBB\xBF", QStringConverter::Utf8, "UTF-8"},
    {"\xFF\xFE", QStringConverter::Utf16LE, "UTF-16LE"},
    {"\xFE\xFF", QStringConverter::Utf16BE, "UTF-16BE"},
}};

// The line (counted from 1, with CR LF, CR and LF as line ends) holding the first character that
// stands for undecodable bytes; the last line when the bytes only break off at the end.
int FirstBadLine(const QString& text) {
    qsizetype bad = text.indexOf(QChar::ReplacementCharacter);
    if (bad < 0)
        bad = text.size();
    int line = 1;
    for (qsizetype i = 0; i < bad; ++i) {
        if (text[i] == QLatin1Char('\n') ||
            (text[i] == QLatin1Char('\r') &&
             (i + 1 == text.size() || text[i + 1] != QLatin1Char('\n'))))
            ++line;
    }
    return line;
}

DecodedText DecodeStrictly(QStringDecoder& decoder, QByteArrayView data, const QString& name,
                           const QString& fileName) {
    QString text = decoder.decode(data);
    if (decoder.hasError())
        throw SrtError(fileName, FirstBadLine(text), QStringLiteral("not valid %1").arg(name));
    return {text, name};
}

// Big5 goes by Microsoft's table, the one the subtitle files are written in.
QString CodecName(const QString& named) {
    const QString lower = named.toLower();
    if (lower == QLatin1String("big5") || lower == QLatin1String("cp950"))
        return TextEncoder::CodecName(CodePage::Big5);
    return named;
}

DecodedText DecodeNamed(const QByteArray& data, const QString& named, const QString& shownName,
                        const QString& fileName) {
    const QString codec = CodecName(named);
    QStringDecoder decoder(codec.toLatin1().constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        throw SrtError(fileName, 0, QStringLiteral("unknown encoding \"%1\"").arg(named));
    return DecodeStrictly(decoder, data, shownName, fileName);
}

// The name people know a charset of uchardet's by.
QString ShownName(const QString& charset) {
    return charset == QLatin1String("BIG5") ? TextEncoder::Name(CodePage::Big5) : charset;
}

} // namespace

DecodedText SubtitleTextDecoder::Decode(const QByteArray& data, const SrtEncoding& encoding,
                                        const QString& fileName) {
    if (!encoding.named.isEmpty())
        return DecodeNamed(data, encoding.named, encoding.named, fileName);
    for (const ByteOrderMark& mark : kMarks) {
        if (data.startsWith(mark.bytes)) {
            QStringDecoder decoder(mark.encoding, QStringConverter::Flag::Stateless);
            return DecodeStrictly(decoder, QByteArrayView(data).sliced(mark.bytes.size()),
                                  QString::fromLatin1(mark.name), fileName);
        }
    }
    const QString charset = CharsetDetector::Detect(data);
    if (charset != QLatin1String("UTF-8") && CharsetDetector::IsMultiByte(charset))
        return DecodeNamed(data, charset, ShownName(charset), fileName);
    // Plain ASCII is UTF-8 as well.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return {text, QStringLiteral("UTF-8")};
    // Stateless, so that a character cut off at the end of the file counts as an error too.
    QStringDecoder fallback(TextEncoder::CodecName(encoding.fallback).toLatin1().constData(),
                            QStringConverter::Flag::Stateless);
    return DecodeStrictly(fallback, data, TextEncoder::Name(encoding.fallback), fileName);
}

} // namespace tavora
