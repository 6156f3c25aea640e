#pragma once

namespace tavora {

// Measures the pixel width of Big5 bytes as one font draws them.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width of the first len bytes at bytes; false when the text cannot be measured.
    virtual bool Measure(const char* bytes, int len, int* width) const = 0;
};

} // namespace tavora
