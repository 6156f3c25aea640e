/*
 * Tests which words of laid-out subtitle lines get a colour or an underline from the learner's
 * word statuses. A Line lays its text out into runs and hands them to MarkWords with a status
 * function that also records the words it is asked about. Describe turns the resulting pixel marks
 * back into text, so that the tables can be written in words. New and learning words are coloured;
 * with underlining on, words that are not known are underlined, also those without a status.
 */
#include "study/WordMarks.h"

#include "FixedMeasurer.h"
#include "study/RunLayout.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace tavora {
namespace {

constexpr int ByteWidth = 10;

// Runs of the lines as the field lays them out (every byte ByteWidth pixels), and the words a
// status function was asked about.
struct Line {
    // The body has to use text_, since the parameter has been moved from by then.
    explicit Line(std::string text) : text_(std::move(text)) {
        int y = 0;
        RunLayout(runs, measurer, 1000, Qt::black).AddLines(y, text_, 16, false);
    }

    std::vector<RunMark> Mark(const std::map<std::string, WordStatus>& statuses, bool underline) {
        // Records the word before looking it up, so asked also holds words without a status. For
        // those the function returns an empty optional.
        const WordStatusOf statusOf = [this, statuses](std::string_view word) {
            asked.emplace_back(word);
            const auto found = statuses.find(std::string(word));
            return found == statuses.end() ? std::nullopt : std::optional(found->second);
        };
        return MarkWords(runs, measurer, statusOf, underline);
    }

    std::string text_;
    FixedMeasurer measurer{ByteWidth};
    std::vector<TextRun> runs;
    std::vector<std::string> asked;
};

// A mark told as the text it covers (found from its pixels), its colour and underline.
struct Seen {
    int run;
    std::string word;
    bool coloured;
    bool underlined;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << seen.run << ":" << seen.word << (seen.coloured ? " coloured" : "")
               << (seen.underlined ? " underlined" : "");
}

std::vector<Seen> Describe(const Line& line, const std::vector<RunMark>& marks) {
    std::vector<Seen> seen;
    for (const RunMark& mark : marks) {
        const TextRun& run = line.runs[mark.Run];
        // An invalid colour belongs to a mark that only underlines. A valid one has to be the
        // learning colour, for new words too.
        EXPECT_TRUE(!mark.Color.isValid() || mark.Color == QColor(LearningWordColor));
        seen.push_back(
            {mark.Run,
             std::string(run.Text + mark.Left / ByteWidth, (mark.Right - mark.Left) / ByteWidth),
             mark.Color.isValid(), mark.Underline});
    }
    return seen;
}

const WordStatus New = WordStatus::New;
const WordStatus Learning = WordStatus::Learning;
const WordStatus Known = WordStatus::Known;

struct MarkCase {
    // Only printed with a failure, so unlike a gtest name it may hold spaces and punctuation.
    const char* name;
    std::string text;
    std::map<std::string, WordStatus> statuses;
    bool underline;
    // A word with neither colour nor underline has no entry. With underlining on, the known "like"
    // is absent, while "I", which has no status, appears as underlined.
    std::vector<Seen> expected;
};

class MarkWordsTest : public testing::TestWithParam<MarkCase> {};

TEST_P(MarkWordsTest, MarksWhatTheStatusesSay) {
    const MarkCase& c = GetParam();
    Line line(c.text);
    EXPECT_EQ(Describe(line, line.Mark(c.statuses, c.underline)), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MarkWordsTest,
    testing::Values(
        MarkCase{"a learning word is coloured",
                 "I like apples.",
                 {{"like", Learning}},
                 false,
                 {{0, "like", true, false}}},
        MarkCase{"a new word too",
                 "I like apples.",
                 {{"apples", New}},
                 false,
                 {{0, "apples", true, false}}},
        MarkCase{"a known word stays plain", "I like apples.", {{"like", Known}}, false, {}},
        MarkCase{"a word not kept stays plain", "I like apples.", {}, false, {}},
        MarkCase{"underline: every word not known",
                 "I like apples.",
                 {{"like", Known}, {"apples", Learning}},
                 true,
                 {{0, "I", false, true}, {0, "apples", true, true}}},
        MarkCase{"apostrophes belong to the word, punctuation does not",
                 "Don't stop, girl's dog.",
                 {{"Don't", Learning}, {"stop", Learning}, {"girl's", Learning}},
                 false,
                 {{0, "Don't", true, false}, {0, "stop", true, false}, {0, "girl's", true, false}}},
        MarkCase{"words of the second line",
                 "Go\r\nrun home",
                 {{"home", Learning}},
                 false,
                 {{1, "home", true, false}}}));

TEST(MarkWords, ExactPixelsOfTheWordInItsRun) {
    Line line("I like apples.");
    const std::vector<RunMark> marks = line.Mark({{"like", Learning}}, false);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].Left, 2 * ByteWidth);
    // Right is the first pixel after the word: bytes 2 to 5 cover pixels 20 to 59.
    EXPECT_EQ(marks[0].Right, 6 * ByteWidth);
}

TEST(MarkWords, WordsHiddenBehindSymbolsAreNeitherAskedNorMarked) {
    // "like" was hidden: whatever the learner keeps, nothing tells where or what it was.
    Line line("I ____ apples.");
    // Even "____" is given a status, and underlining is on, so a mark would show up if the symbols
    // counted as a word.
    const std::vector<RunMark> marks = line.Mark({{"like", Learning}, {"____", Learning}}, true);
    EXPECT_EQ(line.asked, (std::vector<std::string>{"I", "apples"}));
    EXPECT_EQ(Describe(line, marks),
              (std::vector<Seen>{{0, "I", false, true}, {0, "apples", false, true}}));
}

TEST(MarkWords, AsksAboutEachWordAsTheSubtitleHasIt) {
    // "42" holds no letter, and \xA7\x41 is one Chinese character whose second byte happens to be
    // 'A', so neither is asked about.
    Line line("Well, I'm 42. \xA7\x41 OK");
    line.Mark({}, false);
    EXPECT_EQ(line.asked, (std::vector<std::string>{"Well", "I'm", "OK"}));
}

TEST(MarkWords, NoStatusFunctionMarksNothing) {
    Line line("I like apples.");
    // Underlining is on, which would otherwise mark all three words; without a status function the
    // list stays empty.
    EXPECT_TRUE(MarkWords(line.runs, line.measurer, WordStatusOf(), true).empty());
}

} // namespace
} // namespace tavora
