// The notebook's list file: written and read back whole, merged into a notebook, and the word
// history's list read as one.
#include "notebook/NotebookTsv.h"

#include "NotebookTestFiles.h"
#include "notebook/WordNotebook.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavora {
namespace {

// The 250 ms show whether the list file keeps times to the millisecond.
const QDateTime kMonday(QDate(2026, 3, 2), QTime(9, 0, 0, 250), Qt::UTC);
const QDateTime kTuesday(QDate(2026, 3, 3), QTime(10, 30), Qt::UTC);

// A word as the test sees it: headword, status, count and its sentences' English lines.
QString Summary(const NotebookWord& word) {
    QStringList english;
    for (const MetSentence& sentence : word.Sentences)
        english << sentence.English;
    // The status appears as its number, 0 for new, 1 for learning and 2 for known: "watch 2 x1
    // [Watch it.]" is a known word looked up once, with one sentence.
    return QStringLiteral("%1 %2 x%3 [%4]")
        .arg(word.Headword)
        .arg(static_cast<int>(word.Status))
        .arg(word.LookupCount)
        .arg(english.join('|'));
}

QStringList Summaries(const QList<NotebookWord>& words) {
    QStringList summaries;
    for (const NotebookWord& word : words)
        summaries << Summary(word);
    return summaries;
}

// Gives each test an open notebook in a temporary folder of its own. The folder is declared before
// the notebook, so the notebook is destroyed first and the folder is deleted after it.
class NotebookTsvTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        ASSERT_EQ(notebook_.Open(folder_.filePath("notebook.db")), std::nullopt);
    }
    void Record(const QString& word, const QString& headword, const MetSentence& sentence,
                const QDateTime& at = kMonday) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(
            notebook_.RecordLookup(
                {word, headword, QStringLiteral("n. 錶"), QStringLiteral("wɑtʃ"), sentence}, at),
            std::nullopt);
    }

    QTemporaryDir folder_;
    WordNotebook notebook_;
};

TEST_F(NotebookTsvTest, ExportThenImportIntoAnEmptyNotebookLosesNothing) {
    // Four look-ups make three words: two forms of one headword, a word without a sentence, and
    // one without a headword, which is kept under itself.
    Record("watches", "watch", {"film.mpg1", 1000, 2500, "He watches TV.", "他看電視。"});
    Record("Watching", "watch", {"film.mpg2", 7000, 9100, "Watching\tyou.", "看著你"}, kTuesday);
    Record("apple", "apple", {});
    Record("qwzx", {}, {"film.mpg1", 3000, 3000, "A qwzx!", {}});
    ASSERT_EQ(notebook_.SetStatus({"apple"}, WordStatus::Known), std::nullopt);
    ASSERT_EQ(notebook_.SetStatus({"qwzx"}, WordStatus::Learning), std::nullopt);
    const QString file = folder_.filePath("notebook.tsv");
    ASSERT_EQ(ExportNotebookFile(notebook_, file), std::nullopt);

    // The word history's four columns come first, the status fifth.
    const QByteArray bytes = test::FileBytes(file);
    EXPECT_TRUE(bytes.startsWith("apple\twɑtʃ\tn. 錶\t\tknown\t")) << bytes.toStdString();
    // The times, count and forms belong to the word, not to the sentence: this line of Monday's
    // sentence carries Tuesday's last look-up, a count of 2 and both forms.
    EXPECT_TRUE(
        bytes.contains("watch\twɑtʃ\tn. 錶\tHe watches TV.\tnew\t他看電視。\tfilm.mpg1\t1000\t"
                       "2500\t2026-03-02T09:00:00.250Z\t2026-03-03T10:30:00.000Z\t2\t"
                       "watches watching\n"))
        << bytes.toStdString();
    // Each sentence takes a line, two for watch and one for qwzx, and apple gets one although it
    // has no sentence.
    EXPECT_EQ(bytes.count('\n'), 4);

    WordNotebook copy;
    ASSERT_EQ(copy.Open(folder_.filePath("copy.db")), std::nullopt);
    // The message counts words, not lines: the two lines of watch join into one word.
    EXPECT_EQ(ImportNotebookFile(copy, file), QStringLiteral("已匯入 3 個單字。"));
    const QList<NotebookWord> before = notebook_.Words();
    const QList<NotebookWord> after = copy.Words();
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i].Headword.toStdString());
        EXPECT_EQ(NotebookTsv({after[i]}), NotebookTsv({before[i]}));
        EXPECT_EQ(after[i].FirstLookedUp, before[i].FirstLookedUp);
        EXPECT_EQ(after[i].LastLookedUp, before[i].LastLookedUp);
    }
    // This word is only a form, so the answer shows that the forms column was read back too.
    EXPECT_EQ(copy.StatusOf(QStringLiteral("watching")), WordStatus::New);
    EXPECT_EQ(copy.StatusOf(QStringLiteral("apple")), WordStatus::Known);
}

TEST_F(NotebookTsvTest, ImportMergesIntoWhatTheNotebookHas) {
    // Each case merges its file into a notebook that holds only the known word watch, with one
    // look-up and one sentence. The expected words are in the form Summary gives.
    const struct {
        const char* what;
        QByteArray file;
        QStringList words;
        int badLines;
    } cases[] = {
        {"a new word",
         "cat\t\tn. 貓\tA cat.\tlearning\t貓\tf2\t100\t200\t\t\t3\t\n",
         {"cat 1 x3 [A cat.]", "watch 2 x1 [Watch it.]"},
         0},
        {"a kept word with a new sentence, its status kept",
         "watch\t\t\tWatch out.\tnew\t\tf1\t900\t1000\t\t\t5\t\n",
         {"watch 2 x5 [Watch it.|Watch out.]"},
         0},
        {"a sentence the word has already",
         "watch\t\t\tWatch it.\tnew\t看\tf1\t100\t1500\t\t\t1\t\n",
         {"watch 2 x1 [Watch it.]"},
         0},
        {"bad lines counted, good ones taken",
         "too\tfew\n"
         "dog\t\t\tA dog.\tsleepy\n"
         "dog\t\t\tA dog.\tnew\t\tf1\tlate\n"
         "dog\t\t\tA dog.\tnew\t\tf1\t1\t2\tyesterday\n"
         "\t\t\tNo word.\n"
         "\n"
         "dog\t\t\tA dog.\tnew\t\tf1\t1\t2\n",
         {"dog 0 x1 [A dog.]", "watch 2 x1 [Watch it.]"},
         5},
        {"the word history's four columns",
         "Watch\twɑtʃ\tn. 錶\tWatch this.\r\nbird\tbɝd\tn. 鳥\tA bird.\r\nfish\t\t\t\r\n",
         {"bird 0 x1 [A bird.]", "fish 0 x1 []", "watch 2 x1 [Watch it.|Watch this.]"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const NotebookWord& word : notebook_.Words())
            ASSERT_EQ(notebook_.Remove({word.Headword}), std::nullopt);
        Record("watch", "watch", {"f1", 100, 1500, "Watch it.", "看著"});
        ASSERT_EQ(notebook_.SetStatus({"watch"}, WordStatus::Known), std::nullopt);

        const NotebookTsvContent content = ReadNotebookTsv(c.file);
        // The five bad lines have too few columns, an unknown status, a start that is no number,
        // an unreadable date and no headword. The blank line is passed over without being counted.
        EXPECT_EQ(content.BadLines, c.badLines);
        ASSERT_EQ(notebook_.Merge(content.Words), std::nullopt);
        EXPECT_EQ(Summaries(notebook_.Words()), c.words);
        // Merging the same again changes nothing.
        ASSERT_EQ(notebook_.Merge(content.Words), std::nullopt);
        // Counts must not be added up for this to hold: one look-up merged with a count of 5 gives
        // 5, and still 5 after the second merge.
        EXPECT_EQ(Summaries(notebook_.Words()), c.words);
    }
}

TEST_F(NotebookTsvTest, ImportSaysHowManyLinesItSkipped) {
    const QString file = folder_.filePath("words.tsv");
    // Only cat is taken. The line "broken" has too few columns and bird has an unknown status,
    // which makes two skipped lines; the blank one is not counted.
    test::WriteFileBytes(file, "cat\t\t\tA cat.\nbroken\n\nbird\t\t\t\tlost\n");
    EXPECT_EQ(ImportNotebookFile(notebook_, file),
              QStringLiteral("已匯入 1 個單字。\n略過 2 行無法讀取的資料。"));
    EXPECT_EQ(notebook_.StatusOf(QStringLiteral("cat")), WordStatus::New);
    // A file that is not there gives a message in place of the count.
    EXPECT_TRUE(ImportNotebookFile(notebook_, folder_.filePath("none.tsv"))
                    .startsWith(QStringLiteral("無法讀取檔案")));
}

} // namespace
} // namespace tavora
