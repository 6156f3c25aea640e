// Where registry values may lead the subtitle reader, and the records of the films a learner adds.
#include "study/UserFilms.h"

#include "core/Discovery.h"
#include "platform/Registry.h"
#include "study/SubtitleLocation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavora {
namespace {

// Gives each test its own data folder, reached through XDG_DATA_HOME, and its own program folder
// with a Sub folder in it. Both are deleted together with the fixture.
class UserFilmsTest : public ::testing::Test {
protected:
    // After a fatal failure in SetUp gtest does not run the test body, so no test works on folders
    // that could not be made.
    void SetUp() override {
        ASSERT_TRUE(data.isValid() && program.isValid());
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        ASSERT_TRUE(QDir().mkpath(films()));
        ASSERT_TRUE(QDir(program.path()).mkpath("Sub"));
        Registry().DeleteKey(SettingsKey);
    }
    // The variable belongs to the whole process. Left set, it would lead later tests to a folder
    // that has been deleted by then.
    void TearDown() override { qunsetenv("XDG_DATA_HOME"); }

    // Ends with a slash, so file names are appended directly.
    QString films() const { return data.path() + "/tavora/films/"; }

    // Creates an empty file or empties an existing one. It returns void because the ASSERT macros
    // need that; a failure ends this helper, not the calling test.
    static void Touch(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    }

    QTemporaryDir data;
    QTemporaryDir program;
};

TEST_F(UserFilmsTest, FilmsFolderFollowsXdgDataHome) {
    EXPECT_EQ(UserFilmsFolder(), films());
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(UserFilmsFolder(), QDir::homePath() + "/.local/share/tavora/films/");
}

TEST_F(UserFilmsTest, SubtitlePathsStayInTheirFolders) {
    const QString prog = program.path() + "/";
    struct Case {
        QString stored;
        // An empty optional means that the stored value is refused.
        std::optional<QString> expected;
    };
    // No subtitle file exists during this test, so paths are judged by form and folder alone. The
    // Sub folder does exist, and "sub\film1" comes back with its real spelling. A value with ".."
    // is refused even where it would end inside the program folder, as "sub\..\film1" would.
    // "films-other" shows that sharing the start of the folder's name is not enough.
    const Case cases[] = {
        // A disc film's relative path, any separator, matched without case.
        {"sub\\film1", program.path() + "/Sub/film1"},
        {"Sub/film1.TCD", program.path() + "/Sub/film1.TCD"},
        {"film1", program.path() + "/film1"},
        // An added film's absolute path in the films folder.
        {films() + "film.mpg123.TCD", films() + "film.mpg123.TCD"},
        {films() + "./film.mpg123.TCD", films() + "film.mpg123.TCD"},
        // Anything else.
        {"", std::nullopt},
        {"..\\..\\etc\\passwd", std::nullopt},
        {"sub/../../secret", std::nullopt},
        {"sub\\..\\film1", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {program.path() + "/Sub/film1", std::nullopt},
        {films() + "../registry", std::nullopt},
        {films() + "sub/../../x.TCD", std::nullopt},
        {data.path() + "/tavora/films-other/x.TCD", std::nullopt},
        {films(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(SubtitleBasePath(c.stored, prog), c.expected);
    }
}

TEST_F(UserFilmsTest, RegisteredFilmKeepsTitleSubtitlesAndFile) {
    const QString base = UserFilms::SubtitleBaseFor("film.mpg123");
    EXPECT_EQ(base, films() + "film.mpg123.TCD");
    UserFilms::Register("film.mpg123", "Steps", "/media/films/film.mpg", base);
    Registry registry;
    ASSERT_TRUE(registry.OpenKey(FilmRegistryKey("film.mpg123"), false));
    EXPECT_EQ(registry.ReadString("Title"), "Steps");
    EXPECT_EQ(registry.ReadString("SubTitle"), base);
    EXPECT_EQ(UserFilms::FilmFile("film.mpg123"), QString("/media/films/film.mpg"));
    // The value Register stored has to pass the path check as well, or the subtitles of an added
    // film could not be reached.
    EXPECT_EQ(SubtitleBasePath(registry.ReadString("SubTitle"), program.path()), base);
    // A film without a record gives no value, not an empty path.
    EXPECT_EQ(UserFilms::FilmFile("unknown.dat1"), std::nullopt);
}

TEST_F(UserFilmsTest, RemovingAnAddedFilmDeletesItsKeyAndSubtitleFiles) {
    const QString base = UserFilms::SubtitleBaseFor("film.mpg123");
    // The registered base names only the TCD file. The other two share the film's name and differ
    // in the extension, and they have to go as well.
    for (const char* extension : {"TCD", "STL", "CHI"})
        Touch(films() + "film.mpg123." + extension);
    Touch(films() + "other.mpg9.TCD");
    UserFilms::Register("film.mpg123", "Steps", "/media/films/film.mpg", base);
    {
        // The inner block destroys this Registry object before Remove works on the same film. The
        // key lies below the film's own, so the removal meets a key that is not a leaf.
        Registry registry;
        ASSERT_TRUE(registry.OpenKey(FilmRegistryKey("film.mpg123") + "\\Favorites", true));
        registry.WriteString("1", "x");
    }

    EXPECT_TRUE(UserFilms::Remove("film.mpg123"));
    EXPECT_FALSE(Registry().KeyExists(FilmRegistryKey("film.mpg123")));
    EXPECT_EQ(QDir(films()).entryList(QDir::Files), QStringList{"other.mpg9.TCD"});
    EXPECT_FALSE(UserFilms::Remove("film.mpg123"));
}

TEST_F(UserFilmsTest, RemovalLeavesDiscFilmsAndFilesOutsideTheFilmsFolder) {
    // A disc film: written by the installation, without a film file.
    {
        Registry registry;
        ASSERT_TRUE(registry.OpenKey(FilmRegistryKey("AVSEQ01.DAT2048"), true));
        registry.WriteString("Title", "Disc");
        registry.WriteString("SubTitle", "sub\\film1");
    }
    Touch(program.path() + "/Sub/film1.TCD");
    // With no film file on record, Remove gives false and has to leave both the key and the
    // subtitle file alone.
    EXPECT_FALSE(UserFilms::Remove("AVSEQ01.DAT2048"));
    EXPECT_TRUE(Registry().KeyExists(FilmRegistryKey("AVSEQ01.DAT2048")));
    EXPECT_TRUE(QFile::exists(program.path() + "/Sub/film1.TCD"));

    // An added film whose value was changed to point elsewhere: its key goes, that file stays.
    const QString outside = program.path() + "/Sub/film1.TCD";
    UserFilms::Register("film.mpg123", "Steps", "/media/films/film.mpg", outside);
    // The result tells that the record was removed; it is true although the subtitle file is kept.
    EXPECT_TRUE(UserFilms::Remove("film.mpg123"));
    EXPECT_FALSE(Registry().KeyExists(FilmRegistryKey("film.mpg123")));
    EXPECT_TRUE(QFile::exists(outside));
}

} // namespace
} // namespace tavora
