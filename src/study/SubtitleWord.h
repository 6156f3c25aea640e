#pragma once

#include <string>
#include <string_view>

namespace tavora {

// Word characters of a subtitle: "#", "$", "%", "&", the apostrophe, "^", "_", digits and ASCII
// letters. Unlike the dictionary's tokenizer, the full stop separates words here.
bool IsSubtitleDelimiterByte(unsigned char byte);

// The word under the byte at offset of a subtitle text, by the subtitle's word characters: a
// click on «stop.» picks «stop», on «can't» picks «can't», on a comma picks «,». Empty on a
// Chinese character.
std::string SubtitleWordAt(std::string_view text, int offset);

} // namespace tavora
