/*
 * Checks how drives, films and titles are found from the drive list, the files on the discs and
 * the registry. Temporary folders stand for the discs; a test fills them and then asks for a film
 * by its key, the file name with the size appended. The drive letters found are kept in the global
 * Startup, so the list must be read again whenever it changes.
 */
#include "core/Discovery.h"

#include "core/Startup.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace tavora;

namespace {

// Two CD-ROM drives made of temporary folders, listed through $TAVORA_DRIVES.
class DiscoveryTest : public ::testing::Test {
protected:
    // Both drives start empty and the settings are deleted, so a test sees just the files and
    // titles it makes.
    void SetUp() override {
        ASSERT_TRUE(first.isValid() && second.isValid());
        UseDrives(QString("d=%1:cdrom;e=%2:cdrom").arg(first.path(), second.path()));
        Registry().DeleteKey("Software\\Tavora");
    }
    // The folders go away with the fixture, so later tests in this process must not find them in
    // the list.
    void TearDown() override { qunsetenv("TAVORA_DRIVES"); }

    static void UseDrives(const QString& driveList) {
        // Startup keeps the result of the last search, so a new list has no effect until both
        // calls below have run.
        qputenv("TAVORA_DRIVES", driveList.toUtf8());
        FindCdromDrives();
        Startup.DiscDrive = ChooseDiscDrive();
    }

    // Writes a file of the size under the folder and returns its path.
    static QString MakeFile(const QString& folder, const QString& name, int size) {
        // Creates missing parent folders as well, and does nothing when the folder is already
        // there.
        QDir().mkpath(folder);
        QFile file(folder + "/" + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        return file.fileName();
    }

    QTemporaryDir first;
    QTemporaryDir second;
};

TEST_F(DiscoveryTest, FilmKeyIsNameAndSize) {
    const QString path = MakeFile(first.path() + "/MPEGAV", "AVSEQ01.DAT", 2048);
    EXPECT_EQ(FilmKeyOf(path), "AVSEQ01.DAT2048");
    EXPECT_THROW(FilmKeyOf(first.path() + "/missing.dat"), std::runtime_error);
}

TEST_F(DiscoveryTest, CdromDrivesAndDiscDriveFollowDriveOrder) {
    EXPECT_EQ(Startup.CdromDrives, "de");
    EXPECT_EQ(Startup.DiscDrive, 'd');
    UseDrives(QString("d=%1:fixed").arg(first.path()));
    EXPECT_TRUE(Startup.CdromDrives.isEmpty());
    // With no CD-ROM drive in the list the letter falls back to c, although only d is listed.
    EXPECT_EQ(Startup.DiscDrive, 'c');
}

TEST_F(DiscoveryTest, LocateFilmSearchesFilmFoldersBeforeRoots) {
    MakeFile(first.path(), "AVSEQ01.DAT", 10);
    const QString inFolder = MakeFile(second.path() + "/MPEGAV", "AVSEQ01.DAT", 10);
    // The root copy is on the first drive and the folder copy on the second: the film folder wins
    // over drive order.
    EXPECT_EQ(LocateFilm("AVSEQ01.DAT10"), inFolder);
}

TEST_F(DiscoveryTest, LocateFilmFallsBackToTheRootAndIgnoresCase) {
    const QString inRoot = MakeFile(second.path(), "avseq02.dat", 7);
    EXPECT_EQ(LocateFilm("AVSEQ02.DAT7"), inRoot);
}

TEST_F(DiscoveryTest, LocateFilmRefusesAnotherSizeAndOtherTypes) {
    // One byte more than the key asks for, so the name alone is not enough for a match.
    MakeFile(first.path() + "/MPEGAV", "AVSEQ01.DAT", 11);
    MakeFile(first.path() + "/MPEGAV", "AVSEQ01.MPG10", 0);
    EXPECT_FALSE(LocateFilm("AVSEQ01.DAT10").has_value());
    UseDrives({});
    EXPECT_FALSE(LocateFilm("AVSEQ01.DAT11").has_value());
}

TEST_F(DiscoveryTest, StartupFolderPrefersFilmFolderThenRootThenProgramDir) {
    // The two folders exist but are empty, so neither counts as a disc.
    EXPECT_EQ(StartupFolder(), ProgramDir()) << "an empty drive holds no disc";
    MakeFile(first.path(), "readme.txt", 1);
    EXPECT_EQ(QDir(StartupFolder()), QDir(first.path()));
    QDir().mkpath(first.path() + "/Mpegav");
    EXPECT_EQ(QDir(StartupFolder()), QDir(first.path() + "/Mpegav"));
}

TEST_F(DiscoveryTest, StartupFilmPathCutsThreeCharactersAfterTheFirstDot) {
    const struct {
        const char* key;
        // The name ends three characters after the first dot: in A.B.C123 the dot is at index 1,
        // which leaves A.B.C. Without a dot the index counts as -1, so the first three characters,
        // NOD, remain.
        const char* name;
    } cases[] = {{"AVSEQ01.DAT2048", "AVSEQ01.DAT"}, {"A.B.C123", "A.B.C"}, {"NODOT123", "NOD"}};
    for (const auto& c : cases)
        EXPECT_EQ(StartupFilmPath(c.key), first.path() + "/Mpegav/" + c.name) << c.key;
}

TEST_F(DiscoveryTest, StartupFilmPathTakesTheDiscSpelling) {
    const QString film = MakeFile(first.path() + "/MPEGAV", "AVSEQ01.DAT", 3);
    // The result has the spelling found on the disc for both folder and file, which matters where
    // file names are case-sensitive.
    EXPECT_EQ(StartupFilmPath("avseq01.dat3"), film);
}

TEST_F(DiscoveryTest, FilmKeysWithFoldersNameNoFileAndNoKey) {
    MakeFile(first.path() + "/MPEGAV", "AVSEQ01.DAT", 3);
    Registry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Tavora", true));
    // Titles are looked up below this key by film key. An empty film key would lead back to the
    // key itself, and this title would pass for a film's.
    registry.WriteString("Title", "settings, not a film");
    EXPECT_TRUE(StartupFilmPath("../MPEGAV/AVSEQ01.DAT3").isEmpty());
    EXPECT_TRUE(RegisteredTitle("..\\").isEmpty());
    EXPECT_TRUE(RegisteredTitle("").isEmpty());
}

TEST_F(DiscoveryTest, RegisteredTitleToleratesMissingAndWrongTypes) {
    Registry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Tavora\\A.DAT1", true));
    registry.WriteString("Title", "Film A");
    ASSERT_TRUE(registry.OpenKey("Software\\Tavora\\B.DAT1", true));
    registry.WriteInteger("Title", 5);
    // C has a key without a title, B a title of the wrong type and D no key at all; each gives an
    // empty title.
    ASSERT_TRUE(registry.OpenKey("Software\\Tavora\\C.DAT1", true));
    EXPECT_EQ(RegisteredTitle("A.DAT1"), "Film A");
    EXPECT_EQ(RegisteredTitle("B.DAT1"), "");
    EXPECT_EQ(RegisteredTitle("C.DAT1"), "");
    EXPECT_EQ(RegisteredTitle("D.DAT1"), "");
}

} // namespace
