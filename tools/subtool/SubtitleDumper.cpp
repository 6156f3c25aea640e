/*
 * Turns a film's subtitles into text lines with three tab-separated columns. Dump loads the
 * checked timeline, decodes the two texts by their own code pages and passes them through Shown,
 * which keeps tabs and line breaks inside a text from breaking the columns.
 */
#include "SubtitleDumper.h"

#include "CheckedTimeline.h"
#include "filmimport/TextEncoder.h"
#include "study/SubTitle.h"

namespace tavora {

QString SubtitleDumper::Shown(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            shown += QStringLiteral(" / ");
            // CR LF is one break, so the LF is skipped: "a\r\nb" gives "a / b".
            if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\t')) {
            shown += QStringLiteral("\\t");
        } else if (c == QLatin1Char('\\')) {
            shown += QStringLiteral("\\\\");
        } else if (c.category() == QChar::Other_Control) {
            // Comes after the CR, LF and TAB cases, which are of this category too.
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        } else {
            shown += c;
        }
    }
    return shown;
}

QStringList SubtitleDumper::Dump(const QString& base) {
    TSubTitle subtitle;
    LoadCheckedTimeline(subtitle, base);
    QStringList lines;
    for (int i = 0; i < subtitle.Count(); ++i) {
        double start = 0;
        QByteArray english, chinese;
        subtitle.GetSentence(i, start, english, chinese);
        // All three arguments go in by one call, so a "%1" inside a subtitle is left as it is.
        lines.append(QStringLiteral("%1\t%2\t%3")
                         .arg(QString::number(start, 'f', 3),
                              Shown(TextEncoder::Decode(english, CodePage::Windows1252)),
                              Shown(TextEncoder::Decode(chinese, CodePage::Big5))));
    }
    return lines;
}

} // namespace tavora
