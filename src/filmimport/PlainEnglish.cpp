/*
 * Rewrites text one code point at a time, trying the cheapest answer first: ASCII passes through,
 * then comes the fixed table, then the canonical decomposition. What none of them covers is copied
 * unchanged and not counted.
 */
#include "filmimport/PlainEnglish.h"

#include <QList>

namespace tavora {
namespace {

// Characters whose ASCII form is not their canonical decomposition.
const char* AsciiFormOf(char32_t c) {
    switch (c) {
    case U'\u00A0': // no-break space
    case U'\u2007':
    case U'\u202F':
        return " ";
    case U'\u2018':
    case U'\u2019':
    case U'\u201A':
    case U'\u201B':
    case U'\u2032':
    case U'\u00B4':
        return "'";
    case U'\u201C':
    case U'\u201D':
    case U'\u201E':
    case U'\u201F':
    case U'\u2033':
    case U'\u00AB':
    case U'\u00BB':
        return "\"";
    case U'\u2010':
    case U'\u2011':
    case U'\u2012':
    case U'\u2013':
    case U'\u2014':
    case U'\u2015':
    case U'\u2212':
        return "-";
    case U'\u2026':
        return "...";
    case U'\u00DF':
        return "ss";
    case U'\u00E6':
        return "ae";
    case U'\u00C6':
        return "AE";
    case U'\u0153':
        return "oe";
    case U'\u0152':
        return "OE";
    case U'\u00F8':
        return "o";
    case U'\u00D8':
        return "O";
    default:
        return nullptr;
    }
}

// A Latin letter with marks on it, as the letter alone; empty when it is not one.
QString LetterWithoutMarks(char32_t c) {
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
    // "é" decomposes into "e" and U+0301 and gives "e". A character without a decomposition, such
    // as "ł", stays one unit long and is refused here, as is one whose base is not an ASCII
    // letter.
    if (decomposed.size() < 2 || decomposed.at(0).unicode() > 0x7F || !decomposed.at(0).isLetter())
        return {};
    for (qsizetype i = 1; i < decomposed.size(); ++i)
        if (!decomposed.at(i).isMark())
            return {};
    return decomposed.left(1);
}

} // namespace

QString PlainEnglish(const QString& text, int* madePlain) {
    QString plain;
    plain.reserve(text.size());
    int changed = 0;
    // Going through UCS-4 keeps a surrogate pair together as one character.
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x80) {
            plain += QChar(c);
        } else if (const char* ascii = AsciiFormOf(c)) {
            plain += QLatin1String(ascii);
            // Counts characters of the source, not of the result: "…" becomes three dots but adds
            // one.
            ++changed;
        } else if (const QString letter = LetterWithoutMarks(c); !letter.isEmpty()) {
            plain += letter;
            ++changed;
        } else {
            plain += QString::fromUcs4(&c, 1);
        }
    }
    // The count is added, not assigned, so a caller can total several lines in one variable, which
    // it must set to zero itself.
    if (madePlain)
        *madePlain += changed;
    return plain;
}

} // namespace tavora
