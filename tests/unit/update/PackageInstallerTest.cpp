/*
 * Tests the installation of program packages, each a 20-byte header followed by an ELF executable.
 * InstallPackages takes pairs of package and target, and either replaces all the targets or throws
 * an InstallError and leaves them as they were. The test program's own file serves as the valid
 * image, and the bad packages are made by cutting or changing it. Besides the targets' bytes, the
 * tests compare folder listings, so that a temporary file left behind by a failed install is
 * noticed.
 */
#include "update/PackageInstaller.h"

#include "update/ElfImage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using tavora::update::ElfImageDefect;
using tavora::update::InstallError;
using tavora::update::InstallPackages;
using tavora::update::JoinPath;

namespace {

// A file that cannot be opened reads as empty. The comparisons below expect content, so a missing
// target fails them too.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. The file is closed when the helper returns, so the bytes are
// written out before an install reads them.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A complete executable for this computer: the test's own.
QByteArray RunnableImage() {
    return ReadAll(QStringLiteral("/proc/self/exe"));
}

void InstallPackage(const QString& package, const QString& executable) {
    InstallPackages({{package, executable}});
}

// Runs the install, expecting it to fail; gives the error's text.
std::string FailureOf(const QList<tavora::update::PackageTarget>& targets) {
    // Only InstallError is caught; another exception leaves the helper and fails the test through
    // gtest. If nothing is thrown, the empty text returned makes the callers' searches for a name
    // fail as well.
    try {
        InstallPackages(targets);
    } catch (const tavora::update::InstallError& error) {
        return error.what();
    }
    ADD_FAILURE() << "expected an error";
    return {};
}

class PackageInstallerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(PackageInstallerTest, CopiesTheImageAfterTheHeader) {
    // The header's content plays no part in the copy: twenty 'H' bytes are accepted.
    const QByteArray header(20, 'H');
    const QByteArray image = RunnableImage();
    WriteAll(Path("Lindel.fak"), header + image);

    InstallPackage(Path("Lindel.fak"), Path("Lindel"));

    EXPECT_EQ(ReadAll(Path("Lindel")), image);
}

// A package that does not hold a whole program for this computer replaces nothing, and the
// message names the package and what is wrong with it.
TEST_F(PackageInstallerTest, IncompleteOrForeignImageIsRefusedAndTheOldExecutableKept) {
    const QByteArray image = RunnableImage();
    QByteArray foreignMachine = image;
    // Exclusive-or with a nonzero value changes the byte whatever it was, so the image is foreign
    // on whichever machine the test runs.
    foreignMachine[18] = static_cast<char>(foreignMachine[18] ^ 0x7f); // e_machine
    QByteArray otherClass = image;
    otherClass[4] = static_cast<char>(otherClass[4] == 2 ? 1 : 2); // EI_CLASS
    // The reasons fall into three groups. Without a whole ELF header after the first 20 bytes
    // there is "no program"; 40 bytes of image are still less than such a header. With a whole
    // header but missing data the image is "cut short", even by a single byte. A complete image
    // with the wrong machine or class belongs to "another kind of computer".
    const struct {
        const char* name;
        QByteArray package;
        const char* reason;
    } cases[] = {
        {"empty", {}, "holds no program"},
        {"shorter than its header", QByteArray(7, 'x'), "holds no program"},
        {"only a header", QByteArray(20, 'H'), "holds no program"},
        {"ten bytes", QByteArray(10, 'x'), "holds no program"},
        {"not ELF", QByteArray(20, 'H') + QByteArray(5000, 'x'), "holds no program"},
        {"ELF header cut", QByteArray(20, 'H') + image.left(40), "holds no program"},
        {"first 400000 bytes", QByteArray(20, 'H') + image.left(400000), "cut short"},
        {"last byte missing", QByteArray(20, 'H') + image.chopped(1), "cut short"},
        {"other machine", QByteArray(20, 'H') + foreignMachine, "another kind of computer"},
        {"other class", QByteArray(20, 'H') + otherClass, "another kind of computer"},
    };
    // In a smaller image left(400000) would return all of it, and the package meant to be cut
    // short would be complete.
    ASSERT_GT(image.size(), 400000);
    for (const auto& c : cases) {
        // Both files are written afresh, so no case depends on what the one before it left.
        WriteAll(Path("Lindel"), "old executable");
        WriteAll(Path("Lindel.fak"), c.package);
        const std::string message = FailureOf({{Path("Lindel.fak"), Path("Lindel")}});
        EXPECT_NE(message.find("Lindel.fak"), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
        EXPECT_EQ(ReadAll(Path("Lindel")), "old executable") << c.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Lindel", "Lindel.fak"}))
            << c.name;
    }
}

// The other tests build on this image, so it has to count as complete itself.
TEST(ElfImageTest, TheRunningProgramIsComplete) {
    EXPECT_EQ(ElfImageDefect(RunnableImage()), std::nullopt);
}

TEST_F(PackageInstallerTest, NewExecutableIsRunnableAndReplacedOneKeepsItsBits) {
    const QByteArray image = RunnableImage();
    WriteAll(Path("p.fak"), QByteArray(20, 'H') + image);
    InstallPackage(Path("p.fak"), Path("fresh"));
    // The word struct is needed because stat is also the name of the function called below.
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(Path("fresh")).constData(), &info), 0);
    // The mask drops the file type, which st_mode holds as well.
    EXPECT_EQ(info.st_mode & 0777, 0755u);

    WriteAll(Path("kept"), "old");
    // 0750 differs from the 0755 of a new file, so a replacement that used the default bits would
    // be noticed.
    ASSERT_EQ(chmod(QFile::encodeName(Path("kept")).constData(), 0750), 0);
    InstallPackage(Path("p.fak"), Path("kept"));
    ASSERT_EQ(stat(QFile::encodeName(Path("kept")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0750u);
    EXPECT_EQ(ReadAll(Path("kept")), image);
}

// Two packages are installed both or neither: a bad second package leaves the first
// executable as it was, and so does a second executable that cannot be replaced.
TEST_F(PackageInstallerTest, TwoPackagesReplaceBothOrNeither) {
    const QByteArray image = RunnableImage();
    WriteAll(Path("Lindel.fak"), QByteArray(20, 'H') + image);
    WriteAll(Path("Lindel"), "old Lindel");

    // The first package is good and only the second is cut. Finding the first target unchanged
    // shows that a fault in a later package also counts for the earlier ones.
    WriteAll(Path("Tavora.fak"), QByteArray(20, 'H') + image.left(400000));
    const std::string message =
        FailureOf({{Path("Lindel.fak"), Path("Lindel")}, {Path("Tavora.fak"), Path("Tavora")}});
    EXPECT_NE(message.find("Tavora.fak"), std::string::npos) << message;
    EXPECT_EQ(ReadAll(Path("Lindel")), "old Lindel");
    EXPECT_FALSE(QFile::exists(Path("Tavora")));

    // A folder in the second executable's place: its replacement fails after the first one.
    WriteAll(Path("Tavora.fak"), QByteArray(20, 'H') + image);
    ASSERT_TRUE(QDir(dir.path()).mkpath("Tavora/inside"));
    const std::string renameMessage =
        FailureOf({{Path("Lindel.fak"), Path("Lindel")}, {Path("Tavora.fak"), Path("Tavora")}});
    EXPECT_NE(renameMessage.find("Tavora"), std::string::npos) << renameMessage;
    // The first target had already been replaced when the second failed, so its old content must
    // have been put back.
    EXPECT_EQ(ReadAll(Path("Lindel")), "old Lindel");
    // Only files are listed, so the folder Tavora does not appear, while a leftover backup or
    // temporary file would.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({"Lindel", "Lindel.fak", "Tavora.fak"}));

    QDir(Path("Tavora")).removeRecursively();
    InstallPackages({{Path("Lindel.fak"), Path("Lindel")}, {Path("Tavora.fak"), Path("Tavora")}});
    EXPECT_EQ(ReadAll(Path("Lindel")), image);
    EXPECT_EQ(ReadAll(Path("Tavora")), image);
}

TEST_F(PackageInstallerTest, MissingPackageFailsAndLeavesTheOldExecutable) {
    WriteAll(Path("Lindel"), "old executable");
    try {
        InstallPackage(Path("Lindel.fak"), Path("Lindel"));
        // FAIL returns from the test; with gtest's default settings it throws nothing that the
        // handler below could catch.
        FAIL() << "expected an error";
    } catch (const InstallError& error) {
        EXPECT_NE(std::string(error.what()).find("Lindel.fak"), std::string::npos);
    }
    EXPECT_EQ(ReadAll(Path("Lindel")), "old executable");
}

// Runs the install in a child process without root's rights (root writes anywhere), so that a
// folder the user may not write is really unwritable. Gives the child's exit status.
int InstallAsUnprivilegedUser(const QString& package, const QString& executable) {
    // The child ends with _exit on these paths, so it does not run the parent's exit handlers or
    // delete the fixture's folder. Status 0 means installed, 2 that the rights could not be given
    // up, and 3 an InstallError.
    const pid_t child = fork();
    if (child == 0) {
        // The group has to change first, because after setuid the process no longer has the right
        // to change it.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        try {
            InstallPackage(package, executable);
            _exit(0);
        } catch (const InstallError&) {
            _exit(3);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit status and gives -1, which matches none of the
    // statuses above.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PackageInstallerTest, UnwritableFolderFailsAndLeavesTheOldExecutable) {
    // QTemporaryDir makes its folder for the owner alone. The child may run as another user and
    // has to get through it to the package.
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    QDir(dir.path()).mkdir("locked");
    WriteAll(Path("locked/Lindel"), "old executable");
    WriteAll(Path("Lindel.fak"), QByteArray(20, 'H') + RunnableImage());
    // Comes after the old executable is written, since from here on files can be read but not
    // created in the folder.
    ASSERT_EQ(chmod(QFile::encodeName(Path("locked")).constData(), 0555), 0);

    // Exactly 3 is expected, so a child that failed to give up root's rights does not pass for a
    // refused install.
    EXPECT_EQ(InstallAsUnprivilegedUser(Path("Lindel.fak"), Path("locked/Lindel")), 3);

    EXPECT_EQ(ReadAll(Path("locked/Lindel")), "old executable");
    EXPECT_EQ(QDir(Path("locked")).entryList(QDir::Files), QStringList{"Lindel"});
}

TEST(JoinPathTest, SameResultWithOrWithoutTrailingSeparator) {
    EXPECT_EQ(JoinPath("/opt/players", "Lindel"), "/opt/players/Lindel");
    EXPECT_EQ(JoinPath("/opt/players/", "Lindel"), "/opt/players/Lindel");
}

} // namespace
