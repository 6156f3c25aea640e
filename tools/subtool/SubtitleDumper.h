#pragma once

#include <QString>
#include <QStringList>

namespace tavora {

// Lists a film's subtitles for reading: one line per sentence in timeline order, the start in
// seconds with three decimals, a TAB, the English text, a TAB, the Chinese text.
class SubtitleDumper {
public:
    // Throws SubtitleError when the files cannot be opened or read, or the timeline is damaged.
    static QStringList Dump(const QString& base);

    // A text on one line of the listing: line breaks become " / ", and a TAB, a backslash and
    // other control characters are written as escapes (\t, \\, \x1b), so that the columns stay
    // apart and no terminal code reaches the terminal.
    static QString Shown(const QString& text);
};

} // namespace tavora
