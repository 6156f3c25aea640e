/*
 * Turns one ASS event into the plain lines a viewer sees. Lines takes the text field from
 * TextField and walks it once, while DrawingAfter tells after each override block whether drawing
 * mode is on. What was gathered outside that mode is then split, trimmed and rid of blank lines.
 */
#include "filmimport/AssText.h"

#include <QRegularExpression>

namespace tavora {
namespace {

constexpr int FieldsBeforeText = 8;

// Only the first eight commas count, so later ones stay in the text: "0,0,Default,,0,0,0,,Yes,
// sir" gives "Yes, sir". With fewer commas the view is empty, and so is the list from Lines.
QStringView TextField(const QString& event) {
    qsizetype at = 0;
    for (int field = 0; field < FieldsBeforeText; ++field) {
        at = event.indexOf(QLatin1Char(','), at);
        if (at < 0)
            return {};
        ++at;
    }
    return QStringView(event).sliced(at);
}

// The drawing mode an override block leaves on: its last \p tag decides, none keeps it as it is.
bool DrawingAfter(QStringView block, bool drawing) {
    // A digit must follow the p directly, so \pos(10,20) does not switch the mode.
    static const QRegularExpression scale(QStringLiteral(R"(\\p(\d+))"));
    QRegularExpressionMatchIterator tags = scale.globalMatch(block.toString());
    while (tags.hasNext())
        drawing = tags.next().capturedView(1).toInt() > 0;
    return drawing;
}

} // namespace

QStringList AssText::Lines(const QString& event) {
    const QStringView text = TextField(event);
    QString plain;
    bool drawing = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('{')) {
            const qsizetype close = text.indexOf(QLatin1Char('}'), i);
            // A brace that is never closed is kept as ordinary text.
            if (close > i) {
                drawing = DrawingAfter(text.sliced(i, close - i), drawing);
                i = close;
                continue;
            }
        }
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar code = text[i + 1];
            if (code == QLatin1Char('N') || code == QLatin1Char('n') || code == QLatin1Char('h')) {
                if (!drawing)
                    plain += code == QLatin1Char('h') ? QLatin1Char(' ') : QLatin1Char('\n');
                ++i;
                continue;
            }
        }
        if (!drawing)
            plain += c;
    }
    QStringList lines;
    for (const QString& line : plain.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    return lines;
}

} // namespace tavora
