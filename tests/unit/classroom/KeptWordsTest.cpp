// The classroom's word keeping: on and off as the learner chooses and as remembered, a notebook
// that cannot be opened left alone, statuses found for any form of a kept word, and the share of
// a film's words the learner knows or that are common.
#include "classroom/KeptWords.h"

#include "../study/SubtitleFiles.h"
#include "core/Discovery.h"
#include "notebook/WordNotebook.h"
#include "platform/Registry.h"
#include "study/SubTitle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavora {
namespace {

class KeptWordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        Registry().DeleteKey(SettingsKey);
        QFile common(CommonPath());
        ASSERT_TRUE(common.open(QIODevice::WriteOnly));
        common.write("the\ngo\n");
    }

    QString NotebookPath() const { return folder.filePath("notebook.db"); }
    QString CommonPath() const { return folder.filePath("common-words.txt"); }
    std::unique_ptr<KeptWords> Make() {
        return std::make_unique<KeptWords>(NotebookPath(), CommonPath(),
                                           [this](const QString& text) { messages << text; });
    }
    static bool Remembered() {
        Registry registry;
        return registry.OpenKey(SettingsKey, false) &&
               registry.TryReadInteger("KeepWords").value_or(0) == 1;
    }
    static MetSentence Sentence() {
        return {"film1", 1000, 2500, "The cats went home.", "貓回家了。"};
    }

    QTemporaryDir folder;
    QStringList messages;
};

TEST_F(KeptWordsTest, OffKeepsNothingAndMarksNothing) {
    auto kept = Make();
    kept->Restore();
    EXPECT_FALSE(kept->IsOn());
    EXPECT_FALSE(kept->Marks());
    kept->MeaningShown("cats", "cat", "n\x02k{t\x02\xBF\xDF", Sentence());
    EXPECT_FALSE(kept->StatusOf("cat"));
    EXPECT_FALSE(QFile::exists(NotebookPath()));
}

TEST_F(KeptWordsTest, AKeptWordIsFoundInAnyOfItsFormsAndItsStatusChanges) {
    auto kept = Make();
    int marksChanged = 0;
    QObject::connect(kept.get(), &KeptWords::MarksChanged, [&] { ++marksChanged; });
    ASSERT_TRUE(kept->SetOn(true));
    EXPECT_TRUE(Remembered());
    EXPECT_EQ(marksChanged, 1);
    kept->MeaningShown("cats", "cat", "n\x02k{t\x02\xBF\xDF", Sentence());
    kept->MeaningShown("went", "go", "v\x02go\x02\xA5\x68", Sentence());
    for (const char* form : {"cat", "Cats", "cat's"})
        EXPECT_EQ(kept->StatusOf(form), WordStatus::New) << form;
    for (const char* form : {"go", "going", "gone", "went"})
        EXPECT_EQ(kept->StatusOf(form), WordStatus::New) << form;
    EXPECT_FALSE(kept->StatusOf("dog"));

    kept->SetStatusOfShown(WordStatus::Learning); // "go" was shown last
    EXPECT_EQ(kept->StatusOf("goes"), WordStatus::Learning);
    EXPECT_EQ(kept->StatusOf("cats"), WordStatus::New);
    EXPECT_GE(marksChanged, 2);
    ASSERT_TRUE(kept->Marks());
    EXPECT_EQ(kept->Marks()("Went"), WordStatus::Learning);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();

    // The next run finds keeping on and the words kept.
    kept.reset();
    auto next = Make();
    next->Restore();
    ASSERT_TRUE(next->IsOn());
    EXPECT_EQ(next->StatusOf("went"), WordStatus::Learning);
    EXPECT_EQ(next->Notebook()->Words().size(), 2);
}

TEST_F(KeptWordsTest, ADamagedNotebookIsToldAndLeftAsItWas) {
    QFile damaged(NotebookPath());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    const QByteArray garbage(4096, '\x5a');
    damaged.write(garbage);
    damaged.close();

    auto kept = Make();
    EXPECT_FALSE(kept->SetOn(true));
    EXPECT_FALSE(kept->IsOn());
    EXPECT_EQ(messages.size(), 1);
    EXPECT_FALSE(Remembered());
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    EXPECT_EQ(damaged.readAll(), garbage);
}

// A film's words known (in any form of a kept word) or common (in any form of a common word).
TEST_F(KeptWordsTest, AFilmsShareCountsKnownAndCommonWordsInAnyForm) {
    qputenv("XDG_DATA_HOME", folder.path().toUtf8());
    SubtitleFiles files;
    files.AddRecord(1, files.AddEnglish("The cats went home."), files.AddChinese("\xA7\xDA"));
    Registry registry;
    ASSERT_TRUE(registry.OpenKey(FilmRegistryKey("film1"), true));
    registry.WriteString("Title", "film1");
    // A learner's films keep their subtitles in the films folder.
    const QString written = files.Write();
    const QString base = folder.filePath("tavora/films/film1");
    ASSERT_TRUE(QDir().mkpath(folder.filePath("tavora/films")));
    for (const char* extension : {".TCD", ".STL", ".CHI"})
        ASSERT_TRUE(QFile::copy(TSubTitle::WithExtension(written, extension), base + extension));
    registry.WriteString("SubTitle", base);

    auto kept = Make();
    // the (common), went (a form of common "go"); cats and home are neither.
    EXPECT_DOUBLE_EQ(kept->KnownShare("film1").value_or(-1), 0.5);
    ASSERT_TRUE(kept->SetOn(true));
    kept->MeaningShown("cats", "cat", "n\x02k{t\x02\xBF\xDF", Sentence());
    kept->SetStatusOfShown(WordStatus::Known);
    EXPECT_DOUBLE_EQ(kept->KnownShare("film1").value_or(-1), 0.75);
    qunsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace tavora
