#pragma once

#include "study/TextMeasurer.h"

#include <QFontMetrics>

namespace tavora {

// Measures with a font on the screen: the bytes are decoded from Big5 and their advance taken.
class FontMeasurer : public TextMeasurer {
public:
    explicit FontMeasurer(const QFont& font);
    bool Measure(const char* bytes, int len, int* width) const override;

private:
    QFontMetrics metrics_;
};

} // namespace tavora
