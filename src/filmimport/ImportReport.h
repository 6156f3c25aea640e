#pragma once

#include "filmimport/SubtitleImporter.h"

namespace tavora {

// What the learner is told after a film's subtitles were imported: the characters written as
// "?" (the first few of them), how many English sentences got a Chinese line, the English
// characters made plain, the sentences joined, the Simplified Chinese converted and the encodings
// read.
QString ImportReportText(const SubtitleImporter::Result& result);

} // namespace tavora
