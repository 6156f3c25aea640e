// Adding a film of the learner's own: the subtitle files proposed beside it, and the import with
// its registration, all or nothing.
#include "filmimport/FilmAdder.h"

#include "TestSupport.h"
#include "core/Discovery.h"
#include "filmimport/CompanionSubtitles.h"
#include "filmimport/SrtReader.h"
#include "platform/Registry.h"
#include "study/SubTitle.h"
#include "study/UserFilms.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavora {
namespace {

// Choose works on names alone, so each case is only a film name and a folder listing, and no file
// has to exist. Expected names keep the spelling of the listing: FILM.ENG.SRT is matched without
// regard to case but returned as it was given.
TEST(CompanionSubtitles, ProposesTheFilesNamedLikeTheFilm) {
    struct Case {
        const char* film;
        QStringList names;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {"film.mpg", {"film.mpg", "film.en.srt", "film.zh.srt"}, "film.en.srt", "film.zh.srt"},
        {"film.mpg", {"film.eng.srt", "film.chi.srt"}, "film.eng.srt", "film.chi.srt"},
        {"film.mpg", {"FILM.ENG.SRT", "Film.CHT.srt"}, "FILM.ENG.SRT", "Film.CHT.srt"},
        {"film.mpg", {"film_english.srt", "film-zh-TW.srt"}, "film_english.srt", "film-zh-TW.srt"},
        // A plain name is English; a tagged English file goes first.
        {"film.mpg", {"film.srt", "film.zh.srt"}, "film.srt", "film.zh.srt"},
        {"film.mpg", {"film.srt", "film.en.srt"}, "film.en.srt", ""},
        // Traditional before Simplified, whatever the order of the folder.
        {"film.mpg", {"film.chs.srt", "film.cht.srt"}, "", "film.cht.srt"},
        {"film.mpg", {"film.zh-cn.srt", "film.zh.srt"}, "", "film.zh.srt"},
        // Names of other films, other tags, other types.
        {"film.mpg",
         {"film2.en.srt", "filmx.srt", "film.fr.srt", "film.en.sub", "other.zh.srt"},
         "",
         ""},
        {"film.mpg", {"film.en.srt.bak", "film..srt"}, "", ""},
        // The base name keeps all but the last extension.
        {"my.film.avi",
         {"my.film.en.srt", "my.film.zh.srt", "my.en.srt"},
         "my.film.en.srt",
         "my.film.zh.srt"},
        {"AVSEQ01.DAT",
         {"avseq01.eng.srt", "avseq01.chi.srt"},
         "avseq01.eng.srt",
         "avseq01.chi.srt"},
        {"film.mpg", {}, "", ""},
        // Other text subtitle types; SubRip first among files of the same tag.
        {"film.mkv", {"film.en.ass", "film.zh.vtt"}, "film.en.ass", "film.zh.vtt"},
        {"film.mkv", {"film.EN.SSA", "film.en.srt", "film.chs.smi"}, "film.en.srt", "film.chs.smi"},
        {"film.mkv", {"film.ass", "film.zh.ass", "film.zh-tw.ass"}, "film.ass", "film.zh-tw.ass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 in %2").arg(c.film, c.names.join(' ')).toStdString());
        const CompanionSubtitles found = CompanionSubtitles::Choose(c.film, c.names);
        // QString's == treats a null string and an empty one as equal, so this does not tell a
        // field left unset from one set to empty text.
        EXPECT_EQ(found.english, QString(c.english));
        EXPECT_EQ(found.chinese, QString(c.chinese));
    }
}

// Unlike Choose, Beside lists a real folder, so the files are created here. They stay empty
// because only their names count.
TEST(CompanionSubtitles, BesideGivesFullPaths) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"film.mpg", "film.en.srt", "film.cht.srt"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const CompanionSubtitles found = CompanionSubtitles::Beside(dir.filePath("film.mpg"));
    EXPECT_EQ(found.english, dir.filePath("film.en.srt"));
    EXPECT_EQ(found.chinese, dir.filePath("film.cht.srt"));
}

// Each test gets its own data folder, where the films folder is made, and a media folder for the
// source files. The film is 1000 bytes long because its key is the file name followed by the size
// in bytes: film.mpg and 1000 give film.mpg1000.
class FilmAdderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.isValid() && media.isValid());
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        // Film keys left by an earlier test would break the exact key list checked in
        // SameTitleTwiceGivesTwoFilms.
        Registry().DeleteKey(SettingsKey);
        film = Write("film.mpg", QByteArray(1000, 'x'));
    }
    // The variable belongs to the whole process. Left set, it would lead later tests to a folder
    // that is deleted together with this fixture.
    void TearDown() override { qunsetenv("XDG_DATA_HOME"); }

    // The ASSERT macros need a function returning void, so a failed write is only recorded here
    // and the path is still returned.
    QString Write(const char* name, const QByteArray& bytes) {
        const QString path = media.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write " << name;
        return path;
    }

    static QString Fixture(const char* name) {
        return test::FixturePath(QStringLiteral("subtitle/") + name);
    }

    // Built from the data member, not from the environment, so it does not follow a test that
    // changes XDG_DATA_HOME. It ends with a slash so that file names can be appended directly.
    QString FilmsFolder() const { return data.path() + "/tavora/films/"; }

    // Nothing of the film is left: no key, no subtitle file.
    void ExpectNothingAdded() {
        // A missing folder also lists as empty, so this holds whether or not the failed import had
        // already made the films folder.
        EXPECT_FALSE(Registry().KeyExists(FilmRegistryKey("film.mpg1000")));
        EXPECT_TRUE(QDir(FilmsFolder()).entryList(QDir::Files).isEmpty());
    }

    QTemporaryDir data;
    QTemporaryDir media;
    QString film;
};

TEST_F(FilmAdderTest, ImportsAndRegistersUnderTheFilmKey) {
    const FilmAdder::Added added =
        FilmAdder::Add({film, Fixture("pair_en.srt"), Fixture("pair_zh.srt"), "Breakfast"});
    EXPECT_EQ(added.filmKey, "film.mpg1000");
    // Four English cues and one Chinese cue that overlaps none of them make five sentences.
    EXPECT_EQ(added.sentences, 5);
    EXPECT_EQ(added.replaced.size(), 2); // a tick in the English, a face in the Chinese

    Registry registry;
    ASSERT_TRUE(registry.OpenKey(FilmRegistryKey("film.mpg1000"), false));
    EXPECT_EQ(registry.ReadString("Title"), "Breakfast");
    EXPECT_EQ(registry.ReadString("SubTitle"), FilmsFolder() + "film.mpg1000.TCD");
    EXPECT_EQ(registry.ReadString(UserFilms::FilmFileValue), film);
    // The list is exact, so a temporary file left behind by the import would fail here too.
    EXPECT_EQ(QDir(FilmsFolder()).entryList(QDir::Files),
              (QStringList{"film.mpg1000.CHI", "film.mpg1000.STL", "film.mpg1000.TCD"}));
    TSubTitle subtitle;
    // Opens the registered path just as it is stored, with its .TCD ending, to show that the value
    // in the registry leads to a loadable film.
    subtitle.Open(registry.ReadString("SubTitle"));
    EXPECT_EQ(subtitle.Load(), 5);
}

TEST_F(FilmAdderTest, WithoutChineseFileTheSentencesHaveNoChinese) {
    const FilmAdder::Added added = FilmAdder::Add({film, Fixture("pair_en.srt"), {}, "Breakfast"});
    EXPECT_EQ(added.sentences, 4);
    TSubTitle subtitle;
    subtitle.Open(UserFilms::SubtitleBaseFor("film.mpg1000"));
    // This must stop the test on a mismatch: with no entries the loop below would check nothing
    // and pass. The count is 4, not 5, because the sentence with only Chinese is gone.
    ASSERT_EQ(subtitle.Load(), 4);
    for (const SubtitleEntry& entry : subtitle.Entries())
        EXPECT_EQ(entry.ChiOffset, -1);
}

TEST_F(FilmAdderTest, BadSubtitlesAreNamedAndAddNothing) {
    const QString broken = Write("broken.srt", "1\n00:00:01,000 --> 00:00:02,000\nok\n\n"
                                               "2\n00:00:03,000 -> 00:00:04,000\nbad\n");
    const QString empty = Write("empty.srt", "\n\n");
    // A Big5 character cut off at the end of the file.
    const QString big5 = Write("big5.srt", "1\n00:00:01,000 --> 00:00:02,000\n\xa6");
    // The where field is the start of the expected message: path and line for a fault inside a
    // file, the path alone when a file has no cues or cannot be read.
    const struct {
        QString english, chinese, where;
    } cases[] = {
        {broken, Fixture("pair_zh.srt"), broken + ":6:"},
        {Fixture("pair_en.srt"), broken, broken + ":6:"},
        {empty, Fixture("pair_zh.srt"), empty + ": "},
        {Fixture("pair_en.srt"), empty, empty + ": "},
        {Fixture("pair_en.srt"), big5, big5 + ":3:"},
        {media.filePath("missing.srt"), Fixture("pair_zh.srt"), media.filePath("missing.srt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where.toStdString());
        try {
            FilmAdder::Add({film, c.english, c.chinese, "Breakfast"});
            // Reached only when Add returns normally. An exception of a type other than SrtError
            // is not caught here and fails the test through the framework.
            ADD_FAILURE() << "added";
        } catch (const SrtError& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(c.where)) << error.what();
        }
        ExpectNothingAdded();
    }
}

TEST_F(FilmAdderTest, UnwritableFilmsFolderIsToldAndAddsNothing) {
    // A file where the data folder should be: no folder can be made there.
    const QString blocked = Write("blocked", "x");
    // Replaces the folder set by SetUp; TearDown clears the variable in either case.
    qputenv("XDG_DATA_HOME", blocked.toUtf8());
    try {
        FilmAdder::Add({film, Fixture("pair_en.srt"), Fixture("pair_zh.srt"), "Breakfast"});
        ADD_FAILURE() << "added";
    } catch (const FilmFolderError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(blocked + "/tavora/films"))
            << error.what();
    }
    // Only the key is checked, because ExpectNothingAdded would look for files under the data
    // member, which this import does not use.
    EXPECT_FALSE(Registry().KeyExists(FilmRegistryKey("film.mpg1000")));
}

TEST_F(FilmAdderTest, SameTitleTwiceGivesTwoFilms) {
    const QString other = Write("other.mpg", QByteArray(2000, 'y'));
    FilmAdder::Add({film, Fixture("pair_en.srt"), Fixture("pair_zh.srt"), "Breakfast"});
    FilmAdder::Add({other, Fixture("pair_en.srt"), {}, "Breakfast"});
    Registry registry;
    EXPECT_EQ(registry.GetKeyNames(SettingsKey), (QStringList{"film.mpg1000", "other.mpg2000"}));
    // Three files for each film: the one added without Chinese subtitles still gets its .CHI file.
    EXPECT_EQ(QDir(FilmsFolder()).entryList(QDir::Files).size(), 6);
}

} // namespace
} // namespace tavora
