#pragma once

#include "study/TextMeasurer.h"
#include "study/TextRun.h"
#include "study/WordStatus.h"

#include <QColor>
#include <span>
#include <vector>

namespace tavora {

class TMLField;

// A kept word the learner has not come to know yet: a dark blue that stands apart from the black
// text on the panel's light grey.
inline constexpr QRgb LearningWordColor = qRgb(0x00, 0x55, 0xcc);

// The marks of the words of laid-out runs (all in the font measurer measures): a kept word not yet
// known in LearningWordColor and, with underlineUnknown, every word not known underlined. A word
// is looked up by its bytes as the run shows them, so a hidden word is never looked up by what it
// hid.
std::vector<RunMark> MarkWords(std::span<const TextRun> runs, const TextMeasurer& measurer,
                               const WordStatusOf& statusOf, bool underlineUnknown);

// How a text field marks the learner's words; without a status function it marks nothing.
class WordMarker {
public:
    WordMarker() = default;
    WordMarker(WordStatusOf statusOf, bool underlineUnknown);

    // Marks the field's runs anew, measured with the field's font. Does not repaint.
    void Apply(TMLField& field) const;

private:
    WordStatusOf statusOf_;
    bool underlineUnknown_ = false;
};

} // namespace tavora
