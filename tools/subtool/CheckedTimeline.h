#pragma once

#include <QString>

namespace tavora {

class TSubTitle;

// Opens and loads a film's subtitles for the tool, refusing a timeline that is damaged: a ".TCD"
// that is not a whole number of records, or a start that is not a time in a film (not a number,
// infinite or negative). Throws SubtitleError naming the file and the fault.
void LoadCheckedTimeline(TSubTitle& subtitle, const QString& base);

} // namespace tavora
