/*
 * Splits Big5 text into tokens by walking from its start, because a byte's role depends on the
 * bytes before it: a trail byte can look like an ASCII letter. WordAt advances by TokenLength,
 * which passes delimiters by CharLength, and AtEnd guards the byte reads.
 */
#include "study/Tokenizer.h"

#include <algorithm>

namespace tavora {
namespace {

bool AtEnd(std::string_view text, int place) {
    return place < 0 || place >= static_cast<int>(text.size()) || text[place] == '\0';
}

unsigned char ByteAt(std::string_view text, int place) {
    return static_cast<unsigned char>(text[place]);
}

} // namespace

bool IsDelimiterExcept(unsigned char byte, std::string_view wordPunctuation) {
    if (byte >= 0x80 || byte <= 0x20)
        return true;
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9'))
        return false;
    return wordPunctuation.find(static_cast<char>(byte)) == std::string_view::npos;
}

bool IsDelimiterByte(unsigned char byte) {
    return IsDelimiterExcept(byte, "#$%&'.");
}

int CharLength(std::string_view text, int place) {
    if (AtEnd(text, place) || ByteAt(text, place) < 0x80)
        return 1;
    // A lead byte cut off at the end of the text is one byte, so that nobody steps past the end.
    return std::min(2, static_cast<int>(text.size()) - place);
}

bool IsDelimiter(std::string_view text, int place) {
    return AtEnd(text, place) || IsDelimiterByte(ByteAt(text, place));
}

int TokenLength(std::string_view text, int place, int limit, DelimiterByteTest isDelimiter) {
    if (AtEnd(text, place))
        return 0;
    if (isDelimiter(ByteAt(text, place)))
        return CharLength(text, place);
    // The first byte is already known to be no delimiter, so with a positive limit the length is
    // at least 1, and callers that loop until 0 keep moving.
    int length = 0;
    while (length < limit && !AtEnd(text, place + length) &&
           !isDelimiter(ByteAt(text, place + length)))
        ++length;
    return length;
}

std::string WordAt(std::string_view text, int offset, DelimiterByteTest isDelimiter) {
    if (AtEnd(text, offset) || ByteAt(text, offset) >= 0x80)
        return {};
    for (int place = 0;;) {
        const int length = TokenLength(text, place, MaxTokenLength, isDelimiter);
        if (length == 0)
            return {};
        // Tokens lie end to end from 0, so the first one ending past offset holds it: in "a stop"
        // offset 3 passes a (0) and the blank (1) and returns stop (2 to 5).
        if (offset < place + length)
            return std::string(text.substr(place, length));
        place += length;
    }
}

} // namespace tavora
