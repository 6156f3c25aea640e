#pragma once

#include "study/TextMeasurer.h"
#include "study/TextRun.h"

#include <string_view>
#include <vector>

namespace tavora {

// Lays Big5 text out as runs appended to a run list, each line at x = 0, lines lineHeight apart.
// The text is referred to, not copied: it must outlive the runs. Lines end at a CR; the CR and the
// byte after it (the LF) are skipped. The text ends at its end or at a zero byte.
class RunLayout {
public:
    // width is the field's width, color the text colour the new runs get.
    RunLayout(std::vector<TextRun>& runs, const TextMeasurer& measurer, int width, QColor color);

    // One run at (0, y) for a non-empty text, as wide as the text measures (width when measuring
    // fails). y always moves down by lineHeight.
    void AddLine(int& y, std::string_view text, int lineHeight);

    // Every line of the text, wrapped at the width or each as one run; an empty line only
    // advances y when not wrapped and leaves an empty run when wrapped.
    void AddLines(int& y, std::string_view text, int lineHeight, bool wrap);

private:
    void WrapLine(int& y, std::string_view line, int lineHeight);
    int MeasureOrFit(const char* bytes, int len) const;
    void Emit(int y, const char* text, int len, int width, int lineHeight);

    std::vector<TextRun>& runs_;
    const TextMeasurer& measurer_;
    int width_;
    QColor color_;
};

} // namespace tavora
