#include "study/RunLayout.h"

#include "study/Tokenizer.h"

namespace tavora {

RunLayout::RunLayout(std::vector<TextRun>& runs, const TextMeasurer& measurer, int width,
                     QColor color)
    : runs_(runs), measurer_(measurer), width_(width), color_(color) {}

void RunLayout::AddLine(int& y, std::string_view text, int lineHeight) {
    if (!text.empty())
        Emit(y, text.data(), static_cast<int>(text.size()),
             MeasureOrFit(text.data(), static_cast<int>(text.size())), lineHeight);
    y += lineHeight;
}

void RunLayout::AddLines(int& y, std::string_view text, int lineHeight, bool wrap) {
    const std::string_view whole = text.substr(0, text.find('\0'));
    std::size_t start = 0;
    while (start < whole.size()) {
        const std::size_t cr = whole.find('\r', start);
        const std::string_view line =
            whole.substr(start, cr == whole.npos ? whole.npos : cr - start);
        if (wrap)
            WrapLine(y, line, lineHeight);
        else
            AddLine(y, line, lineHeight);
        if (cr == whole.npos)
            break;
        start = cr + 2;
    }
}

// Words move whole to the next line unless the line so far is at most half full; then the word is
// broken at the last character that fits. A character wider than the field ends the line there.
void RunLayout::WrapLine(int& y, std::string_view line, int lineHeight) {
    const int lineLength = static_cast<int>(line.size());
    int start = 0;
    int token = 0;
    do {
        const std::string_view rest = line.substr(start);
        const char* s = rest.data();
        int accepted = 0;
        int acceptedWidth = 0;
        for (;;) {
            token = TokenLength(rest, accepted);
            if (token == 0)
                break;
            const int width = MeasureOrFit(s, accepted + token);
            if (width > width_)
                break;
            accepted += token;
            acceptedWidth = width;
        }
        if (token > 0 && acceptedWidth <= width_ / 2) {
            token = 0;
            while (start + accepted < lineLength) {
                const int next = CharLength(rest, accepted);
                const int width = MeasureOrFit(s, accepted + next);
                if (width > width_)
                    break;
                accepted += next;
                token += next;
                acceptedWidth = width;
            }
        }
        // A blank carried to the start of a line is not part of its text; the box keeps its width.
        const int blank = accepted > 0 && s[0] == ' ' ? 1 : 0;
        Emit(y, s + blank, accepted - blank, acceptedWidth, lineHeight);
        y += lineHeight;
        start += accepted;
    } while (token != 0);
}

int RunLayout::MeasureOrFit(const char* bytes, int len) const {
    int width = 0;
    return measurer_.Measure(bytes, len, &width) ? width : width_;
}

void RunLayout::Emit(int y, const char* text, int len, int width, int lineHeight) {
    TextRun run;
    run.Text = text;
    run.Len = len;
    run.Color = color_;
    run.Left = 0;
    run.Top = y;
    run.Right = width - 1;
    run.Bottom = y + lineHeight - 1;
    runs_.push_back(run);
}

} // namespace tavora
