/*
 * Pages through a small dictionary with Lookup and checks the items it puts on a page, then exact
 * word lookups, failed openings and the loading of interface sounds. A page is a head marker, the
 * headwords and a tail marker, so a full one has FMaxWords + 2 items, 12 in most tests here. The
 * fixture's engine_ starts without a database, so tests that need one call OpenSmall first. The
 * page size, count and busy and cancel flags live in that engine and carry over between calls of
 * one test.
 */
#include "DictionaryFixture.h"
#include "dictionary/InterfaceSounds.h"
#include "dictionary/WordForms.h"
#include "platform/ProgramDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <sqlite3.h>

namespace tavora::test {
namespace {

// Marker rows in Big5, the encoding of the engine's text: first entry, previous page, next page,
// last entry, interrupted by the user.
const std::string kFirst = Big5("-- 第一筆 --");
const std::string kPrevious = Big5("-- 上一頁 --");
const std::string kNext = Big5("-- 下一頁 --");
const std::string kLast = Big5("--最後一筆--");
const std::string kInterrupted = Big5("--使用者中斷--");

// The headwords of records first..last as page items.
void ExpectHeadwords(const std::vector<TWordItem>& page, int first, int last) {
    for (int record = first; record <= last; ++record) {
        // Item 0 is the head marker, so the record first sits at index 1: records 2 to 11 fill
        // items 1 to 10.
        const TWordItem& item = page[static_cast<size_t>(record - first + 1)];
        EXPECT_EQ(item.Text, SmallHeadwords()[static_cast<size_t>(record)].substr(0, 40));
        EXPECT_EQ(item.RecNo, record);
        EXPECT_EQ(item.Tag, TWordItem::tagInert);
    }
}

// Markers carry RecNo 0, which is also the number of the first record, so RecNo alone does not
// tell a marker from a headword.
void ExpectMarker(const TWordItem& item, const std::string& text, uint8_t tag) {
    EXPECT_EQ(item.Text, text);
    EXPECT_EQ(item.RecNo, 0);
    EXPECT_EQ(item.Tag, tag);
}

using SearchEngineTest = DictionaryTest;

TEST_F(SearchEngineTest, OpensTheDictionaryAndItsFields) {
    OpenSmall();
    EXPECT_EQ(engine_->WordField, 0);
    EXPECT_EQ(engine_->ExplainField, 1);
    ASSERT_TRUE(engine_->WordExists("apple"));
    // The literal is split after \x02 because a hex escape takes in every hex digit that follows:
    // unsplit, the "a" of "apl" would become part of it.
    EXPECT_EQ(engine_->ReadField(engine_->ExplainField), Big5("n.\x02"
                                                              "apl\x02蘋果"));
}

TEST_F(SearchEngineTest, FailedOpeningsSayWhyAndLeaveNoDatabase) {
    QTemporaryDir dir;
    // A copy is altered, so the dictionary shared by the other tests keeps its index. The records
    // themselves stay intact; opening must fail on the index alone.
    const QString noIndex = dir.filePath("noindex.xdb");
    QFile::copy(TAVORA_SMALL_XDB, noIndex);
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(noIndex).constData(), &db);
    sqlite3_exec(db, "DROP INDEX records_key", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    const QString noExplain = dir.filePath("noexplain.xdb");
    QFile tsv(dir.filePath("words.tsv"));
    ASSERT_TRUE(tsv.open(QIODevice::WriteOnly));
    tsv.write("e_word\tmeaning\napple\tx\n");
    // Closing flushes the text to disk before the separate xdbtool process reads it. The file has
    // a key column but no column the engine accepts as the explanation.
    tsv.close();
    ASSERT_EQ(QProcess::execute(qEnvironmentVariable("TAVORA_TOOLS_DIR") + "/xdbtool",
                                {"build", "--key", "e_word", tsv.fileName(), noExplain}),
              0);

    const struct {
        QString path;
        QString message;
    } cases[] = {
        {dir.filePath("missing.xdb"), "Cannot open " + dir.filePath("missing.xdb")},
        {noIndex, "Cannot open index"},
        {noExplain, "Get field error!"},
    };
    for (const auto& c : cases) {
        messages_.clear();
        engine_->OpenDatabase(c.path);
        EXPECT_EQ(messages_, QStringList{c.message});
        // FBase is -1 after every failure, also where the file itself could be opened. The lookups
        // below then behave as if no database had ever been chosen.
        EXPECT_EQ(engine_->FBase, -1);
        std::vector<TWordItem> page;
        EXPECT_EQ(engine_->Lookup(1, "apple", page), 0);
        EXPECT_FALSE(engine_->WordExists("apple"));
    }
}

TEST_F(SearchEngineTest, WithoutDatabaseNothingIsFound) {
    // Items placed beforehand show that Lookup does not clear the page when it has no database;
    // only the returned count of 0 says there is nothing to show.
    std::vector<TWordItem> page(3, TWordItem{"kept", 5, 0});
    EXPECT_EQ(engine_->Lookup(1, "apple", page), 0);
    EXPECT_EQ(page[0].Text, "kept");
    EXPECT_EQ(engine_->FCount, 0);
    EXPECT_FALSE(engine_->WordExists("apple"));
    EXPECT_EQ(engine_->ReadField(0), "");
}

TEST_F(SearchEngineTest, ForwardPageBetweenRecords) {
    OpenSmall();
    std::vector<TWordItem> page;
    // The first record reached from this key is 2, so ten headwords run to record 11. Records
    // remain on both sides, hence a paging marker at each end.
    EXPECT_EQ(engine_->Lookup(1, "able", page), 12);
    EXPECT_EQ(engine_->FCount, 12);
    ExpectMarker(page[0], kPrevious, TWordItem::tagPreviousPage);
    ExpectHeadwords(page, 2, 11);
    ExpectMarker(page[11], kNext, TWordItem::tagNextPage);
    EXPECT_FALSE(engine_->FBusy);
}

TEST_F(SearchEngineTest, ForwardPageFromTheFirstRecordAndToTheLast) {
    OpenSmall();
    std::vector<TWordItem> page;
    // typed Chinese only: the key is empty and the page starts at record 0
    EXPECT_EQ(engine_->Lookup(1, Big5("中文"), page), 12);
    ExpectMarker(page[0], kFirst, TWordItem::tagInert);
    ExpectHeadwords(page, 0, 9);

    // From record 25 only five records remain, up to 29. With two markers that makes 7 items, and
    // the tail sits at index 6 instead of 11.
    EXPECT_EQ(engine_->Lookup(1, "us", page), 7);
    ExpectMarker(page[0], kPrevious, TWordItem::tagPreviousPage);
    ExpectHeadwords(page, 25, 29);
    ExpectMarker(page[6], kLast, TWordItem::tagInert);
}

TEST_F(SearchEngineTest, BackwardPagesReadInAscendingOrder) {
    OpenSmall();
    std::vector<TWordItem> page;
    EXPECT_EQ(engine_->Lookup(-1, "zoo", page), 12);
    ExpectMarker(page[0], kPrevious, TWordItem::tagPreviousPage);
    ExpectHeadwords(page, 20, 29);
    // A backward page ends in the next-page marker even here, where the forward test above shows
    // 29 to be the last record.
    ExpectMarker(page[11], kNext, TWordItem::tagNextPage);

    // walking past record 0 makes the head the first-entry marker
    EXPECT_EQ(engine_->Lookup(-1, "be", page), 8);
    ExpectMarker(page[0], kFirst, TWordItem::tagInert);
    // Six records, 0 to 5, are found going back from "be", so the page has 6 + 2 = 8 items. They
    // are still listed upwards.
    ExpectHeadwords(page, 0, 5);
    ExpectMarker(page[7], kNext, TWordItem::tagNextPage);
}

TEST_F(SearchEngineTest, SearchKeyDropsApostropheAndCase) {
    OpenSmall();
    std::vector<TWordItem> page;
    ASSERT_EQ(engine_->Lookup(1, "Apple's", page), 12); // key "apples": the next key is "apply"
    EXPECT_EQ(page[1].RecNo, RecordOf("apply"));
}

TEST_F(SearchEngineTest, LongHeadwordIsCutToFortyCharacters) {
    OpenSmall();
    std::vector<TWordItem> page;
    engine_->Lookup(1, "supercali", page);
    // The 34 letters of the first word and "-and-m" make exactly 40 characters.
    EXPECT_EQ(page[1].Text, "supercalifragilisticexpialidocious-and-m");
}

TEST_F(SearchEngineTest, FailedSeekLeavesThePageAndGivesItsCount) {
    OpenSmall();
    std::vector<TWordItem> page;
    engine_->Lookup(1, "bed", page);
    // Copied because the next Lookup gets the same vector. "zzz" sorts after the last headword, so
    // a forward seek finds no record to start from.
    const std::vector<TWordItem> before = page;
    // The caller shows the previous page again, with its count.
    EXPECT_EQ(engine_->Lookup(1, "zzz", page), 12);
    EXPECT_EQ(engine_->FCount, 12);
    EXPECT_EQ(TSearchEngine::ItemsToText(page, 12), TSearchEngine::ItemsToText(before, 12));
}

TEST_F(SearchEngineTest, CancelDuringFillMarksThePageAndTheNextFillIsNormal) {
    OpenSmall();
    std::vector<TWordItem> page;
    // Lookup blocks until the page is full, so a zero timer queued before it can fire only when
    // Lookup itself processes events. FBusy being true in the callback proves that the cancel
    // arrives in mid-fill.
    auto cancelSoon = [this] {
        QTimer::singleShot(0, QCoreApplication::instance(), [this] {
            EXPECT_TRUE(engine_->FBusy);
            engine_->FCancel = true;
        });
    };
    cancelSoon();
    engine_->Lookup(1, "able", page);
    // The interrupted text replaces the marker at the end where filling stops: the tail going
    // forward, the head going backward. The tag remains that of the paging marker.
    ExpectMarker(page[11], kInterrupted, TWordItem::tagNextPage);

    cancelSoon();
    engine_->Lookup(-1, "zoo", page);
    EXPECT_EQ(page[0].Text, kInterrupted);
    EXPECT_EQ(page[0].Tag, TWordItem::tagPreviousPage);
    ExpectHeadwords(page, 20, 29);

    // The test never resets FCancel, so the engine has to clear it itself; otherwise this page
    // would be marked as interrupted too.
    engine_->Lookup(1, "able", page);
    ExpectMarker(page[0], kPrevious, TWordItem::tagPreviousPage);
    ExpectMarker(page[11], kNext, TWordItem::tagNextPage);
}

TEST_F(SearchEngineTest, SetMaxWordsAcceptsOneToTwentyFive) {
    OpenSmall();
    const struct {
        int requested;
        int expected;
    } cases[] = {{0, 10}, {26, 10}, {-1, 10}, {1, 1}, {25, 25}};
    for (const auto& c : cases) {
        // Resetting to 10 makes a refused value visible. Out-of-range requests are ignored, not
        // clamped: 26 leaves 10 rather than 25.
        engine_->SetMaxWords(10);
        engine_->SetMaxWords(c.requested);
        EXPECT_EQ(engine_->FMaxWords, c.expected) << c.requested;
    }
    std::vector<TWordItem> page;
    engine_->SetMaxWords(1);
    // One headword per page gives head marker, record 6 and tail marker, 3 items.
    EXPECT_EQ(engine_->Lookup(1, "bed", page), 3);
    ExpectHeadwords(page, 6, 6);
    ExpectMarker(page[2], kNext, TWordItem::tagNextPage);
}

TEST_F(SearchEngineTest, WordExistsIgnoresCaseAndLooksPastEqualKeys) {
    OpenSmall();
    // A hit needs the whole word, not just a nearby key: "applf" fails although "apple" is close.
    // Where several records share a key, the search goes on through them, so "recover" must not
    // stop at "re-cover".
    const struct {
        const char* word;
        bool exists;
        const char* stays; // headword the database stands on afterwards
    } cases[] = {
        {"apple", true, "apple"},     {"APPLE", true, "apple"},
        {"recover", true, "recover"}, // "re-cover" comes first with the same key
        {"us", true, "US"},           {"Ice Cream", true, "ice cream"},
        {"applf", false, nullptr},    {"Apple's", false, nullptr},
        {"zzz", false, nullptr},      {"", false, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine_->WordExists(c.word), c.exists) << c.word;
        if (c.stays) {
            // ReadField reads the record WordExists stopped at, so the spelling comes from the
            // dictionary: "us" gives "US".
            EXPECT_EQ(engine_->ReadField(engine_->WordField), c.stays) << c.word;
        }
    }
}

TEST_F(SearchEngineTest, ItemsToTextJoinsWithCrLf) {
    const std::vector<TWordItem> page = {{"a", 0, 0}, {"b", 1, 0}, {"c", 2, 0}};
    // The count decides how many items are joined, not the size of the page, and no CrLf follows
    // the last one.
    EXPECT_EQ(TSearchEngine::ItemsToText(page, 3), "a\r\nb\r\nc");
    EXPECT_EQ(TSearchEngine::ItemsToText(page, 1), "a");
    EXPECT_EQ(TSearchEngine::ItemsToText(page, 0), "");
}

// Points TAVORA_PROGRAM_DIR at an empty temporary folder for one test. The variable belongs to the
// whole process, so the saved value is written back for the tests that run later. The base set-up
// runs first and still sees the old folder.
class ProgramFolderTest : public DictionaryTest {
protected:
    void SetUp() override {
        DictionaryTest::SetUp();
        previous_ = qgetenv("TAVORA_PROGRAM_DIR");
        qputenv("TAVORA_PROGRAM_DIR", dir_.path().toUtf8());
    }
    void TearDown() override { qputenv("TAVORA_PROGRAM_DIR", previous_); }

    QTemporaryDir dir_;
    QByteArray previous_;
};

TEST_F(ProgramFolderTest, InterfaceSoundsFillTheSlotsAndMissingOnesStaySilent) {
    QDir(dir_.path()).mkdir("wave");
    // a short RIFF WAVE file of silence
    QByteArray wave("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00"
                    "\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00"
                    "data\x00\x00\x00\x00",
                    44);
    for (const char* name : {"btndown.wav", "beep.wav"}) {
        QFile file(dir_.filePath(QString("wave/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(wave);
    }
    InterfaceSounds sounds(Library());
    sounds.Load(ProgramDir() + "wave/");
    EXPECT_EQ(sounds.WaveDir(), dir_.path() + "/wave/");
    EXPECT_GE(sounds.SoundNumber(isClick), 0);
    EXPECT_GE(sounds.SoundNumber(isTyping), 0);
    EXPECT_NE(sounds.SoundNumber(isTyping), sounds.SoundNumber(isClick));
    // Two slots may share one loaded sound, and so one number.
    EXPECT_EQ(sounds.SoundNumber(isDrag), sounds.SoundNumber(isTyping));
    // A negative number marks a slot without a sound; Play must accept such a slot.
    EXPECT_LT(sounds.SoundNumber(isRefused), 0); // NoDown.wav is missing
    for (const int slot : {int{isClick}, int{isTyping}, int{isRefused}, int{isDrag}, 7, -1})
        sounds.Play(slot); // plays or stays silent, never fails
}

} // namespace
} // namespace tavora::test
