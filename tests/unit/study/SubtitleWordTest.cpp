/*
 * Pins down which bytes of a subtitle belong together as a word, first for one byte offset and
 * then for a whole text. SubtitleWordAt gives the token under an offset, blanks and punctuation
 * included, while SubtitleWords gives only the spans that hold a letter. The second table ties the
 * two together by asking SubtitleWordAt about each byte of each span.
 */
#include "study/SubtitleWord.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tavora;

namespace {

struct WordCase {
    std::string text;
    int offset;
    std::string expected;
};

class SubtitleWordAtTest : public testing::TestWithParam<WordCase> {};

TEST_P(SubtitleWordAtTest, PicksTheTokenUnderTheOffset) {
    const WordCase& c = GetParam();
    EXPECT_EQ(SubtitleWordAt(c.text, c.offset), c.expected) << c.text << " @" << c.offset;
}

const std::string Chinese = "\xA7\xDA I";                        // 我 I
// A token is cut after 30 bytes, so offsets 0 to 29 give the first piece and 30 to 34 the
// remaining five letters. Offset 29 in the table is the last byte before the cut.
const std::string Long = std::string(35, 'a') + " b";            // 35 letters: 30 + 5
// The table's offsets count bytes from here: '#' is 0, '@' is 19, '-' is 23 and the first quote is
// 26. A symbol that is a word byte takes its digit along ("#1"), a delimiter comes back alone.
const std::string Marks = "#1 $2 %3 &4 ^5 _6 x@y 7-8 \"q\" (r)"; // symbols of both kinds

INSTANTIATE_TEST_SUITE_P(
    Table, SubtitleWordAtTest,
    testing::Values(WordCase{"Don't stop.", 8, "stop"}, // the full stop separates here
                    WordCase{"Don't stop.", 10, "."}, WordCase{"I can't go", 4, "can't"},
                    WordCase{"Well, then", 4, ","}, WordCase{"Well, then", 5, " "},
                    WordCase{"Well, then", 0, "Well"}, WordCase{Chinese, 0, ""},
                    WordCase{Chinese, 3, "I"}, WordCase{Long, 29, std::string(30, 'a')},
                    WordCase{Long, 31, "aaaaa"}, WordCase{Marks, 0, "#1"}, WordCase{Marks, 3, "$2"},
                    WordCase{Marks, 6, "%3"}, WordCase{Marks, 9, "&4"}, WordCase{Marks, 12, "^5"},
                    WordCase{Marks, 15, "_6"}, WordCase{Marks, 19, "@"}, WordCase{Marks, 23, "-"},
                    WordCase{Marks, 26, "\""}, WordCase{Marks, 31, "r"}, WordCase{"end", 3, ""}));

TEST(SubtitleWordAt, WordCharactersAndDelimiters) {
    for (unsigned char byte : std::string("#$%&'^_09AZaz"))
        EXPECT_FALSE(IsSubtitleDelimiterByte(byte)) << byte;
    for (unsigned char byte : std::string(".,;:!?-@()\"/ \t\r\n"))
        EXPECT_TRUE(IsSubtitleDelimiterByte(byte)) << byte;
    // Checked apart from the list above, because a string built from a plain literal ends at its
    // first zero byte.
    EXPECT_TRUE(IsSubtitleDelimiterByte(0x00));
    EXPECT_TRUE(IsSubtitleDelimiterByte(0xA4));
}

} // namespace

struct WordsCase {
    std::string text;
    std::vector<std::string> expected;
};

class SubtitleWordsTest : public testing::TestWithParam<WordsCase> {};

TEST_P(SubtitleWordsTest, ListsTheWordsThatHoldALetter) {
    const WordsCase& c = GetParam();
    std::vector<std::string> words;
    for (const SubtitleWordSpan& span : SubtitleWords(c.text)) {
        // Offset and Length count bytes, not characters, so they fit substr as they are.
        words.push_back(c.text.substr(span.Offset, span.Length));
        // Every word is the one a click on any of its bytes picks.
        for (int at = span.Offset; at < span.Offset + span.Length; ++at)
            EXPECT_EQ(SubtitleWordAt(c.text, at), words.back()) << c.text << " @" << at;
    }
    EXPECT_EQ(words, c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SubtitleWordsTest,
    testing::Values(WordsCase{"Don't stop.", {"Don't", "stop"}},
                    WordsCase{"Well, then... 42 men", {"Well", "then", "men"}},
                    WordsCase{"I ____ you", {"I", "you"}},        // a word hidden behind symbols
                    WordsCase{"h_ll_ there", {"h_ll_", "there"}}, // letters hidden: still a word
                    WordsCase{"\xA7\x41 and \xA7\xDA", {"and"}}, // 我-like bytes: trail 'A' no word
                    WordsCase{Long, {std::string(30, 'a'), "aaaaa", "b"}}, WordsCase{"", {}},
                    WordsCase{"#1 $2", {}}));
