/*
 * Checks the hiding of words or letters in a line of text behind a symbol. The functions that turn
 * a count and a percentage into a number of picks are compared with exact tables. The hiding
 * itself draws at random, so it runs for many rounds and is checked for what must hold whatever is
 * drawn, such as an unchanged length. Fixed seeds give the generators the same sequence on each
 * run.
 */
#include "study/HiddenWords.h"

#include <QList>
#include <gtest/gtest.h>

namespace tavora {
namespace {

struct PicksCase {
    int units;
    int percent;
    int picks;
};

TEST(HiddenWordPicksTest, RoundsHalvesToEvenInExtendedPrecision) {
    // The product must not be rounded to double before it is rounded to a whole number: 5 × 0.3
    // would then become exactly 1.5 and give 2 instead of 1.
    const PicksCase cases[] = {
        {5, 30, 1}, // 5 × 0.3 lies just below 1.5
        {6, 25, 2}, // 1.5 rounds to the even 2
        {5, 50, 2}, // 2.5 rounds to the even 2
        {3, 75, 2}, {7, 50, 4}, {10, 0, 0}, {0, 75, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HiddenWordPicks(c.units, c.percent), c.picks) << c.units << " at " << c.percent;
}

TEST(HiddenLetterPicksTest, CutsTowardZeroInExtendedPrecision) {
    // 20 × 0.3 lies just below 6 and is cut to 5; a product first rounded to double would give 6.
    const PicksCase cases[] = {{20, 30, 5}, {10, 50, 5}, {9, 50, 4}, {20, 0, 0}, {3, 10, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(HiddenLetterPicks(c.units, c.percent), c.picks) << c.units << " at " << c.percent;
}

// Words of the original whose every letter became the symbol.
int HiddenWordCount(const QByteArray& original, const QByteArray& hidden, char symbol) {
    int count = 0;
    for (const QByteArray& word : original.split(' ')) {
        const qsizetype at = original.indexOf(word);
        if (!word.isEmpty() && hidden.mid(at, word.size()) == QByteArray(word.size(), symbol))
            ++count;
    }
    return count;
}

TEST(HideWordsTest, HidesWholeWordsAndKeepsTheRest) {
    const QByteArray text = "Don't stop, 2 friends!";
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        const QByteArray hidden = HideWords(text, 75, "*", random);
        ASSERT_EQ(hidden.size(), text.size());
        // Digits, blanks and punctuation never change; letters change only as whole words.
        for (const int at : {5, 10, 11, 12, 13, 21})
            EXPECT_EQ(hidden[at], text[at]) << hidden.constData();
        // Start and length of "Don't", "stop" and "friends". The apostrophe belongs to its word,
        // so a hidden "Don't" is five symbols.
        for (const auto& [start, length] : {std::pair{0, 5}, {6, 4}, {14, 7}}) {
            const QByteArray word = hidden.mid(start, length);
            EXPECT_TRUE(word == text.mid(start, length) || word == QByteArray(length, '*'))
                << hidden.constData();
        }
    }
}

TEST(HideWordsTest, PicksMayRepeatButNeverExceedTheirNumber) {
    // «I see you» at 75 %: two picks over three words; the last word can be one of them.
    const QByteArray text = "I see you";
    bool lastWordHidden = false;
    std::mt19937 random(1);
    for (int round = 0; round < 200; ++round) {
        const QByteArray hidden = HideWords(text, 75, "_", random);
        const int count = HiddenWordCount(text, hidden, '_');
        // 3 × 0.75 = 2.25 gives two picks; when both fall on the same word only one is hidden.
        EXPECT_GE(count, 1);
        EXPECT_LE(count, 2);
        lastWordHidden |= hidden.endsWith("___");
    }
    EXPECT_TRUE(lastWordHidden);
}

TEST(HideWordsTest, NothingToHide) {
    std::mt19937 random(3);
    EXPECT_EQ(HideWords("Hello there", 0, "_", random), "Hello there");
    EXPECT_EQ(HideWords("123 ... !", 75, "_", random), "123 ... !");
    EXPECT_EQ(HideWords("", 75, "_", random), "");
}

TEST(HideLettersTest, ReplacesOnlySingleByteLettersAndDigits) {
    // "中文" in Big5 has the trail byte 0x65 ('e') that must never be replaced.
    const QByteArray text = QByteArray("Ab 9,\xa4\x65\xa4\xe5 x!", 12);
    std::mt19937 random(11);
    bool someHidden = false;
    for (int round = 0; round < 200; ++round) {
        const QByteArray hidden = HideLetters(text, 75, "#", random);
        ASSERT_EQ(hidden.size(), text.size());
        for (const int at : {2, 4, 5, 6, 7, 8, 9, 11})
            EXPECT_EQ(hidden[at], text[at]);
        // The 9 at index 3 may be hidden here, while HideWords leaves digits alone.
        for (const int at : {0, 1, 3, 10})
            EXPECT_TRUE(hidden[at] == text[at] || hidden[at] == '#');
        // The checks above would also pass if nothing were ever replaced, so at least one round
        // has to show a change.
        someHidden |= hidden != text;
    }
    EXPECT_TRUE(someHidden);
}

TEST(HideLettersTest, ZeroPercentHidesNothing) {
    std::mt19937 random(5);
    EXPECT_EQ(HideLetters("Hello there", 0, "_", random), "Hello there");
}

} // namespace
} // namespace tavora
