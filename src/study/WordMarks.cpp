/*
 * Finds the words in each laid-out run, asks the status function about them, and turns the answers
 * into coloured or underlined pixel stretches. WordMarker keeps the function and the underline
 * choice so that they can be applied again; each time the field gets a whole new list, empty when
 * there is no status function.
 */
#include "study/WordMarks.h"

#include "study/MLField.h"
#include "study/SubtitleWord.h"

namespace tavora {

namespace {

// Pixels from the run's start to the byte at offset; 0 when the text cannot be measured.
int WidthBefore(const TextMeasurer& measurer, const TextRun& run, int offset) {
    int width = 0;
    return offset > 0 && measurer.Measure(run.Text, offset, &width) ? width : 0;
}

} // namespace

std::vector<RunMark> MarkWords(std::span<const TextRun> runs, const TextMeasurer& measurer,
                               const WordStatusOf& statusOf, bool underlineUnknown) {
    std::vector<RunMark> marks;
    if (!statusOf)
        return marks;
    for (int index = 0; index < static_cast<int>(runs.size()); ++index) {
        const TextRun& run = runs[index];
        const std::string_view text(run.Text, run.Len);
        for (const SubtitleWordSpan& word : SubtitleWords(text)) {
            const std::optional<WordStatus> status =
                statusOf(text.substr(word.Offset, word.Length));
            // A word that is not kept has no status and so is not Known either: it can be
            // underlined but gets no colour, while New and Learning get the colour too.
            const bool known = status == WordStatus::Known;
            const QColor color = status && !known ? QColor(LearningWordColor) : QColor();
            const bool underline = underlineUnknown && !known;
            if (!color.isValid() && !underline)
                continue;
            // Both edges are measured from the run's start, so Right is the first pixel past the
            // word; for cat in "a cat" the widths are those of the first 2 and 5 bytes.
            marks.push_back({index, WidthBefore(measurer, run, word.Offset),
                             WidthBefore(measurer, run, word.Offset + word.Length), color,
                             underline});
        }
    }
    return marks;
}

WordMarker::WordMarker(WordStatusOf statusOf, bool underlineUnknown)
    : statusOf_(std::move(statusOf)), underlineUnknown_(underlineUnknown) {}

void WordMarker::Apply(TMLField& field) const {
    field.SetMarks(statusOf_ ? MarkWords(field.Runs(), *field.Measurer(field.font()), statusOf_,
                                         underlineUnknown_)
                             : std::vector<RunMark>());
}

} // namespace tavora
