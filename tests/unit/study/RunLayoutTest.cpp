/*
 * Checks how text is broken into positioned runs: where lines end, which bytes a run covers and
 * what box it gets. FixedMeasurer gives each byte the same width, so expected coordinates follow
 * by arithmetic, and it can be told to fail. RunLayout appends to a vector owned by the test, and
 * its methods move the caller's y down past the lines they add. Runs point into the text they were
 * given, so that text must outlive them.
 */
#include "study/RunLayout.h"

#include "FixedMeasurer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavora {
namespace {

constexpr int kLineHeight = 16;
const QColor kColor(10, 20, 30);

// The right edge is inclusive: five bytes of ten pixels end at 49, and an empty run ends at -1.
struct ExpectedRun {
    std::string text;
    int top;
    int right;
};

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. endY also counts lines that leave no run.
struct LayoutCase {
    const char* name;
    std::string text;
    int width;
    bool wrap;
    std::vector<ExpectedRun> runs;
    int endY;
};

class RunLayoutLinesTest : public testing::TestWithParam<LayoutCase> {};

// Ten pixels a byte, lines 16 pixels apart.
TEST_P(RunLayoutLinesTest, Runs) {
    const LayoutCase& c = GetParam();
    std::vector<TextRun> runs;
    const FixedMeasurer measurer;
    int y = 0;
    RunLayout(runs, measurer, c.width, kColor).AddLines(y, c.text, kLineHeight, c.wrap);

    // Stops the test on a mismatch, because the loop indexes both lists by the same i.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        const TextRun& run = runs[i];
        EXPECT_EQ(std::string(run.Text, run.Len), c.runs[i].text);
        // Together these two checks show that the run lies within the caller's text and is no copy
        // of it.
        EXPECT_GE(run.Text, c.text.data());
        EXPECT_LE(run.Text + run.Len, c.text.data() + c.text.size());
        EXPECT_EQ(run.Left, 0);
        EXPECT_EQ(run.Top, c.runs[i].top);
        EXPECT_EQ(run.Right, c.runs[i].right);
        EXPECT_EQ(run.Bottom, run.Top + kLineHeight - 1);
        EXPECT_EQ(run.Color, kColor);
        EXPECT_FALSE(run.Font);
    }
    EXPECT_EQ(y, c.endY);
}

// One character of two bytes, so 20 pixels wide: five fill a field of 100 and the sixth wraps.
const std::string kChinese = "\xa4\xa4";

// A word that does not fit moves whole only if the line is more than half full. In a field of 100,
// "abcdef " takes 70, so "ghij" moves down; "abcd " takes exactly 50, so "efghijk" is broken after
// the five letters that still fit. Forty letters count as tokens of 30 and 10 bytes: the first
// takes 300 of 350 pixels and the second, needing 100, moves down. The text with a zero byte is
// given its length of 7, since a plain literal would end at that byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunLayoutLinesTest,
    testing::Values(
        LayoutCase{"FitsOnOneLine", "ab cd", 100, true, {{"ab cd", 0, 49}}, 16},
        LayoutCase{"FirstWordWiderThanFieldBrokenByCharacters",
                   "abcdefghijklmno",
                   100,
                   true,
                   {{"abcdefghij", 0, 99}, {"klmno", 16, 49}},
                   32},
        LayoutCase{"WordMovesWholeAfterMoreThanHalfFullLine",
                   "abcdef ghij",
                   100,
                   true,
                   {{"abcdef ", 0, 69}, {"ghij", 16, 39}},
                   32},
        LayoutCase{"WordBrokenWhenLineExactlyHalfFull",
                   "abcd efghijk",
                   100,
                   true,
                   {{"abcd efghi", 0, 99}, {"jk", 16, 19}},
                   32},
        // The box keeps the dropped blank's width.
        LayoutCase{"LeadingBlankDroppedFromText",
                   "abcdefghij klm",
                   100,
                   true,
                   {{"abcdefghij", 0, 99}, {"klm", 16, 39}},
                   32},
        LayoutCase{"FortyLetterWordIsThirtyAndTenByteTokens",
                   std::string(40, 'x'),
                   350,
                   true,
                   {{std::string(30, 'x'), 0, 299}, {std::string(10, 'x'), 16, 99}},
                   32},
        LayoutCase{
            "ChineseCharactersAreWordsOfTheirOwn",
            kChinese + kChinese + kChinese + kChinese + kChinese + kChinese,
            100,
            true,
            {{kChinese + kChinese + kChinese + kChinese + kChinese, 0, 99}, {kChinese, 16, 19}},
            32},
        LayoutCase{"EmptyLineLeavesEmptyRunWhenWrapped",
                   "a\r\n\r\nb",
                   100,
                   true,
                   {{"a", 0, 9}, {"", 16, -1}, {"b", 32, 9}},
                   48},
        LayoutCase{"EmptyLineOnlyAdvancesWhenNotWrapped",
                   "a\r\n\r\nb",
                   100,
                   false,
                   {{"a", 0, 9}, {"b", 32, 9}},
                   48},
        LayoutCase{"UnwrappedLineIsOneRunPastTheEdge",
                   "abcdefghijklmno",
                   100,
                   false,
                   {{"abcdefghijklmno", 0, 149}},
                   16},
        LayoutCase{"FinalCrLfAddsNoLine", "a\r\nb\r\n", 100, true, {{"a", 0, 9}, {"b", 16, 9}}, 32},
        LayoutCase{
            "ZeroByteEndsText", std::string("ab\0\r\ncd", 7), 100, true, {{"ab", 0, 19}}, 16},
        LayoutCase{"CharacterWiderThanFieldEndsLine", "ab cd", 5, true, {{"", 0, -1}}, 16}),
    [](const testing::TestParamInfo<LayoutCase>& test) { return test.param.name; });

TEST(RunLayout, FailedMeasurementCountsAsExactlyFitting) {
    const std::string text = "abc def ghi jkl mno pqr";
    std::vector<TextRun> runs;
    const FixedMeasurer failing(10, true);
    int y = 0;
    // Measured normally, these 23 bytes would take 230 pixels and wrap. When measuring fails, the
    // text counts as exactly 100 wide, so it stays in one run whose right edge is 99.
    RunLayout(runs, failing, 100, kColor).AddLines(y, text, kLineHeight, true);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(std::string(runs[0].Text, runs[0].Len), text);
    EXPECT_EQ(runs[0].Right, 99);
}

TEST(RunLayout, AddLineAppendsBelowGivenYAndAlwaysAdvances) {
    const std::string text = "hello";
    std::vector<TextRun> runs;
    const FixedMeasurer measurer;
    RunLayout layout(runs, measurer, 100, kColor);
    int y = 7;
    // An empty line adds no run but still takes its height, so y goes from 7 to 27 and the next
    // line starts there.
    layout.AddLine(y, "", 20);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(y, 27);
    layout.AddLine(y, text, 20);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].Text, text.data()); // referred to, not copied
    EXPECT_EQ(runs[0].Top, 27);
    // 27 + 20 - 1, as the bottom edge is inclusive; y itself moves on to 47, the first row below
    // the box.
    EXPECT_EQ(runs[0].Bottom, 46);
    EXPECT_EQ(runs[0].Right, 49);
    EXPECT_EQ(y, 47);
}

TEST(RunLayout, AddLineTakesFieldWidthWhenMeasuringFails) {
    std::vector<TextRun> runs;
    const FixedMeasurer failing(10, true);
    int y = 0;
    RunLayout(runs, failing, 80, kColor).AddLine(y, "a long line", kLineHeight);
    ASSERT_EQ(runs.size(), 1u);
    // The field's width stands in for the failed measurement, giving 80 - 1; the 11 bytes would
    // otherwise reach 109.
    EXPECT_EQ(runs[0].Right, 79);
}

} // namespace
} // namespace tavora
