#pragma once

#include <QString>

namespace tavora {

// Characters Big5 lacks written as a variant of theirs that Big5 holds (峯 as 峰), by OpenCC's
// variant tables: Taiwan's, Hong Kong's and Japan's, both ways.
class Big5Variants {
public:
    // The text with each character Big5 lacks replaced by its variant where one is in Big5;
    // characters without one stay as they are.
    static QString Apply(const QString& text);
};

} // namespace tavora
