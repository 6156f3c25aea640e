#pragma once

#include <QByteArray>

namespace tavora {

class TSubTitle;

// The text printed for a film's subtitles: for every sentence with English text, the English
// line and the Chinese line (empty when there is none), each followed by CR LF. Sentences
// without English are left out. Moves the timeline's CurrentIndex; throws SubtitleError when a
// text cannot be read.
QByteArray SubtitlePrintText(TSubTitle& subtitle);

} // namespace tavora
