/*
 * Tests the search for film files on CD-ROM drives, with temporary folders in the drives' place.
 * The environment variable TAVORA_DRIVES maps drive letters to these folders, and Put fills them
 * before a search runs. FindDiscFilm takes the letters in the order to search and looks in the
 * MPEGAV folders of the listed drives before their roots. The smaller functions search by patterns
 * such as d:\Mpegav\*.dat, matched without regard to case, and DiscFolder picks a folder instead
 * of a film.
 */
#include "vcdplayer/DiscSearch.h"

#include "platform/Drives.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace lindel;

namespace {

struct DiscFile {
    const char* path; // drive letter, then the path on that drive: "d/MPEGAV/AVSEQ01.DAT"
    int size;
};

// Two CD-ROM drives d and e on temporary folders.
class DiscSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(discs_.isValid());
        for (const char* drive : {"d", "e"})
            ASSERT_TRUE(QDir(discs_.path()).mkdir(drive));
        // Drive f is named here, but its folder is not created, so it acts as a drive without a
        // disc until Put writes a file on it.
        qputenv("TAVORA_DRIVES",
                QString("d=%1/d:cdrom;e=%1/e:cdrom;f=%1/f:cdrom").arg(discs_.path()).toUtf8());
    }
    void TearDown() override { qunsetenv("TAVORA_DRIVES"); }

    void Put(const std::vector<DiscFile>& files) {
        for (const DiscFile& file : files) {
            const QString path = Native(file.path);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            // The content does not matter, only the length, which the search for the biggest film
            // compares.
            out.write(QByteArray(file.size, 'x'));
        }
    }
    // The folders are named after the drive letters, so a table path such as "d/A.DAT" is also the
    // path below the temporary folder.
    QString Native(const QString& path) const { return discs_.path() + "/" + path; }

    QTemporaryDir discs_;
};

struct FilmCase {
    const char* name;
    std::vector<DiscFile> files;
    const char* drives;
    // Decides between several films: 0 takes the first listed, 1 the biggest, and 2 leaves the
    // choice to the user with the result Ask.
    int mode;
    DiscFilm::Result result;
    // For Ask this is the folder that holds the films, not a film.
    const char* path; // under the drives' folder; "" when nothing is found
};

// The place is settled before the mode is applied. In "biggest of empty files only", d has films
// in its MPEGAV folder, so the search stays there and finds nothing, although e holds a film of 9
// bytes. A folder without a DAT file does not settle it, and the search goes on to the root.
const FilmCase FilmCases[] = {
    {"no drive", {{"d/MPEGAV/AVSEQ01.DAT", 10}}, "", 0, DiscFilm::Result::NotFound, ""},
    {"empty disc", {}, "de", 2, DiscFilm::Result::NotFound, ""},
    {"unknown drive", {{"d/MPEGAV/AVSEQ01.DAT", 10}}, "x", 0, DiscFilm::Result::NotFound, ""},
    {"film folder of a later drive before the first drive's root",
     {{"d/ROOT.DAT", 10}, {"e/MPEGAV/AVSEQ01.DAT", 10}},
     "de",
     0,
     DiscFilm::Result::Chosen,
     "e/MPEGAV/AVSEQ01.DAT"},
    {"film folder before the root of the same drive",
     {{"d/ROOT.DAT", 10}, {"d/MPEGAV/AVSEQ01.DAT", 10}},
     "d",
     2,
     DiscFilm::Result::Chosen,
     "d/MPEGAV/AVSEQ01.DAT"},
    {"names in lower case",
     {{"d/mpegav/avseq01.dat", 10}},
     "d",
     2,
     DiscFilm::Result::Chosen,
     "d/mpegav/avseq01.dat"},
    {"names in mixed case",
     {{"d/MpegAV/Avseq01.Dat", 10}},
     "d",
     0,
     DiscFilm::Result::Chosen,
     "d/MpegAV/Avseq01.Dat"},
    {"other files in the film folder do not count",
     {{"d/MPEGAV/INFO.TXT", 10}, {"d/ROOT.DAT", 10}},
     "d",
     2,
     DiscFilm::Result::Chosen,
     "d/ROOT.DAT"},
    {"the first drive in the list with films",
     {{"d/MPEGAV/D.DAT", 10}, {"e/MPEGAV/E.DAT", 10}},
     "ed",
     0,
     DiscFilm::Result::Chosen,
     "e/MPEGAV/E.DAT"},
    {"biggest of several",
     {{"d/MPEGAV/AVSEQ01.DAT", 100}, {"d/MPEGAV/AVSEQ02.DAT", 300}, {"d/MPEGAV/AVSEQ03.DAT", 200}},
     "d",
     1,
     DiscFilm::Result::Chosen,
     "d/MPEGAV/AVSEQ02.DAT"},
    {"biggest never an empty file",
     {{"d/MPEGAV/AVSEQ01.DAT", 0}, {"d/MPEGAV/AVSEQ02.DAT", 5}},
     "d",
     1,
     DiscFilm::Result::Chosen,
     "d/MPEGAV/AVSEQ02.DAT"},
    {"biggest of empty files only finds nothing",
     {{"d/MPEGAV/AVSEQ01.DAT", 0}, {"d/MPEGAV/AVSEQ02.DAT", 0}, {"e/MPEGAV/AVSEQ01.DAT", 9}},
     "de",
     1,
     DiscFilm::Result::NotFound,
     ""},
    {"asking for one of several in the film folder",
     {{"d/MPEGAV/AVSEQ01.DAT", 10}, {"d/MPEGAV/AVSEQ02.DAT", 10}},
     "d",
     2,
     DiscFilm::Result::Ask,
     "d/MPEGAV"},
    {"asking for one of several in the root",
     {{"d/A.DAT", 10}, {"d/B.DAT", 10}},
     "d",
     2,
     DiscFilm::Result::Ask,
     "d"},
    {"asking with one film opens it",
     {{"d/MPEGAV/AVSEQ01.DAT", 10}},
     "d",
     2,
     DiscFilm::Result::Chosen,
     "d/MPEGAV/AVSEQ01.DAT"},
};

class FindDiscFilmTest : public DiscSearchTest, public ::testing::WithParamInterface<FilmCase> {};

TEST_P(FindDiscFilmTest, FindsTheFilm) {
    const FilmCase& c = GetParam();
    Put(c.files);
    const DiscFilm film = FindDiscFilm(c.drives, c.mode);
    EXPECT_EQ(film.result, c.result);
    // An empty table path must not go through Native, which would turn it into the path of the
    // drives' folder.
    EXPECT_EQ(film.path, *c.path ? Native(c.path) : QString());
}

INSTANTIATE_TEST_SUITE_P(Cases, FindDiscFilmTest, ::testing::ValuesIn(FilmCases),
                         [](const auto& test) {
                             // gtest allows only letters, digits and underscores in names, so "no
                             // drive" becomes "no_drive". Two cases must not become equal by this.
                             std::string name;
                             for (const char* p = test.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Of several films, the first and the first of equally large ones are the first the file system
// lists, whatever their names.
TEST_F(DiscSearchTest, FirstMeansFirstListed) {
    // The listing order depends on the file system, so the test reads it first instead of
    // expecting a certain name.
    Put({{"d/MPEGAV/AVSEQ03.DAT", 50},
         {"d/MPEGAV/AVSEQ01.DAT", 50},
         {"d/MPEGAV/AVSEQ02.DAT", 50},
         {"d/MPEGAV/SMALL.DAT", 10}});
    QString firstListed;
    for (const auto& entry : tavora::Drives::FindEntries(Native("d/MPEGAV"), "*.dat")) {
        // SMALL.DAT may be listed first but is not among the biggest, so it is passed over.
        if (entry.size == 50) {
            firstListed = entry.name;
            break;
        }
    }
    ASSERT_FALSE(firstListed.isEmpty());
    EXPECT_EQ(FindBiggestMatch("d:\\Mpegav\\*.dat"), firstListed);

    const Matches matches = CountMatches("d:\\Mpegav\\*.dat");
    EXPECT_EQ(matches.count, Matches::Count::Several);
    const DiscFilm first = FindDiscFilm("d", 0);
    // Compared with the first match of any size, which may be SMALL.DAT and so differ from
    // firstListed.
    EXPECT_EQ(first.path, Native("d/MPEGAV/") + matches.firstName);
    EXPECT_EQ(MatchExists("d:\\Mpegav\\*.dat"), matches.firstName);
}

TEST_F(DiscSearchTest, CountsMatches) {
    EXPECT_EQ(CountMatches("d:\\Mpegav\\*.dat").count, Matches::Count::None);
    EXPECT_TRUE(CountMatches("d:\\Mpegav\\*.dat").firstName.isEmpty());
    // An empty disc gives no match even for *.*, so the folder's own "." and ".." entries do not
    // count.
    EXPECT_FALSE(MatchExists("d:\\*.*"));
    Put({{"d/MPEGAV/AVSEQ01.DAT", 1}});
    const Matches one = CountMatches("d:\\Mpegav\\*.dat");
    EXPECT_EQ(one.count, Matches::Count::One);
    EXPECT_EQ(one.firstName, "AVSEQ01.DAT");
    // A folder is an entry too: the disc holds something.
    EXPECT_EQ(MatchExists("d:\\*.*"), "MPEGAV");
    // The root holds only the folder MPEGAV, and a folder is never the biggest file.
    EXPECT_FALSE(FindBiggestMatch("d:\\*.*"));
    EXPECT_FALSE(MatchExists("z:\\*.*"));
}

TEST_F(DiscSearchTest, DiscFolderPrefersAFilmFolderThenAnyDisc) {
    EXPECT_EQ(DiscFolder("de"), QString());
    EXPECT_EQ(DiscFolder(""), QString());
    // The steps build on each other. First e is the only disc with anything on it. Then d, earlier
    // in the list, has an MPEGAV folder without a film, so its root is returned and not that
    // folder. Last, f has a real film folder, which wins although f is searched last, and comes
    // back in the spelling used on the disc.
    Put({{"e/README.TXT", 1}});
    EXPECT_EQ(DiscFolder("de"), Native("e"));
    Put({{"d/MPEGAV/NOTES.TXT", 1}});
    EXPECT_EQ(DiscFolder("de"), Native("d"));
    Put({{"f/mpegav/avseq01.dat", 1}});
    EXPECT_EQ(DiscFolder("def"), Native("f/mpegav"));
}

} // namespace
