/*
 * Tests the cutting of mixed English and two-byte Chinese text into tokens, from the class of a
 * single byte up to the word under an offset. The full stop is a word byte by default, while '^'
 * and '_' are delimiters, which is the reverse of the subtitle words. A caller that needs other
 * rules passes its own byte test to WordAt.
 */
#include "study/Tokenizer.h"

#include <gtest/gtest.h>
#include <string>

namespace tavora {
namespace {

TEST(IsDelimiterByte, WordCharactersAreTheListedOnes) {
    for (const unsigned char byte : std::string("#$%&'.09AZaz"))
        EXPECT_FALSE(IsDelimiterByte(byte)) << byte;
    // The loop variable is unsigned, so bytes from 0x80 up arrive as 128 to 255 and not as
    // negative numbers where char is signed.
    for (const unsigned char byte : std::string(" \t\r\n,!-_^@[`{~/:;?\"()\x7f\x80\xa4\xff"))
        EXPECT_TRUE(IsDelimiterByte(byte)) << int(byte);
    EXPECT_TRUE(IsDelimiterByte(0));
}

TEST(IsDelimiter, EndOfTextIsADelimiter) {
    const std::string text = "ab";
    EXPECT_FALSE(IsDelimiter(text, 1));
    EXPECT_TRUE(IsDelimiter(text, 2));
}

TEST(CharLength, ChineseIsTwoBytesButNeverPastTheEnd) {
    // Offsets 1 and 2 form a whole character and 3 is a lead byte without a partner. Even at the
    // end the length is 1, so a loop that advances by it does not stand still there.
    const std::string text = "a\xa4\xa4\xa4";
    EXPECT_EQ(CharLength(text, 0), 1);
    EXPECT_EQ(CharLength(text, 1), 2);
    EXPECT_EQ(CharLength(text, 3), 1); // lead byte cut off by the end
    EXPECT_EQ(CharLength(text, 4), 1); // the end itself
}

struct TokenCase {
    // Becomes part of the gtest name, so it may hold only letters, digits and underscores and must
    // be unique in its table.
    const char* name;
    std::string text;
    int place;
    int expected;
};

class TokenLengthTest : public testing::TestWithParam<TokenCase> {};

// Length 0 means that no token starts here: at the end of the text, or at a zero byte even when
// more bytes follow. The zero-byte text is built with an explicit size of 5, since the literal
// alone would stop after "ab".
TEST_P(TokenLengthTest, Length) {
    EXPECT_EQ(TokenLength(GetParam().text, GetParam().place), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenLengthTest,
    testing::Values(TokenCase{"EndOfText", "ab", 2, 0},
                    TokenCase{"ZeroByteEndsText", std::string("ab\0cd", 5), 2, 0},
                    TokenCase{"WordUpToDelimiter", "don't stop.", 0, 5},
                    TokenCase{"FullStopBelongsToWord", "don't stop.", 6, 5},
                    TokenCase{"BlankAlone", "a  b", 1, 1}, TokenCase{"CommaAlone", "a,b", 1, 1},
                    TokenCase{"ChineseCharacterAlone", "\xa4\xa4\xa4\xe5", 0, 2},
                    TokenCase{"WordStopsAtChinese", "ab\xa4\xa4", 0, 2},
                    TokenCase{"FortyLettersFirstToken", std::string(40, 'x'), 0, 30},
                    TokenCase{"FortyLettersSecondToken", std::string(40, 'x'), 30, 10}),
    [](const testing::TestParamInfo<TokenCase>& test) { return test.param.name; });

struct WordCase {
    const char* name;
    std::string text;
    int offset;
    std::string expected;
};

class WordAtTest : public testing::TestWithParam<WordCase> {};

// The offset may lie anywhere in a token. Offset 35 of the 40 letters falls in the second piece,
// which starts at 30, so the ten 'y' come back.
TEST_P(WordAtTest, Word) {
    EXPECT_EQ(WordAt(GetParam().text, GetParam().offset), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordAtTest,
    testing::Values(WordCase{"FirstLetter", "don't stop.", 0, "don't"},
                    WordCase{"Apostrophe", "don't stop.", 3, "don't"},
                    WordCase{"FinalFullStop", "don't stop.", 10, "stop."},
                    WordCase{"BlankIsItsOwnWord", "don't stop.", 5, " "},
                    WordCase{"ChineseLeadByte", "ab\xa4\xa4 cd", 2, ""},
                    // A trail byte below 0x80 belongs to the character the walk finds.
                    WordCase{"ChineseTrailByteInAsciiRange", "\xa4@x", 1, "\xa4@"},
                    WordCase{"WordAfterChinese", "\xa4\xa4word", 3, "word"},
                    WordCase{"TailOfLongWord", std::string(30, 'x') + "yyyyyyyyyy", 35,
                             "yyyyyyyyyy"},
                    WordCase{"PastTheEnd", "abc", 3, ""},
                    WordCase{"PastAZeroByte", std::string("ab\0cd", 5), 3, ""}),
    [](const testing::TestParamInfo<WordCase>& test) { return test.param.name; });

TEST(WordAt, CallerChoosesTheWordCharacters) {
    // Adds the full stop to the default delimiters. Offset 10 of "don't stop." then gives "."
    // where the default gives "stop.".
    const DelimiterByteTest fullStopSeparates = [](unsigned char byte) {
        return byte == '.' || IsDelimiterByte(byte);
    };
    EXPECT_EQ(WordAt("don't stop.", 8, fullStopSeparates), "stop");
    EXPECT_EQ(WordAt("don't stop.", 10, fullStopSeparates), ".");
}

} // namespace
} // namespace tavora
