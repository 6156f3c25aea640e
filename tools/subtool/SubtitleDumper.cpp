#include "SubtitleDumper.h"

#include "filmimport/TextEncoder.h"
#include "study/SubTitle.h"

namespace tavora {
namespace {

// Keeps each sentence on one line and its fields apart.
QString OneLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
    text.replace(QLatin1Char('\r'), QStringLiteral(" / "));
    text.replace(QLatin1Char('\n'), QStringLiteral(" / "));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

} // namespace

QStringList SubtitleDumper::Dump(const QString& base) {
    TSubTitle subtitle;
    subtitle.Open(base);
    const int count = subtitle.Load();
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        double start = 0;
        QByteArray english, chinese;
        subtitle.GetSentence(i, start, english, chinese);
        lines.append(QStringLiteral("%1\t%2\t%3")
                         .arg(QString::number(start, 'f', 3),
                              OneLine(TextEncoder::Decode(english, CodePage::Windows1252)),
                              OneLine(TextEncoder::Decode(chinese, CodePage::Big5))));
    }
    return lines;
}

} // namespace tavora
