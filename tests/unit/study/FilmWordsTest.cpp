/*
 * Checks how a film's English subtitles become a set of distinct words, and what share of them a
 * learner knows. WriteFilm builds the subtitle files, while the share test uses literal sets. The
 * fixture goes one level higher: it registers films by key, with files in a temporary data folder,
 * and asks FilmDifficulty for their share. A film has to be written and registered before its
 * share is asked for.
 */
#include "study/FilmWords.h"

#include "SubtitleFiles.h"
#include "core/Discovery.h"
#include "platform/Registry.h"
#include "study/FilmDifficulty.h"
#include "study/SubTitle.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace tavora {
namespace {

// Records start at 1, 2, 3 and so on. A null line passes -1 where the result of AddEnglish would
// go, so that record has Chinese only; an empty line that is not null still goes through
// AddEnglish.
QString WriteFilm(SubtitleFiles& files, const QList<QByteArray>& english) {
    double start = 1;
    for (const QByteArray& line : english)
        files.AddRecord(start++, line.isNull() ? -1 : files.AddEnglish(line),
                        files.AddChinese("\xA7\xDA"));
    return files.Write();
}

std::set<std::string> Sorted(const FilmWordSet& words) {
    return {words.begin(), words.end()};
}

TEST(ReadFilmWords, DistinctWordsInLowerCaseCutAsAClickCutsThem) {
    SubtitleFiles files;
    const QString base = WriteFilm(
        files, {"Don't go, Tom.", "I said: DON'T GO!", QByteArray(), "Tom's 2 dogs.\r\nGo home"});
    // The apostrophe stays inside a word, so tom's counts beside tom, while DON'T and GO fold into
    // words already found. The 2 is no word, and the line break parts dogs from Go.
    EXPECT_EQ(Sorted(ReadFilmWords(base)),
              (std::set<std::string>{"don't", "go", "tom", "i", "said", "tom's", "dogs", "home"}));
}

TEST(ReadFilmWords, MissingSubtitlesThrow) {
    QTemporaryDir dir;
    EXPECT_THROW(ReadFilmWords(dir.filePath("none")), SubtitleError);
}

TEST(KnownShare, ShareOfTheWordsTheTestKnows) {
    const FilmWordSet words{"go", "home", "tom", "exquisite"};
    const KnownWordTest known = [](std::string_view word) { return word == "go" || word == "tom"; };
    EXPECT_DOUBLE_EQ(*KnownShare(words, known), 0.5);
    EXPECT_DOUBLE_EQ(*KnownShare(words, [](std::string_view) { return true; }), 1.0);
    EXPECT_DOUBLE_EQ(*KnownShare(words, [](std::string_view) { return false; }), 0.0);
    // An empty set has no share at all, which differs from 0, the share when every word is
    // unknown.
    EXPECT_FALSE(KnownShare({}, known).has_value());
}

TEST(ReadWordList, OneWordALine) {
    QTemporaryDir dir;
    QFile file(dir.filePath("common.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("you\ni\n\nthe\r\n");
    file.close();
    EXPECT_EQ(ReadWordList(file.fileName()), (std::unordered_set<std::string>{"you", "i", "the"}));
    EXPECT_TRUE(ReadWordList(dir.filePath("missing.txt")).empty());
}

// Films registered under keys of their own in the test's private registry, their subtitles in a
// learner's films folder of the test's own.
class FilmDifficultyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.isValid());
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
    }
    void TearDown() override { qunsetenv("XDG_DATA_HOME"); }

    // A null subtitle leaves the SubTitle value out, which is a different case from a path without
    // files.
    void Register(const QString& key, const QString& subtitle) {
        Registry registry;
        ASSERT_TRUE(registry.OpenKey(FilmRegistryKey(key), true));
        registry.WriteString("Title", key);
        if (!subtitle.isNull())
            registry.WriteString("SubTitle", subtitle);
    }

    // Writes the film's subtitle files into the films folder and gives their base path.
    QString FilmInFolder(const QString& name, const QList<QByteArray>& english) {
        SubtitleFiles files;
        const QString written = WriteFilm(files, english);
        const QString base = data.path() + "/tavora/films/" + name;
        // QFile::copy does not create folders, so this has to come before the loop.
        QDir().mkpath(data.path() + "/tavora/films");
        for (const char* extension : {".TCD", ".STL", ".CHI"})
            EXPECT_TRUE(
                QFile::copy(TSubTitle::WithExtension(written, extension), base + extension));
        return base;
    }

    QTemporaryDir data;
};

TEST_F(FilmDifficultyTest, KnownAndCommonWordsOfARegisteredFilm) {
    Register("film1", FilmInFolder("film1", {"The cat sat.", "The dog ran home."}));
    Register("bare", QString());
    Register("gone", data.path() + "/tavora/films/gone");
    std::set<std::string> known{"cat"};
    const std::set<std::string> common{"the", "home"};
    int asked = 0;
    FilmDifficulty difficulty([&](std::string_view word) {
        ++asked;
        return known.count(std::string(word)) > 0 || common.count(std::string(word)) > 0;
    });
    // the, cat, home of the, cat, sat, dog, ran, home.
    EXPECT_DOUBLE_EQ(*difficulty.Share("film1"), 0.5);
    EXPECT_EQ(asked, 6);
    // A word learnt since counts the next time; the words are not read again.
    known.insert("dog");
    // With this file gone the film can no longer be read in full, so getting 4 of 6, with dog now
    // known, shows that the words were kept from the first call.
    QFile::remove(data.path() + "/tavora/films/film1.STL");
    EXPECT_DOUBLE_EQ(*difficulty.Share("film1"), 4.0 / 6);
    // No subtitle, missing files and an unknown key all give no value, where ReadFilmWords throws
    // for missing files.
    EXPECT_FALSE(difficulty.Share("bare").has_value());
    EXPECT_FALSE(difficulty.Share("gone").has_value());
    EXPECT_FALSE(difficulty.Share("unregistered").has_value());
}

} // namespace
} // namespace tavora
