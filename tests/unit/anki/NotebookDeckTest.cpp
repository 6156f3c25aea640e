// subtool anki on a word notebook: the words of the statuses asked for, each with the sentence
// it was met in last, cut from the demo disc's film as the classroom finds it; a notebook that is
// not there is said and no package made.
#include "ApkgReader.h"
#include "notebook/WordNotebook.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavora;

namespace {

// Both paths come from the build as macros, which must expand to quoted string literals for
// QStringLiteral to accept them.
const QString Subtool = QStringLiteral(TAVORA_SUBTOOL);
const QString Disc = QStringLiteral(TAVORA_DEMO_DISC);

// Gives each test its own temporary folder for notebooks, packages and subtool's data, so nothing
// is carried over from one test to the next.
class NotebookDeckTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // A film is known by its file name followed directly by its size in bytes, so a 2048-byte file
    // would give AVSEQ01.DAT2048. The size is read from the demo disc itself, which keeps the key
    // right when the disc is rebuilt.
    QString DiscKey() const {
        return "AVSEQ01.DAT" + QString::number(QFileInfo(Disc + "/MPEGAV/AVSEQ01.DAT").size());
    }
    MetSentence Sentence(qint64 start, qint64 end, const QString& english) const {
        return {.FilmKey = DiscKey(),
                .StartMs = start,
                .EndMs = end,
                .English = english,
                .Chinese = QStringLiteral("（中文）")};
    }
    // subtool's exit code; its messages go to errors.
    int RunSubtool(const QStringList& arguments) {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TAVORA_DRIVES", "d=" + Disc + ":cdrom");
        // Moves the default data folder into the temporary one, so a run without --notebook cannot
        // reach the real user's notebook. The folder "data" is not created here; the refusal test
        // relies on that.
        environment.insert("XDG_DATA_HOME", folder.filePath("data"));
        tool.setProcessEnvironment(environment);
        tool.start(Subtool, QStringList{"anki"} + arguments);
        // EXPECT rather than ASSERT, since ASSERT returns without a value and this function
        // returns an int.
        EXPECT_TRUE(tool.waitForFinished(120000));
        errors = QString::fromUtf8(tool.readAllStandardError());
        return tool.exitCode();
    }

    QTemporaryDir folder;
    QString errors;
};

TEST_F(NotebookDeckTest, WordsOfTheStatusesAskedForWithTheirLastSentence) {
    const QString path = folder.filePath("notebook.db");
    {
        // The inner block destroys the notebook before subtool, a separate process, opens the same
        // file.
        WordNotebook notebook;
        ASSERT_FALSE(notebook.Open(path));
        const auto record = [&](const QString& word, const MetSentence& sentence) {
            ASSERT_FALSE(notebook.RecordLookup({.Word = word,
                                                .Headword = word,
                                                .Meaning = "n. 字",
                                                .Phonetic = "",
                                                .Sentence = sentence}));
        };
        record("morning", Sentence(1000, 3847, "Good morning! What can I get for you today?"));
        record("large", Sentence(1000, 3847, "Good morning! What can I get for you today?"));
        // "large" is looked up twice with different sentences, so the deck must show this later
        // one.
        record("large", Sentence(4560, 7647, "Hi! Can I have a large latte, please?"));
        ASSERT_FALSE(notebook.SetStatus({"large"}, WordStatus::Learning));
    }
    const QString out = folder.filePath("learning.apkg");
    ASSERT_EQ(RunSubtool({"--notebook", path, "--status", "new,learning", "--deck", "Demo", out}),
              0)
        << errors.toStdString();
    const test::Apkg deck = test::ReadApkg(out);
    ASSERT_EQ(deck.Notes.size(), 2u);
    // Keyed by the word in field 0, so the checks don't depend on the order of the notes.
    std::map<QString, QStringList> notes;
    for (const test::ApkgNote& note : deck.Notes)
        notes[note.Fields.value(0)] = note.Fields;
    EXPECT_EQ(notes["large"].value(3), "Hi! Can I have a <b>large</b> latte, please?");
    EXPECT_EQ(notes["morning"].value(3), "Good <b>morning</b>! What can I get for you today?");
    for (const auto& [word, fields] : notes) {
        EXPECT_TRUE(fields.value(5).startsWith("[sound:")) << word.toStdString();
        EXPECT_TRUE(fields.value(6).startsWith("<img src=")) << word.toStdString();
    }

    // "morning" is still new and "large" is learning, so no word matches: that gives a valid
    // package without notes and exit code 0.
    ASSERT_EQ(RunSubtool({"--notebook", path, "--status", "known", folder.filePath("none.apkg")}),
              0)
        << errors.toStdString();
    EXPECT_TRUE(test::ReadApkg(folder.filePath("none.apkg")).Notes.empty());
}

TEST_F(NotebookDeckTest, AMissingNotebookOrAnUnknownStatusIsRefused) {
    // The learner's own notebook, in a data folder that has none.
    EXPECT_NE(RunSubtool({folder.filePath("mine.apkg")}), 0);
    EXPECT_TRUE(errors.contains("There is no word notebook at " + folder.filePath("data")))
        << errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("mine.apkg")));
    // A refused run must not leave an empty data folder behind either.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("data")));

    EXPECT_NE(RunSubtool({"--status", "forgotten", folder.filePath("x.apkg")}), 0);
    EXPECT_TRUE(errors.contains("unknown status forgotten")) << errors.toStdString();
}

} // namespace
