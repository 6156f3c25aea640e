#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavora {

// Word characters of a subtitle: "#", "$", "%", "&", the apostrophe, "^", "_", digits and ASCII
// letters. Unlike the dictionary's tokenizer, the full stop separates words here.
bool IsSubtitleDelimiterByte(unsigned char byte);

// The word under the byte at offset of a subtitle text, by the subtitle's word characters: a
// click on «stop.» picks «stop», on «can't» picks «can't», on a comma picks «,». Empty on a
// Chinese character.
std::string SubtitleWordAt(std::string_view text, int offset);

// Where a word lies in a subtitle text, in bytes.
struct SubtitleWordSpan {
    int Offset = 0;
    int Length = 0;
};

// The words of a subtitle text in order, cut as a click picks them, leaving out the tokens without
// an ASCII letter: punctuation, numbers, and words hidden behind symbols («____»).
std::vector<SubtitleWordSpan> SubtitleWords(std::string_view text);

} // namespace tavora
