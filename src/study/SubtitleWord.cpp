/*
 * Cuts subtitle text into words by handing the shared tokenizer its own delimiter test, so a click
 * and the word list split the text at the same bytes.
 */
#include "study/SubtitleWord.h"

#include "study/Tokenizer.h"

#include <algorithm>

namespace tavora {

bool IsSubtitleDelimiterByte(unsigned char byte) {
    return IsDelimiterExcept(byte, "#$%&'^_");
}

std::string SubtitleWordAt(std::string_view text, int offset) {
    return WordAt(text, offset, IsSubtitleDelimiterByte);
}

std::vector<SubtitleWordSpan> SubtitleWords(std::string_view text) {
    const auto isLetter = [](char byte) {
        return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
    };
    std::vector<SubtitleWordSpan> words;
    // The loop ends on a zero length, which comes at the end of the text or at a zero byte. In
    // "Go, 7" the tokens are Go, the comma, the blank and 7, and only {0, 2} is kept.
    for (int place = 0;;) {
        const int length = TokenLength(text, place, MaxTokenLength, IsSubtitleDelimiterByte);
        if (length == 0)
            return words;
        const std::string_view token = text.substr(place, length);
        // A delimiter token may be a Chinese character whose trail byte reads as a letter.
        if (!IsSubtitleDelimiterByte(static_cast<unsigned char>(token.front())) &&
            std::any_of(token.begin(), token.end(), isLetter))
            words.push_back({place, length});
        place += length;
    }
}

} // namespace tavora
