/*
 * Tells Chinese lines from others by code point and splits bilingual cues on that test.
 * IsChineseLine is the one criterion, shared by the bilingual check and by both halves, so each
 * line falls into exactly one half.
 */
#include "filmimport/BilingualCues.h"

#include <algorithm>

namespace tavora {
namespace {

bool IsChinese(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || // radicals, CJK punctuation, kana, bopomofo, Han
           (c >= 0xF900 && c <= 0xFAFF) || // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) || // vertical and compatibility forms
           (c >= 0xFF01 && c <= 0xFF60) || // full-width punctuation and letters
           (c >= 0x20000 && c <= 0x3FFFF); // the supplementary Han planes
}

QList<SrtCue> Halves(const QList<SrtCue>& cues, bool chinese) {
    QList<SrtCue> halves;
    for (SrtCue cue : cues) {
        // Works on the loop's copy of the cue, so the caller's list is untouched and a kept cue
        // retains its times.
        cue.lines.removeIf([chinese](const QString& line) {
            return BilingualCues::IsChineseLine(line) != chinese;
        });
        if (!cue.lines.isEmpty())
            halves.append(cue);
    }
    return halves;
}

} // namespace

bool BilingualCues::IsChineseLine(const QString& line) {
    // Converted to whole code points, as the supplementary planes would otherwise appear as
    // surrogates.
    const QList<uint> characters = line.toUcs4();
    return std::any_of(characters.begin(), characters.end(), [](uint c) { return IsChinese(c); });
}

bool BilingualCues::IsBilingual(const QList<SrtCue>& cues) {
    const auto both = std::count_if(cues.begin(), cues.end(), [](const SrtCue& cue) {
        const auto chinese = std::count_if(cue.lines.begin(), cue.lines.end(), &IsChineseLine);
        return chinese > 0 && chinese < cue.lines.size();
    });
    // Of 10 cues, 4 mixed ones suffice (12 >= 10) and 3 do not (9). An empty list would pass the
    // comparison, hence the extra test.
    return !cues.isEmpty() && both * 3 >= cues.size();
}

QList<SrtCue> BilingualCues::ChineseHalves(const QList<SrtCue>& cues) {
    return Halves(cues, true);
}

QList<SrtCue> BilingualCues::EnglishHalves(const QList<SrtCue>& cues) {
    return Halves(cues, false);
}

} // namespace tavora
