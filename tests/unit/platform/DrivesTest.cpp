/*
 * Checks how drive letters map to native folders and how files are found beneath them. The fixture
 * builds a small disc in a temporary folder and makes it drive d through TAVORA_DRIVES; List,
 * NativePath and FindEntries are then compared with what was put there. The tests of Parse and
 * PathParts work on strings alone. Since the variable belongs to the whole process, it is put back
 * after each fixture test.
 */
#include "platform/Drives.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavora {
namespace {

// Prints the type as its number, where removable is 0, fixed is 1 and cdrom is 2. Renumbering
// DriveType therefore breaks the expected strings.
std::string Describe(const QList<Drive>& drives) {
    std::string text;
    for (const Drive& drive : drives)
        text += std::string(1, drive.letter) + "=" + drive.root.toStdString() + ":" +
                std::to_string(int(drive.type)) + ";";
    return text;
}

TEST(DrivesParse, ReadsEntriesAndSkipsTheUnreadable) {
    struct Case {
        const char* driveList;
        std::string expected;
    };
    // Letters come out in lower case and in order, so E before c gives c, then e. A trailing slash
    // is dropped unless the root is / itself. The last colon starts the type, which keeps /srv/a:b
    // whole, and the first entry for a letter wins.
    const Case cases[] = {
        {"d=/srv/disc1:cdrom;e=/srv/disc2:cdrom", "d=/srv/disc1:2;e=/srv/disc2:2;"},
        {"E=/media/usb/:removable; c=/:fixed", "c=/:1;e=/media/usb:0;"},
        {"d=/srv/a:b:cdrom", "d=/srv/a:b:2;"},
        {"d=/x:cdrom;d=/y:fixed", "d=/x:2;"},
        {"1=/x:cdrom;dd=/x:cdrom;d=relative:cdrom;d=/x:floppy;d=/x;nonsense;;", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driveList);
        EXPECT_EQ(Describe(Drives::Parse(QString::fromUtf8(c.driveList))), c.expected);
    }
}

class DrivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An unset variable and an empty one both read as empty bytes, so whether it was set is
        // kept separately for TearDown.
        saved_ = qgetenv("TAVORA_DRIVES");
        wasSet_ = qEnvironmentVariableIsSet("TAVORA_DRIVES");
        ASSERT_TRUE(QDir(disc_.path()).mkpath(QStringLiteral("MPEGAV")));
        ASSERT_TRUE(QDir(disc_.path()).mkpath(QStringLiteral("Vcd")));
        // The stored names differ in case, so a result that echoes the requested spelling instead
        // of the one on disk fails the tests.
        MakeFile(QStringLiteral("MPEGAV/AVSEQ01.DAT"), 10);
        MakeFile(QStringLiteral("MPEGAV/avseq02.dat"), 3);
        MakeFile(QStringLiteral("MPEGAV/MUSIC01.DAT"), 1);
        MakeFile(QStringLiteral("MPEGAV/readme"), 7);
        qputenv("TAVORA_DRIVES", "d=" + QFile::encodeName(disc_.path()) + ":cdrom;e=/srv:fixed");
    }
    void TearDown() override {
        if (wasSet_)
            qputenv("TAVORA_DRIVES", saved_);
        else
            qunsetenv("TAVORA_DRIVES");
    }
    // The folder must already exist, because QFile creates no parents. A failed ASSERT leaves only
    // this helper, and SetUp carries on.
    void MakeFile(const QString& path, int size) {
        QFile file(disc_.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    }
    // The path is appended as it is and must bring its own leading slash.
    QString Disc(const QString& path) const { return disc_.path() + path; }

    QTemporaryDir disc_;
    QByteArray saved_;
    bool wasSet_ = false;
};

TEST(DrivesPathParts, SplitsAtEitherSeparatorAndLeavesOutEmptyNames) {
    EXPECT_EQ(Drives::PathParts(QStringLiteral("subtitle\\demo/AVSEQ01")),
              QStringList({"subtitle", "demo", "AVSEQ01"}));
    // A .. stays an ordinary name here, and spaces inside a name are kept.
    EXPECT_EQ(Drives::PathParts(QStringLiteral("/films//a b\\..\\x.TCD\\")),
              QStringList({"films", "a b", "..", "x.TCD"}));
    EXPECT_EQ(Drives::PathParts(QStringLiteral("one")), QStringList({"one"}));
    EXPECT_TRUE(Drives::PathParts(QStringLiteral("\\/")).isEmpty());
    EXPECT_TRUE(Drives::PathParts(QString()).isEmpty());
}

TEST_F(DrivesTest, EnvironmentReplacesTheDriveList) {
    const QList<Drive> drives = Drives::List();
    EXPECT_EQ(Describe(drives), "d=" + disc_.path().toStdString() + ":2;e=/srv:1;");
    ASSERT_EQ(Drives::CdRomDrives().size(), 1);
    EXPECT_EQ(Drives::CdRomDrives().front().letter, 'd');
    // The lookup ignores case and gives a null pointer for an unknown letter, hence the ASSERT
    // before the pointer is used.
    ASSERT_NE(Drives::Find(drives, 'E'), nullptr);
    EXPECT_EQ(Drives::Find(drives, 'E')->root, QStringLiteral("/srv"));
    EXPECT_EQ(Drives::Find(drives, 'c'), nullptr);
}

TEST_F(DrivesTest, WithoutEnvironmentDriveCIsTheRoot) {
    qunsetenv("TAVORA_DRIVES");
    const QList<Drive> drives = Drives::List();
    ASSERT_FALSE(drives.isEmpty());
    EXPECT_EQ(Describe({drives.front()}), "c=/:1;");
    // What follows drive c depends on the machine, so only the type is checked.
    for (const Drive& drive : drives.mid(1))
        EXPECT_EQ(drive.type, DriveType::CdRom);
}

TEST_F(DrivesTest, FindEntriesMatchesWildcardsWithoutCase) {
    struct Case {
        const char* pattern;
        QSet<QString> expected;
    };
    // Unlike a plain glob, *.* also matches readme, which has no dot. Each ? stands for one
    // character, so ?.dat finds nothing among these longer names.
    const Case cases[] = {
        {"*.dat", {"AVSEQ01.DAT", "avseq02.dat", "MUSIC01.DAT"}},
        {"AvSeq??.*", {"AVSEQ01.DAT", "avseq02.dat"}},
        {"*.*", {"AVSEQ01.DAT", "avseq02.dat", "MUSIC01.DAT", "readme"}},
        {"*", {"AVSEQ01.DAT", "avseq02.dat", "MUSIC01.DAT", "readme"}},
        {"README", {"readme"}},
        {"?.dat", {}},
        {"*01*", {"AVSEQ01.DAT", "MUSIC01.DAT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        // A set, because the order of the entries is not part of this check.
        QSet<QString> names;
        for (const DirectoryEntry& entry :
             Drives::FindEntries(Disc(QStringLiteral("/MPEGAV")), QString::fromUtf8(c.pattern)))
            names.insert(entry.name);
        EXPECT_EQ(names, c.expected);
    }
}

TEST_F(DrivesTest, FindEntriesGivesSizesAndFolders) {
    const QList<DirectoryEntry> files =
        Drives::FindEntries(Disc(QStringLiteral("/MPEGAV")), QStringLiteral("avseq01.dat"));
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].size, 10);
    EXPECT_FALSE(files[0].isDirectory);

    const QList<DirectoryEntry> folders = Drives::FindEntries(disc_.path(), QStringLiteral("*.*"));
    // Just MPEGAV and Vcd: the entries . and .. must not be listed.
    ASSERT_EQ(folders.size(), 2);
    for (const DirectoryEntry& entry : folders)
        EXPECT_TRUE(entry.isDirectory) << entry.name.toStdString();
    EXPECT_TRUE(Drives::FindEntries(Disc(QStringLiteral("/none")), QStringLiteral("*")).isEmpty());
}

TEST_F(DrivesTest, PathsResolveEachComponentWithoutCase) {
    struct Case {
        const char* windowsPath;
        QString expected;
    };
    // Parts found on disk take their stored spelling; from the first missing one on, the request's
    // spelling stays, as in /MPEGAV/missing/x.dat. The .. cancels vcd before the result is formed.
    // An unknown drive or a path without a drive letter gives no path.
    const Case cases[] = {
        {"d:\\Mpegav\\avseq01.dat", Disc(QStringLiteral("/MPEGAV/AVSEQ01.DAT"))},
        {"D:\\MPEGAV\\AVSEQ02.DAT", Disc(QStringLiteral("/MPEGAV/avseq02.dat"))},
        {"d:\\mpegav\\", Disc(QStringLiteral("/MPEGAV"))},
        {"d:\\", disc_.path()},
        {"d:\\Mpegav\\missing\\x.dat", Disc(QStringLiteral("/MPEGAV/missing/x.dat"))},
        {"d:\\vcd\\..\\Mpegav\\.\\readme", Disc(QStringLiteral("/MPEGAV/readme"))},
        {"q:\\Mpegav\\avseq01.dat", QString()},
        {"Mpegav\\avseq01.dat", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowsPath);
        EXPECT_EQ(Drives::NativePath(QString::fromUtf8(c.windowsPath)), c.expected);
    }
    // The base already ends in a slash, and the result must not contain a double one.
    EXPECT_EQ(Drives::ResolveRelative(disc_.path() + '/', QStringLiteral("mpegav/Music01.dat")),
              Disc(QStringLiteral("/MPEGAV/MUSIC01.DAT")));
}

} // namespace
} // namespace tavora
