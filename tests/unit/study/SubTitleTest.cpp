/*
 * Builds subtitle files on disk, opens them with TSubTitle and checks what it returns by film
 * position, by index and by single steps. Open comes first and leaves the timeline empty; Load
 * then reads and sorts the records, and only after that do lookups find sentences. The lookups
 * share one current index, so many checks are about where a failed call leaves that index and
 * which output arguments it touches. The later tests feed in damaged or missing files, where a
 * SubtitleError or an empty text is expected.
 */
#include "study/SubTitle.h"

#include "SubtitleFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace tavora {
namespace {

// Sentences at 1, 2 and 3 seconds, texts "E0"/"C0" and so on, written in reverse time order.
QString WriteThreeSentences(SubtitleFiles& files) {
    for (int i = 2; i >= 0; --i) {
        const QByteArray n = QByteArray::number(i);
        files.AddRecord(1.0 + i, files.AddEnglish("E" + n), files.AddChinese("C" + n));
    }
    return files.Write();
}

// The outputs start with marker values, so a test can tell an argument that was left alone from
// one that was cleared or filled.
class ThreeSentences : public ::testing::Test {
protected:
    void SetUp() override {
        subtitle.Open(WriteThreeSentences(files));
        // A fatal failure here keeps the test body from running, so the tests can rely on indexes
        // 0 to 2.
        ASSERT_EQ(subtitle.Load(), 3);
    }

    // Declared before the subtitle so that it is destroyed after it: the temporary folder outlives
    // the object that opened files in it.
    SubtitleFiles files;
    TSubTitle subtitle;
    double start = -1;
    QByteArray english = "old E";
    QByteArray chinese = "old C";
};

TEST_F(ThreeSentences, LoadSortsByStart) {
    ASSERT_EQ(subtitle.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(subtitle.Entries()[i].Start, 1.0 + i);
    EXPECT_EQ(subtitle.CurrentIndex(), -1);
}

TEST_F(ThreeSentences, FindSentenceGivesTheSentencePlayingAtThePosition) {
    // A sentence lasts until the next one starts: 1.999 still belongs to index 0, while 3.0 is
    // exactly the start of index 2. The last one has no end, so 999 gives 2 as well.
    const std::pair<double, int> cases[] = {{1.0, 0}, {1.999, 0}, {2.5, 1}, {3.0, 2}, {999, 2}};
    for (const auto& [position, index] : cases) {
        SCOPED_TRACE(position);
        ASSERT_EQ(subtitle.FindSentence(position, english, chinese), index);
        EXPECT_EQ(subtitle.CurrentIndex(), index);
        EXPECT_EQ(english, "E" + QByteArray::number(index));
        EXPECT_EQ(chinese, "C" + QByteArray::number(index));
    }
}

TEST_F(ThreeSentences, FindSentenceBeforeTheFirstStartFindsNothing) {
    // Makes index 1 current and fills the English text with "E1", so the first pass below shows
    // that a failed search clears the English text but does not move the index.
    subtitle.FindSentence(2.5, english, chinese);
    for (double position : {0.5, 0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        // Set again on each pass because the failed search is expected to leave the Chinese text
        // alone, unlike the English one.
        chinese = "kept";
        EXPECT_EQ(subtitle.FindSentence(position, english, chinese), -1) << position;
        EXPECT_TRUE(english.isEmpty());
        EXPECT_EQ(chinese, "kept");
        EXPECT_EQ(subtitle.CurrentIndex(), 1);
    }
}

TEST_F(ThreeSentences, GetSentenceOutsideTheTimelineSetsTheIndexButNotTheOutputs) {
    // 3 is the first index past the end. The index is stored even when the call fails, so
    // CurrentIndex may name a sentence that does not exist.
    for (int index : {3, -5}) {
        EXPECT_FALSE(subtitle.GetSentence(index, start, english, chinese));
        EXPECT_EQ(subtitle.CurrentIndex(), index);
        EXPECT_EQ(start, -1);
        EXPECT_EQ(english, "old E");
        EXPECT_EQ(chinese, "old C");
    }
    // A valid index works again straight after the failed ones; sentence 1 starts at 1.0 + 1 =
    // 2.0.
    EXPECT_TRUE(subtitle.GetSentence(1, start, english, chinese));
    EXPECT_EQ(start, 2.0);
    EXPECT_EQ(english, "E1");
    EXPECT_EQ(chinese, "C1");
}

TEST_F(ThreeSentences, StepsWalkTheTimelineAndStopAtItsEnds) {
    // Nothing is current after Load (-1), so the first step forward lands on 0.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(subtitle.NextSentence(start, english, chinese));
        EXPECT_EQ(subtitle.CurrentIndex(), i);
        EXPECT_EQ(english, "E" + QByteArray::number(i));
    }
    // A failed step stays on the last sentence but empties the English text, whereas a failed
    // GetSentence leaves it alone.
    EXPECT_FALSE(subtitle.NextSentence(start, english, chinese));
    EXPECT_EQ(subtitle.CurrentIndex(), 2);
    EXPECT_TRUE(english.isEmpty());

    EXPECT_TRUE(subtitle.PrevSentence(start, english, chinese));
    EXPECT_TRUE(subtitle.PrevSentence(start, english, chinese));
    EXPECT_EQ(subtitle.CurrentIndex(), 0);
    EXPECT_EQ(chinese, "C0");
    EXPECT_FALSE(subtitle.PrevSentence(start, english, chinese));
    EXPECT_EQ(subtitle.CurrentIndex(), 0);
    EXPECT_TRUE(english.isEmpty());
}

TEST_F(ThreeSentences, NextAfterAnIndexPastTheEndComesBackToTheLast) {
    EXPECT_FALSE(subtitle.GetSentence(3, start, english, chinese));
    EXPECT_EQ(subtitle.CurrentIndex(), 3);
    // The step fails, yet it pulls the index from 3 back to the last sentence, 2, so a following
    // step back starts from a real sentence.
    EXPECT_FALSE(subtitle.NextSentence(start, english, chinese));
    EXPECT_EQ(subtitle.CurrentIndex(), 2);
    // The far end of the index range must not overflow.
    subtitle.GetSentence(std::numeric_limits<int>::max(), start, english, chinese);
    EXPECT_FALSE(subtitle.NextSentence(start, english, chinese));
    EXPECT_EQ(subtitle.CurrentIndex(), 2);
    // Mirror case: one less than the smallest int would overflow, and the index must end at 0.
    subtitle.GetSentence(std::numeric_limits<int>::min(), start, english, chinese);
    EXPECT_FALSE(subtitle.PrevSentence(start, english, chinese));
    EXPECT_EQ(subtitle.CurrentIndex(), 0);
}

TEST_F(ThreeSentences, CloseDiscardsTheTimelineButKeepsTheIndex) {
    subtitle.GetSentence(1, start, english, chinese);
    // After this the index still says 1 although the timeline is empty, so callers must not take
    // the index as proof that a sentence exists.
    subtitle.Close();
    EXPECT_EQ(subtitle.Count(), 0);
    EXPECT_EQ(subtitle.CurrentIndex(), 1);
    EXPECT_EQ(subtitle.FindSentence(2.5, english, chinese), -1);
}

TEST_F(ThreeSentences, OpenReplacesTheFilm) {
    SubtitleFiles other;
    other.AddRecord(7.0, other.AddEnglish("other"), -1);
    // The old timeline is gone as soon as the new film is opened; its own records appear only with
    // Load.
    subtitle.Open(other.Write());
    EXPECT_EQ(subtitle.Count(), 0);
    ASSERT_EQ(subtitle.Load(), 1);
    EXPECT_EQ(subtitle.FindSentence(8, english, chinese), 0);
    EXPECT_EQ(english, "other");
}

TEST(SubTitle, EmptyTimelineFindsNothingAndStepsFail) {
    // No bytes at all, and 15 bytes, one short of a 16-byte record: both hold no whole record, so
    // Load gives 0 without failing.
    for (const QByteArray& index : {QByteArray(), QByteArray(15, '\x01')}) {
        SubtitleFiles files;
        files.AddIndexBytes(index);
        TSubTitle subtitle;
        subtitle.Open(files.Write());
        ASSERT_EQ(subtitle.Load(), 0);
        double start = 0;
        QByteArray english, chinese;
        for (double position : {-1.0, 0.0, 1e9})
            EXPECT_EQ(subtitle.FindSentence(position, english, chinese), -1);
        // With no sentences the ends of the timeline are -1 for a step forward (count 0 less 1)
        // and 0 for a step back, so the index changes although both steps fail.
        EXPECT_FALSE(subtitle.NextSentence(start, english, chinese));
        EXPECT_EQ(subtitle.CurrentIndex(), -1);
        EXPECT_FALSE(subtitle.PrevSentence(start, english, chinese));
        EXPECT_EQ(subtitle.CurrentIndex(), 0);
    }
}

TEST(SubTitle, BytesAfterTheLastWholeRecordAreIgnored) {
    SubtitleFiles files;
    files.AddRecord(1, -1, -1);
    files.AddRecord(2, -1, -1);
    // Two records of 16 bytes plus these 8 make 40 bytes, which hold two whole records.
    files.AddIndexBytes(QByteArray(8, '\x7f'));
    TSubTitle subtitle;
    subtitle.Open(files.Write());
    EXPECT_EQ(subtitle.Load(), 2);
}

TEST(SubTitle, MissingTextsAreEmpty) {
    SubtitleFiles files;
    // An offset of -1 means that the sentence has no text in that language. The other text must
    // come back byte for byte, without any conversion.
    files.AddRecord(1, -1, files.AddChinese("\xa4\xa4\xa4\xe5"));
    files.AddRecord(2, files.AddEnglish("only English"), -1);
    TSubTitle subtitle;
    subtitle.Open(files.Write());
    subtitle.Load();
    double start = 0;
    QByteArray english = "x", chinese = "x";
    ASSERT_TRUE(subtitle.GetSentence(0, start, english, chinese));
    EXPECT_TRUE(english.isEmpty());
    EXPECT_EQ(chinese, "\xa4\xa4\xa4\xe5");
    ASSERT_TRUE(subtitle.GetSentence(1, start, english, chinese));
    EXPECT_EQ(english, "only English");
    EXPECT_TRUE(chinese.isEmpty());
}

TEST(SubTitle, OfEqualStartsTheLastInTheFileIsFound) {
    // Enough records that an unstable sort would shuffle the equal ones.
    SubtitleFiles files;
    // Odd i give fifty records at 5.0, even i give 100, 98 and so on down to 2. Sorted, 2 and 4
    // take indexes 0 and 1 and the equal starts take 2 to 51, in file order, so index 51 is the
    // record written last, "99".
    for (int i = 0; i < 100; ++i)
        files.AddRecord(i % 2 ? 5.0 : 100.0 - i, files.AddEnglish(QByteArray::number(i)), -1);
    TSubTitle subtitle;
    subtitle.Open(files.Write());
    subtitle.Load();
    QByteArray english, chinese;
    EXPECT_EQ(subtitle.FindSentence(5, english, chinese), 51); // after the starts 2 and 4
    EXPECT_EQ(english, "99");
}

TEST(SubTitle, DamagedStartTimesNeverBreakTheSearch) {
    SubtitleFiles files;
    files.AddRecord(2, files.AddEnglish("two"), -1);
    // NaN compares false with everything, which would break a plain less-than sort. The results
    // below put this record at index 0, before "one" and "two", and a search at 0.5 must not
    // report it as playing.
    files.AddRecord(std::numeric_limits<double>::quiet_NaN(), files.AddEnglish("nan"), -1);
    files.AddRecord(1, files.AddEnglish("one"), -1);
    TSubTitle subtitle;
    subtitle.Open(files.Write());
    ASSERT_EQ(subtitle.Load(), 3);
    QByteArray english, chinese;
    EXPECT_EQ(subtitle.FindSentence(1.5, english, chinese), 1);
    EXPECT_EQ(english, "one");
    EXPECT_EQ(subtitle.FindSentence(9, english, chinese), 2);
    EXPECT_EQ(english, "two");
    EXPECT_EQ(subtitle.FindSentence(0.5, english, chinese), -1);
}

// Text records whose length field and bytes disagree; the text never reaches past N bytes.
TEST(SubTitle, TextIsTheBytesBeforeTheFirstZeroWithinItsLength) {
    struct Case {
        const char* name;
        QByteArray bytes;
        int32_t length;
        QByteArray expected;
    };
    // The sizes are given where the bytes contain a zero, because QByteArray would otherwise stop
    // at the first one.
    const Case cases[] = {
        {"zero inside", QByteArray("ab\0cd\0", 6), 6, "ab"},
        {"zero first", QByteArray("\0abc", 4), 4, ""},
        {"no zero within N", "abcdef", 3, "abc"},
        {"N is 0", "abc", 0, ""},
        {"N negative", "abc", -7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SubtitleFiles files;
        const int32_t offset = files.AddEnglish(c.bytes, c.length);
        // Puts more bytes right after the text, so that reading beyond N would pick up the next
        // record instead of stopping at the end of the file.
        files.AddEnglish("next text");
        files.AddRecord(1, offset, -1);
        files.AddRecord(2, offset, -1); // two records may share one text
        TSubTitle subtitle;
        subtitle.Open(files.Write());
        subtitle.Load();
        double start = 0;
        QByteArray english, chinese;
        for (int index : {0, 1}) {
            ASSERT_TRUE(subtitle.GetSentence(index, start, english, chinese));
            EXPECT_EQ(english, c.expected);
        }
    }
}

TEST(SubTitle, TextOutsideItsFileIsAnErrorThatLeavesTheOutputsAlone) {
    struct Case {
        const char* name;
        QByteArray pool; // the ".CHI" file
        int32_t offset;
    };
    // N = 5 in little-endian order. With "abcd" and its zero the pool is 9 bytes long, so offset 9
    // is the first one outside it. In the "huge N" case N is the largest int32_t, so adding it to
    // an offset in 32 bits would overflow.
    QByteArray lengthOnly("\x05\x00\x00\x00", 4);
    const Case cases[] = {
        {"offset past the end", lengthOnly + "abcd" + '\0', 1000},
        {"offset just at the end", lengthOnly + "abcd" + '\0', 9},
        {"offset below -1", lengthOnly + "abcd" + '\0', -2},
        {"length field cut short", QByteArray("\x05\x00", 2), 0},
        {"text shorter than N", lengthOnly + "ab", 0},
        {"huge N", QByteArray("\xff\xff\xff\x7f", 4) + "ab" + '\0', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SubtitleFiles files;
        files.AddRecord(1, files.AddEnglish("fine"), -1);
        files.AddRecord(2, files.AddEnglish("fine too"), c.offset);
        // Leaves out the ".CHI" file, which is written by hand below because AddChinese cannot cut
        // a length field short.
        const QString base = files.Write(true, false);
        QFile chi(TSubTitle::WithExtension(base, QStringLiteral(".CHI")));
        ASSERT_TRUE(chi.open(QIODevice::WriteOnly));
        chi.write(c.pool);
        chi.close();

        TSubTitle subtitle;
        subtitle.Open(base);
        subtitle.Load();
        double start = -1;
        QByteArray english = "old", chinese = "old";
        // The English text of this sentence is readable, yet it must not be handed out when the
        // Chinese one fails: the outputs change together or not at all. The index has already
        // moved to 1.
        EXPECT_THROW(subtitle.GetSentence(1, start, english, chinese), SubtitleError);
        EXPECT_EQ(subtitle.CurrentIndex(), 1);
        EXPECT_EQ(start, -1);
        EXPECT_EQ(english, "old");
        EXPECT_THROW(subtitle.FindSentence(5, english, chinese), SubtitleError);
        // The good sentence still reads.
        EXPECT_EQ(subtitle.FindSentence(1, english, chinese), 0);
        EXPECT_EQ(english, "fine");
    }
}

TEST(SubTitle, OpenFailsForAMissingFileAndKeepsWhatItOpened) {
    SubtitleFiles files;
    // Chinese offset 0 rather than -1, so that reading the sentence needs the ".CHI" file that is
    // left out.
    files.AddRecord(1, files.AddEnglish("text"), 0);
    TSubTitle subtitle;
    EXPECT_THROW(subtitle.Open(files.Write(true, false)), SubtitleError);
    // The timeline and English texts opened before the failure still serve.
    ASSERT_EQ(subtitle.Load(), 1);
    double start = 0;
    QByteArray english, chinese;
    EXPECT_THROW(subtitle.GetSentence(0, start, english, chinese), SubtitleError);

    SubtitleFiles noEnglish;
    noEnglish.AddRecord(1, 0, -1);
    EXPECT_THROW(subtitle.Open(noEnglish.Write(false, true)), SubtitleError);
    // The timeline of the first film is dropped even though opening the second one failed.
    EXPECT_EQ(subtitle.Count(), 0);

    TSubTitle nothing;
    EXPECT_THROW(nothing.Open(QDir::temp().filePath(QStringLiteral("no-such-film.mpg"))),
                 SubtitleError);
    // Without an opened index file Load throws; it does not return 0 as it does for an empty file.
    EXPECT_THROW(nothing.Load(), SubtitleError);
}

TEST(SubTitle, WithExtensionReplacesOnlyTheFileNamesExtension) {
    // Only a dot after the last separator counts, and a backslash is a separator too, so the dots
    // in "films.v2" and "v1.0" stay. Of several dots the last one is used, and a bare final dot
    // counts as an empty extension.
    const std::pair<const char*, const char*> cases[] = {
        {"films/demo.mpg", "films/demo.TCD"},           {"films/demo", "films/demo.TCD"},
        {"films.v2/demo", "films.v2/demo.TCD"},         {"demo.part.dat", "demo.part.TCD"},
        {"Films\\v1.0\\demo", "Films\\v1.0\\demo.TCD"}, {"demo.", "demo.TCD"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(TSubTitle::WithExtension(QString::fromLatin1(path), QStringLiteral(".TCD")),
                  QString::fromLatin1(expected));
}

TEST(SubTitle, OpenFindsFilesWhoseNamesDifferInCase) {
    SubtitleFiles files;
    files.AddRecord(1, files.AddEnglish("lower case"), -1);
    const QString base = files.Write();
    // The path given to Open ends in ".mpg" and no such file is created; only the names derived
    // from it are looked up.
    QDir folder = QFileInfo(base).dir();
    for (const QString extension : {"TCD", "STL", "CHI"})
        ASSERT_TRUE(folder.rename("film." + extension, "film." + extension.toLower()));
    TSubTitle subtitle;
    subtitle.Open(base);
    ASSERT_EQ(subtitle.Load(), 1);
    QByteArray english, chinese;
    EXPECT_EQ(subtitle.FindSentence(1, english, chinese), 0);
    EXPECT_EQ(english, "lower case");
}

} // namespace
} // namespace tavora
