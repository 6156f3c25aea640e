#include "study/SubtitleWord.h"

#include "study/Tokenizer.h"

namespace tavora {

bool IsSubtitleDelimiterByte(unsigned char byte) {
    if (byte >= 0x80 || byte <= 0x20)
        return true;
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9'))
        return false;
    switch (byte) {
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '^':
    case '_':
        return false;
    default:
        return true;
    }
}

std::string SubtitleWordAt(std::string_view text, int offset) {
    return WordAt(text, offset, IsSubtitleDelimiterByte);
}

} // namespace tavora
