#pragma once

#include "study/TextMeasurer.h"

namespace tavora {

// Every byte is the same number of pixels wide; optionally nothing can be measured.
class FixedMeasurer : public TextMeasurer {
public:
    explicit FixedMeasurer(int byteWidth = 10, bool fails = false)
        : byteWidth_(byteWidth), fails_(fails) {}

    bool Measure(const char*, int len, int* width) const override {
        if (fails_)
            return false;
        *width = len * byteWidth_;
        return true;
    }

private:
    int byteWidth_;
    bool fails_;
};

} // namespace tavora
