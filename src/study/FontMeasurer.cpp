/*
 * Measures Big5 text with a font's metrics; a negative length, or a null pointer with a length
 * above 0, fails and leaves the width untouched.
 */
#include "study/FontMeasurer.h"

#include "platform/Big5.h"

namespace tavora {

FontMeasurer::FontMeasurer(const QFont& font) : metrics_(font) {}

bool FontMeasurer::Measure(const char* bytes, int len, int* width) const {
    if (len < 0 || (len > 0 && bytes == nullptr))
        return false;
    *width = metrics_.horizontalAdvance(Big5ToUnicode(QByteArray(bytes, len)));
    return true;
}

} // namespace tavora
