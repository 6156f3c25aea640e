#pragma once

#include <string>
#include <string_view>

namespace tavora {

// The key a word is searched and indexed by: digits and letters only, letters in lower case;
// blanks, punctuation and Big5 characters are dropped. A byte above 127 starts a two-byte Big5
// character whose second byte may look like an ASCII letter, so both bytes go.
inline std::string MakeSearchKey(std::string_view word) {
    std::string key;
    key.reserve(word.size());
    for (size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (static_cast<unsigned char>(c) >= 0x80)
            ++i;
        else if (c >= '0' && c <= '9')
            key += c;
        else if (c >= 'a' && c <= 'z')
            key += c;
        else if (c >= 'A' && c <= 'Z')
            key += static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

} // namespace tavora
