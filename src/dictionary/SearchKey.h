#pragma once

#include <string>
#include <string_view>

namespace tavora {

// The key a word is searched and indexed by: digits and letters only, letters in lower case;
// blanks, punctuation and every byte above 127 (Big5 characters) are dropped.
inline std::string MakeSearchKey(std::string_view word) {
    std::string key;
    key.reserve(word.size());
    for (const char c : word) {
        if (c >= '0' && c <= '9')
            key += c;
        else if (c >= 'a' && c <= 'z')
            key += c;
        else if (c >= 'A' && c <= 'Z')
            key += static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

} // namespace tavora
