#pragma once

#include <string>
#include <string_view>

namespace tavora {

// The text with A-Z in lower case. A byte above 127 starts a two-byte Big5 character, whose second
// byte may look like a capital letter; it is left as it is.
inline std::string LowerCaseBig5(std::string_view text) {
    std::string lower(text);
    for (size_t i = 0; i < lower.size(); ++i) {
        const char c = lower[i];
        if (static_cast<unsigned char>(c) >= 0x80)
            ++i;
        else if (c >= 'A' && c <= 'Z')
            lower[i] = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && LowerCaseBig5(a) == LowerCaseBig5(b);
}

} // namespace tavora
