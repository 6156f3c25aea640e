#pragma once

#include <QString>
#include <QStringList>

namespace tavora {

// Lists a film's subtitles for reading: one line per sentence in timeline order, the start in
// seconds with three decimals, a TAB, the English text, a TAB, the Chinese text; line breaks
// within a text are shown as " / ".
class SubtitleDumper {
public:
    // Throws SubtitleError when the files cannot be opened or read.
    static QStringList Dump(const QString& base);
};

} // namespace tavora
