// The word notebook's store: look-ups, statuses, sentences kept once, lists, reopening, and the
// files it must not use.
#include "notebook/WordNotebook.h"

#include "FileSizeLimit.h"
#include "NotebookTestFiles.h"
#include "dictionary/WordListFile.h"
#include "notebook/NotebookLookupRecord.h"
#include "platform/Big5.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavora {
namespace {

using test::FileBytes;

const QDateTime kMonday(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
const QDateTime kTuesday(QDate(2026, 3, 3), QTime(10, 30), Qt::UTC);

// The end is set 1500 ms after the start, so a test that needs another end has to write the
// sentence out in full.
MetSentence Sentence(const QString& film, qint64 start, const QString& english,
                     const QString& chinese = {}) {
    return {film, start, start + 1500, english, chinese};
}

NotebookLookup Lookup(const QString& word, const QString& headword, const MetSentence& sentence,
                      const QString& meaning = QStringLiteral("n. 錶")) {
    return {word, headword, meaning, QStringLiteral("wɑtʃ"), sentence};
}

// Also compares the end and the Chinese line, which the notebook ignores when it decides whether a
// sentence is already there. Tests can thus see which copy was kept.
bool operator==(const MetSentence& a, const MetSentence& b) {
    return a.FilmKey == b.FilmKey && a.StartMs == b.StartMs && a.EndMs == b.EndMs &&
           a.English == b.English && a.Chinese == b.Chinese;
}

// Opens a notebook in a fresh folder for each test. The members depend on their order: the path is
// built from the folder, and the notebook is destroyed before the folder is deleted.
class WordNotebookTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        ASSERT_EQ(notebook_.Open(path_), std::nullopt);
    }
    // A second notebook on the same file, as the next run of the program opens it.
    std::unique_ptr<WordNotebook> Reopened() {
        // The fixture's own notebook stays open meanwhile, so two notebooks use the file at once.
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        auto notebook = std::make_unique<WordNotebook>();
        EXPECT_EQ(notebook->Open(path_), std::nullopt);
        return notebook;
    }

    QTemporaryDir folder_;
    // The two inner folders do not exist yet, so opening has to create them.
    QString path_ = folder_.filePath("data/tavora/notebook.db");
    WordNotebook notebook_;
};

TEST_F(WordNotebookTest, LookupAddsTheWordAsNewAndCountsItAgain) {
    const MetSentence first = Sentence("film.mpg1", 1000, "What he watches", "他看的");
    const MetSentence second = Sentence("film.mpg1", 5000, "Watch out!", "小心！");
    int changes = 0;
    // The signal must come once for each recorded look-up, also when the word is already in the
    // notebook.
    QObject::connect(&notebook_, &WordNotebook::Changed, [&] { ++changes; });
    ASSERT_EQ(notebook_.RecordLookup(Lookup("watches", "watch", first), kMonday), std::nullopt);
    // Differs from the first look-up in case, meaning and time, to show which values are kept and
    // which are replaced.
    ASSERT_EQ(notebook_.RecordLookup(Lookup("Watch", "Watch", second, "v. 看"), kTuesday),
              std::nullopt);
    EXPECT_EQ(changes, 2);

    const QList<NotebookWord> words = notebook_.Words();
    ASSERT_EQ(words.size(), 1);
    const NotebookWord& word = words[0];
    // The spelling of the first look-up stays, although the second one gave "Watch".
    EXPECT_EQ(word.Headword, "watch");
    EXPECT_EQ(word.Meaning, "n. 錶"); // the first meaning stays
    EXPECT_EQ(word.Phonetic, "wɑtʃ");
    EXPECT_EQ(word.Status, WordStatus::New);
    EXPECT_EQ(word.FirstLookedUp, kMonday);
    EXPECT_EQ(word.LastLookedUp, kTuesday);
    EXPECT_EQ(word.LookupCount, 2);
    // "Watch" differs from the headword only in case and so is not listed as a form.
    EXPECT_EQ(word.Forms, QStringList{"watches"});
    ASSERT_EQ(word.Sentences.size(), 2);
    EXPECT_TRUE(word.Sentences[0] == first);
    EXPECT_TRUE(word.Sentences[1] == second);

    // Found by its headword and the form it was clicked as, in any case; Big5 bytes too.
    EXPECT_EQ(notebook_.StatusOf(QStringLiteral("WATCHES")), WordStatus::New);
    EXPECT_EQ(notebook_.StatusOf(QStringLiteral("Watch")), WordStatus::New);
    EXPECT_EQ(notebook_.StatusOf(std::string_view("watches")), WordStatus::New);
    // Forms are known only from look-ups. Nobody looked this one up, so it is not traced back to
    // watch.
    EXPECT_EQ(notebook_.StatusOf(QStringLiteral("watched")), std::nullopt);
    EXPECT_EQ(notebook_.Count(), 1);
}

TEST_F(WordNotebookTest, AWordTheDictionaryDidNotKnowIsKeptUnderItself) {
    ASSERT_EQ(notebook_.RecordLookup({"Qwzx", {}, {}, {}, Sentence("f1", 0, "A qwzx.")}),
              std::nullopt);
    EXPECT_EQ(notebook_.StatusOf(QStringLiteral("qwzx")), WordStatus::New);
    // Searching ignores case, but the list shows the word as it was looked up.
    EXPECT_EQ(notebook_.Words().value(0).Headword, "Qwzx");
    // A word made only of blanks is refused with a message, and the count below stays at 1.
    EXPECT_NE(notebook_.RecordLookup({" ", {}, {}, {}, {}}), std::nullopt);
    EXPECT_EQ(notebook_.Count(), 1);
}

TEST_F(WordNotebookTest, ASentenceIsKeptOncePerFilmStartAndEnglishLine) {
    // The stored sentence runs from 1000 to 2500. Each case looks the word up again with a second
    // sentence that differs in one respect, and gives the number of sentences expected afterwards.
    const MetSentence kept = Sentence("film.mpg1", 1000, "Watch it.", "看著");
    const struct {
        const char* what;
        MetSentence again;
        int sentences;
    } cases[] = {
        {"the same sentence", kept, 1},
        {"another Chinese line and end", {"film.mpg1", 1000, 9000, "Watch it.", "別的"}, 1},
        {"another film", Sentence("film.mpg2", 1000, "Watch it."), 2},
        {"another start", Sentence("film.mpg1", 1001, "Watch it."), 2},
        {"another English line", Sentence("film.mpg1", 1000, "Watch it!"), 2},
        {"no sentence", {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left, so that sentences and counts start afresh. In the
        // first round there is nothing to remove, and that is not an error.
        ASSERT_EQ(notebook_.Remove({"watch"}), std::nullopt);
        ASSERT_EQ(notebook_.RecordLookup(Lookup("watch", "watch", kept)), std::nullopt);
        ASSERT_EQ(notebook_.RecordLookup(Lookup("watch", "watch", c.again)), std::nullopt);
        const QList<NotebookWord> words = notebook_.Words();
        ASSERT_EQ(words.size(), 1);
        EXPECT_EQ(words[0].Sentences.size(), c.sentences);
        // The look-up is counted even when its sentence is a duplicate or empty and is not stored.
        EXPECT_EQ(words[0].LookupCount, 2);
    }
}

TEST_F(WordNotebookTest, SentenceLinesAreKeptOnOneLine) {
    // A carriage return with its line feed becomes one space, not two. Line breaks have to go
    // because the list file gives each sentence a single line.
    ASSERT_EQ(notebook_.RecordLookup(
                  Lookup("watch", "watch", Sentence("f", 0, "Watch\r\nit.", "看\n著"))),
              std::nullopt);
    const MetSentence kept = notebook_.Words().value(0).Sentences.value(0);
    EXPECT_EQ(kept.English, "Watch it.");
    EXPECT_EQ(kept.Chinese, "看 著");
}

TEST_F(WordNotebookTest, StatusesRemovalsAndSentencesLastAcrossReopening) {
    for (const char* word : {"apple", "banana", "cherry", "date"})
        ASSERT_EQ(notebook_.RecordLookup(Lookup(word, word, Sentence("f1", 10, word))),
                  std::nullopt);
    // Adds a form and a second sentence to banana, which later show that a status set on the
    // headword also holds for its form.
    ASSERT_EQ(notebook_.RecordLookup(Lookup("bananas", "banana", Sentence("f2", 20, "Two."))),
              std::nullopt);
    // Headwords match in any case, and a word that is not in the notebook is passed over without
    // failing the call for the others.
    ASSERT_EQ(notebook_.SetStatus({"BANANA", "cherry", "nothing"}, WordStatus::Known),
              std::nullopt);
    ASSERT_EQ(notebook_.SetStatus({"date"}, WordStatus::Learning), std::nullopt);
    ASSERT_EQ(notebook_.Remove({"Apple"}), std::nullopt);
    // Only headwords name words: a form does not.
    ASSERT_EQ(notebook_.Remove({"bananas"}), std::nullopt);

    // The same checks run on the notebook that made the changes and on one that knows only the
    // file, so a change that was not written shows up in the second run.
    const auto expectKept = [](const WordNotebook& notebook) {
        EXPECT_EQ(notebook.StatusOf(QStringLiteral("apple")), std::nullopt);
        EXPECT_EQ(notebook.StatusOf(QStringLiteral("bananas")), WordStatus::Known);
        EXPECT_EQ(notebook.StatusOf(QStringLiteral("cherry")), WordStatus::Known);
        EXPECT_EQ(notebook.StatusOf(QStringLiteral("date")), WordStatus::Learning);
        // Forms are listed beside their headwords, so bananas comes with banana. The word being
        // learned is left out.
        EXPECT_EQ(notebook.KnownWords(), (QSet<QString>{"banana", "bananas", "cherry"}));
        // Film f1 stays listed after apple is removed, because other words still have sentences
        // from it.
        EXPECT_EQ(notebook.FilmKeys(), (QStringList{"f1", "f2"}));
        const QList<NotebookWord> words = notebook.Words();
        ASSERT_EQ(words.size(), 3);
        EXPECT_EQ(words[0].Headword, "banana");
        EXPECT_EQ(words[0].Sentences.size(), 2);
        // One look-up as banana and one as bananas, both counted for the headword.
        EXPECT_EQ(words[0].LookupCount, 2);
    };
    expectKept(notebook_);
    expectKept(*Reopened());
}

TEST_F(WordNotebookTest, AHeadwordWinsOverAnotherWordsFormOfTheSameSpelling) {
    // The spelling "saw" is first only a form of see; the next look-up makes it a headword as
    // well.
    ASSERT_EQ(notebook_.RecordLookup(Lookup("saw", "see", {})), std::nullopt);
    ASSERT_EQ(notebook_.RecordLookup(Lookup("saw", "saw", {})), std::nullopt);
    // Giving the two words different statuses tells which of them answers for "saw": New can only
    // come from the headword, Known only from see.
    ASSERT_EQ(notebook_.SetStatus({"see"}, WordStatus::Known), std::nullopt);
    EXPECT_EQ(notebook_.StatusOf(QStringLiteral("saw")), WordStatus::New);
    EXPECT_EQ(Reopened()->StatusOf(QStringLiteral("saw")), WordStatus::New);
    // Without the headword "saw", the form leads to "see" again.
    ASSERT_EQ(notebook_.Remove({"saw"}), std::nullopt);
    EXPECT_EQ(notebook_.StatusOf(QStringLiteral("saw")), WordStatus::Known);
}

TEST_F(WordNotebookTest, ListsFilterByFilmStatusAndText) {
    ASSERT_EQ(
        notebook_.RecordLookup(Lookup("apple", "apple", Sentence("f1", 0, "An apple."), "n. 蘋果")),
        std::nullopt);
    ASSERT_EQ(notebook_.RecordLookup(
                  Lookup("running", "run", Sentence("f2", 0, "Run!", "快跑"), "v. 跑")),
              std::nullopt);
    ASSERT_EQ(notebook_.RecordLookup(Lookup("cat", "cat", Sentence("f2", 5, "A Cat."), "n. 貓")),
              std::nullopt);
    ASSERT_EQ(notebook_.SetStatus({"cat"}, WordStatus::Known), std::nullopt);

    // A filter holds a film key, a status and a text, and a part left empty does not narrow the
    // list. Parts that are set must all match: film f2 has cat and run, but only run is also new.
    const struct {
        const char* what;
        NotebookFilter filter;
        QStringList words;
    } cases[] = {
        {"everything", {}, {"apple", "cat", "run"}},
        {"a film", {QStringLiteral("f2"), {}, {}}, {"cat", "run"}},
        {"a film not there", {QStringLiteral("f9"), {}, {}}, {}},
        {"a status", {{}, WordStatus::Known, {}}, {"cat"}},
        {"film and status", {QStringLiteral("f2"), WordStatus::New, {}}, {"run"}},
        {"a headword in other case", {{}, {}, QStringLiteral("APP")}, {"apple"}},
        {"a form", {{}, {}, QStringLiteral("nnin")}, {"run"}},
        {"a meaning", {{}, {}, QStringLiteral("貓")}, {"cat"}},
        {"an English line", {{}, {}, QStringLiteral("an apple")}, {"apple"}},
        {"a Chinese line", {{}, {}, QStringLiteral("快")}, {"run"}},
        {"nothing found", {{}, {}, QStringLiteral("zebra")}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The order is checked too. Words come sorted by headword: cat was recorded last but is
        // listed before run.
        QStringList found;
        for (const NotebookWord& word : notebook_.Words(c.filter))
            found << word.Headword;
        EXPECT_EQ(found, c.words);
    }
}

TEST_F(WordNotebookTest, LookupRecordTakesTheWordListsColumns) {
    // The entry's parts are divided by the byte 2: part of speech, phonetic and meaning, the last
    // one in Big5. The line break inside the meaning is there to be folded.
    const QByteArray entry = "n.\x02wAtS\x02" + UnicodeToBig5(QStringLiteral("錶\r\n手錶"));
    const MetSentence sentence = Sentence("f1", 0, "He watches.");
    const NotebookLookup record = LookupRecord("watches", "watch", entry, sentence);
    // The word list's own line for the same entry serves as the yardstick, so the notebook and the
    // list cannot drift apart in how they convert it.
    const QStringList columns = QString::fromUtf8(AnkiLine("watch", entry, "")).split('\t');
    ASSERT_EQ(columns.size(), 4);
    EXPECT_EQ(record.Word, "watches");
    EXPECT_EQ(record.Headword, "watch");
    EXPECT_EQ(record.Phonetic, columns[1]);
    EXPECT_EQ(record.Meaning, columns[2]);
    // The part of speech goes in front and the line break turns into a semicolon and a space.
    EXPECT_EQ(record.Meaning, "n. 錶; 手錶");
    // Two empty texts would pass the comparison above, so this rules that out.
    EXPECT_FALSE(record.Phonetic.isEmpty());
    EXPECT_TRUE(record.Sentence == sentence);
}

// Files it must not use: a message, the notebook closed, the file exactly as it was.
class UnusableNotebookTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    void ExpectRefused(const QString& wording) {
        // Taken before the notebook touches the file, to be compared byte for byte after the
        // refusal and the calls that follow it.
        const QByteArray before = FileBytes(path_);
        WordNotebook notebook;
        const std::optional<QString> message = notebook.Open(path_);
        ASSERT_TRUE(message.has_value());
        EXPECT_TRUE(message->contains(wording)) << message->toStdString();
        EXPECT_TRUE(message->contains(QDir::toNativeSeparators(path_))) << message->toStdString();
        EXPECT_FALSE(notebook.IsOpen());
        // A notebook that failed to open can still be called: recording returns a message, and
        // asking for a status finds nothing.
        EXPECT_NE(notebook.RecordLookup(Lookup("a", "a", {})), std::nullopt);
        EXPECT_EQ(notebook.StatusOf(QStringLiteral("a")), std::nullopt);
        EXPECT_EQ(FileBytes(path_), before);
        // SQLite puts its write-ahead log beside the database under this name, so none may be left
        // behind.
        EXPECT_FALSE(QFile::exists(path_ + "-wal"));
    }

    QTemporaryDir folder_;
    QString path_ = folder_.filePath("notebook.db");
};

TEST_F(UnusableNotebookTest, DamagedFileIsReportedAndLeftAsItWas) {
    QByteArray garbage;
    // Gives the same bytes on each run, beginning 11, 48, 85. SQLite's header text is not at the
    // front, so this is no database at all.
    for (int i = 0; i < 8192; ++i)
        garbage += static_cast<char>((i * 37 + 11) % 256);
    test::WriteFileBytes(path_, garbage);
    ExpectRefused(QStringLiteral("已損壞"));
}

TEST_F(UnusableNotebookTest, DamagedNotebookIsReportedAndLeftAsItWas) {
    {
        // The inner block destroys the notebook before the file's bytes are read and overwritten
        // below.
        WordNotebook notebook;
        ASSERT_EQ(notebook.Open(path_), std::nullopt);
        // With an empty headword, each word is kept under itself. Two hundred of them fill the
        // file beyond the 4096 bytes asked for below.
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(notebook.RecordLookup(Lookup(QString("w%1").arg(i), {}, {})), std::nullopt);
    }
    // The pages after the header overwritten: a notebook's schema that reads as nonsense.
    QByteArray bytes = FileBytes(path_);
    ASSERT_GT(bytes.size(), 4096);
    // SQLite's header takes the first 100 bytes and stays intact. The file therefore still looks
    // like a database at its start, and the damage shows only when the rest is read.
    for (qsizetype i = 100; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0xA5);
    test::WriteFileBytes(path_, bytes);
    ExpectRefused(QStringLiteral("已損壞"));
}

TEST_F(UnusableNotebookTest, AnotherSqliteFileIsNotANotebook) {
    sqlite3* db = nullptr;
    // This is a sound database with a foreign table in it, so the refusal has to come from what it
    // contains and its wording differs from that for damage.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path_).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE vals(key TEXT); INSERT INTO vals VALUES('x')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ExpectRefused(QStringLiteral("不是生字本"));
}

TEST_F(UnusableNotebookTest, ANotebookHeldByAnotherProgramIsReported) {
    {
        // Creates a proper notebook with one word and lets go of it, so that only the lock taken
        // next stands in the way of opening.
        WordNotebook notebook;
        ASSERT_EQ(notebook.Open(path_), std::nullopt);
        ASSERT_EQ(notebook.RecordLookup(Lookup("kept", "kept", {})), std::nullopt);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path_).constData(), &other), SQLITE_OK);
    // A second connection plays the other program. Its exclusive transaction stays open while the
    // notebook tries to open the file.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    WordNotebook notebook;
    const std::optional<QString> message = notebook.Open(path_);
    ASSERT_TRUE(message.has_value());
    EXPECT_TRUE(message->contains(QStringLiteral("另一個程式"))) << message->toStdString();
    EXPECT_FALSE(notebook.IsOpen());
    // In exclusive locking mode SQLite keeps its lock after a commit, so it is closing the
    // connection that frees the file.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Once the other program lets go, the notebook opens with all it had.
    ASSERT_EQ(notebook.Open(path_), std::nullopt);
    EXPECT_EQ(notebook.StatusOf(QStringLiteral("kept")), WordStatus::New);
}

TEST_F(WordNotebookTest, AWriteThatFailsChangesNothing) {
    ASSERT_EQ(notebook_.RecordLookup(Lookup("kept", "kept", Sentence("f", 0, "Kept."))),
              std::nullopt);
    // At one byte per letter this line needs 400000 bytes, far more than the 4096 by which the
    // file may grow below.
    const QString huge(400000, QChar('x'));
    std::optional<QString> failure;
    {
        // The disk is full: the file cannot grow.
        test::FileSizeLimit full(QFileInfo(path_).size() + 4096);
        // The message is only stored here and checked after the block, once the limit is gone.
        failure = notebook_.RecordLookup(Lookup("lost", "lost", Sentence("f", 0, huge)));
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->contains(QStringLiteral("無法寫入生字本"))) << failure->toStdString();
    // The failed word must be missing from the open notebook as well as from the file, or the two
    // would give different answers until the next start.
    EXPECT_EQ(notebook_.StatusOf(QStringLiteral("lost")), std::nullopt);
    EXPECT_EQ(notebook_.Count(), 1);

    // A second notebook shows what really reached the file: the earlier word alone, with no part
    // of the failed one.
    const std::unique_ptr<WordNotebook> reopened = Reopened();
    EXPECT_EQ(reopened->StatusOf(QStringLiteral("lost")), std::nullopt);
    EXPECT_EQ(reopened->Words().size(), 1);
    EXPECT_EQ(test::IntegrityCheck(path_), "ok");
    // And the next write goes through.
    EXPECT_EQ(notebook_.RecordLookup(Lookup("later", "later", {})), std::nullopt);
}

} // namespace
} // namespace tavora
