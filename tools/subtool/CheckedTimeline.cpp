/*
 * Loads subtitles and then checks them twice: the index file by its size, the loaded entries by
 * their start times. Both faults throw SubtitleError, so a caller that gets control back can use
 * the timeline.
 */
#include "CheckedTimeline.h"

#include "study/SubTitle.h"

#include <QFileInfo>
#include <cmath>

namespace tavora {

void LoadCheckedTimeline(TSubTitle& subtitle, const QString& base) {
    subtitle.Open(base);
    subtitle.Load();
    const QString index = TSubTitle::WithExtension(base, QStringLiteral(".TCD"));
    const qint64 size = QFileInfo(index).size();
    // With the 16-byte records the tool's help names, 40 bytes leave 8 over and are refused.
    if (size % TSubTitle::kRecordSize != 0)
        throw SubtitleError(QStringLiteral("%1 is damaged: its %2 bytes are not whole %3-byte "
                                           "records")
                                .arg(index)
                                .arg(size)
                                .arg(TSubTitle::kRecordSize)
                                .toStdString());
    // A NaN is not less than 0, so the sign test alone would let it through.
    for (const SubtitleEntry& entry : subtitle.Entries())
        if (!std::isfinite(entry.Start) || entry.Start < 0)
            throw SubtitleError(QStringLiteral("%1 is damaged: a sentence starts at %2 seconds")
                                    .arg(index, QString::number(entry.Start))
                                    .toStdString());
}

} // namespace tavora
