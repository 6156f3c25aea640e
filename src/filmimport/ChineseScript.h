#pragma once

#include <QString>

namespace tavora {

// Which characters a Chinese text is written in, and the text in Traditional characters as
// Taiwan writes them, through OpenCC.
class ChineseScript {
public:
    // Whether the text holds more characters only Simplified writing uses (这, 们) than characters
    // only Traditional writing uses (這, 們).
    static bool IsSimplified(const QString& text);
    // Simplified to Traditional, Taiwan standard with Taiwan phrases (OpenCC's "s2twp").
    static QString ToTraditional(const QString& text);
};

} // namespace tavora
