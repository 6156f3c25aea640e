#include "study/SubtitleWord.h"

#include "study/Tokenizer.h"

namespace tavora {

bool IsSubtitleDelimiterByte(unsigned char byte) {
    return IsDelimiterExcept(byte, "#$%&'^_");
}

std::string SubtitleWordAt(std::string_view text, int offset) {
    return WordAt(text, offset, IsSubtitleDelimiterByte);
}

} // namespace tavora
