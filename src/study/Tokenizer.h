#pragma once

#include <string>
#include <string_view>

namespace tavora {

// Word tokenizer over Big5 bytes. A byte of 0x80 or more starts a two-byte Chinese character. The
// end of the view, or a zero byte, ends the text, as the terminating zero of a C string would.

// Longest word token: a longer word is cut into tokens of this many bytes.
inline constexpr int MaxTokenLength = 30;

// Tells whether a single-byte character (or the lead byte of a Chinese one) separates words.
using DelimiterByteTest = bool (*)(unsigned char byte);

// A delimiter unless an ASCII letter, a digit or one of the given punctuation characters; Chinese
// lead bytes, blanks, control characters and zero always are.
bool IsDelimiterExcept(unsigned char byte, std::string_view wordPunctuation);

// Word characters are "#", "$", "%", "&", the apostrophe, ".", digits and ASCII letters; every
// other byte, Chinese lead bytes, blanks, control characters and zero included, is a delimiter.
bool IsDelimiterByte(unsigned char byte);

// Bytes of the character at place: 2 for a Chinese character, else 1; never past the text's end.
int CharLength(std::string_view text, int place);

// True at the end of the text and where IsDelimiterByte holds.
bool IsDelimiter(std::string_view text, int place);

// 0 at the end of the text; the whole character for a delimiter (every delimiter is a token by
// itself); otherwise the bytes up to the next delimiter, at most limit.
int TokenLength(std::string_view text, int place, int limit = MaxTokenLength,
                DelimiterByteTest isDelimiter = IsDelimiterByte);

// The token that holds the byte at offset, walking tokens from the start of the text. Empty when
// that byte starts a Chinese character or the text ends first. A delimiter token (a blank, a comma)
// is returned like a word. isDelimiter lets a caller pick its own word characters.
std::string WordAt(std::string_view text, int offset,
                   DelimiterByteTest isDelimiter = IsDelimiterByte);

} // namespace tavora
