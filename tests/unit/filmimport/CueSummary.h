#pragma once

#include "filmimport/SrtCue.h"

#include <QList>
#include <QStringList>

namespace tavora::test {

// Each cue as "number start-end text", the text lines joined by "/".
inline QStringList Summary(const QList<SrtCue>& cues) {
    QStringList summary;
    for (const SrtCue& cue : cues)
        summary << QStringLiteral("%1 %2-%3 %4")
                       .arg(cue.number)
                       .arg(cue.start, 0, 'f', 3)
                       .arg(cue.end, 0, 'f', 3)
                       .arg(cue.lines.join(QLatin1Char('/')));
    return summary;
}

} // namespace tavora::test
