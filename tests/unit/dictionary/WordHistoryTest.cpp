// The run's store of clicked words: order, duplicates, removal.
#include "dictionary/WordHistory.h"

#include <gtest/gtest.h>

namespace tavora {
namespace {

QList<QByteArray> Words(const TWordHistory& history) {
    return history.HistoryWords();
}

TEST(WordHistoryTest, KeepsWordsInAlphabeticalOrderIgnoringCaseWithTheirMeaningsAndSentences) {
    TWordHistory history;
    struct Added {
        const char* word;
        const char* meaning;
        const char* sentence;
    };
    // The words are added out of order, and some have no meaning or sentence. Entry i of each list
    // belongs to word i, so an empty value must keep its place.
    const Added added[] = {{"watch", "m-watch", "Watch out."},
                           {"Apple", "m-Apple", ""},
                           {"zoo", "", "To the zoo."},
                           {"apply", "m-apply", ""},
                           {"Box", "m-Box", "A box."},
                           {"\xC4\xAB\xAA\x47", "m-big5", ""}, // 蘋果: after every ASCII word
                           {"ice cream", "m-ice", ""}};
    for (const Added& a : added)
        EXPECT_TRUE(history.Add(a.word, a.meaning, a.sentence)) << a.word;

    // With case counted, "Box" would come before "apply", as capitals have lower byte values. The
    // Big5 word comes last because its first byte, 0xC4, lies above ASCII.
    EXPECT_EQ(Words(history), (QList<QByteArray>{"Apple", "apply", "Box", "ice cream", "watch",
                                                 "zoo", "\xC4\xAB\xAA\x47"}));
    EXPECT_EQ(history.HistoryMeanings(),
              (QList<QByteArray>{"m-Apple", "m-apply", "m-Box", "m-ice", "m-watch", "", "m-big5"}));
    EXPECT_EQ(history.HistorySentences(),
              (QList<QByteArray>{"", "", "A box.", "", "Watch out.", "To the zoo.", ""}));
}

TEST(WordHistoryTest, AWordAlreadyThereKeepsItsFirstSpellingMeaningAndSentence) {
    TWordHistory history;
    ASSERT_TRUE(history.Add("Apple", "first", "One apple."));
    // Add returns false and changes nothing when the word is there in any case, or is empty.
    EXPECT_FALSE(history.Add("apple", "second", "Two apples."));
    EXPECT_FALSE(history.Add("APPLE", "third"));
    EXPECT_FALSE(history.Add("", "no word"));
    EXPECT_EQ(Words(history), QList<QByteArray>{"Apple"});
    EXPECT_EQ(history.HistoryMeanings(), QList<QByteArray>{"first"});
    EXPECT_EQ(history.HistorySentences(), QList<QByteArray>{"One apple."});
    EXPECT_EQ(history.IndexOf("aPPLE"), 0);
}

TEST(WordHistoryTest, RemovingAWordDropsItsMeaningAndLetsItBeAddedAgain) {
    TWordHistory history;
    // Each value contains its word, so a list that slipped by one place after the removal would
    // show it.
    for (const char* word : {"be", "apple", "cat"})
        history.Add(word, QByteArray("m-") + word, QByteArray("s-") + word,
                    {.FilmKey = "f",
                     .StartMs = 1,
                     .EndMs = 2,
                     .English = QString("met ") + word,
                     .Chinese = {}});
    // Valid indexes are 0 to 2 here; others are ignored.
    history.Remove(-1);
    history.Remove(3);
    EXPECT_EQ(history.Count(), 3);

    // Indexes follow the sorted order, so 1 is "be" although it was added first.
    history.Remove(1);
    EXPECT_EQ(Words(history), (QList<QByteArray>{"apple", "cat"}));
    ASSERT_EQ(history.HistoryMetSentences().size(), 2);
    // The met sentences must lose the same entry as the other lists, or "met be" would stand here.
    EXPECT_EQ(history.HistoryMetSentences()[1].English, "met cat");
    EXPECT_EQ(history.HistoryMeanings(), (QList<QByteArray>{"m-apple", "m-cat"}));
    EXPECT_EQ(history.HistorySentences(), (QList<QByteArray>{"s-apple", "s-cat"}));
    EXPECT_EQ(history.IndexOf("be"), -1);

    // Nothing of the removed entry remains: the new spelling counts as a new word and is sorted in
    // between "apple" and "cat".
    EXPECT_TRUE(history.Add("Be", "again"));
    EXPECT_EQ(history.IndexOf("be"), 1);
    EXPECT_EQ(history.HistoryMeanings()[1], "again");
}

} // namespace
} // namespace tavora
