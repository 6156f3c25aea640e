#include "update/PackageInstaller.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using tavora::update::InstallError;
using tavora::update::InstallPackage;
using tavora::update::JoinPath;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class PackageInstallerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(PackageInstallerTest, CopiesTheImageAfterTheHeader) {
    const QByteArray header(20, 'H');
    const QByteArray image = QByteArray("\x7f"
                                        "ELF",
                                        4) +
                             QByteArray(100000, '\x01') + "end";
    WriteAll(Path("Lindel.fak"), header + image);

    InstallPackage(Path("Lindel.fak"), Path("Lindel"));

    EXPECT_EQ(ReadAll(Path("Lindel")), image);
}

TEST_F(PackageInstallerTest, PackageNoLongerThanItsHeaderGivesAnEmptyExecutable) {
    for (const int size : {0, 7, 20}) {
        WriteAll(Path("short.fak"), QByteArray(size, 'x'));
        InstallPackage(Path("short.fak"), Path("short"));
        EXPECT_TRUE(QFile::exists(Path("short"))) << size;
        EXPECT_EQ(QFileInfo(Path("short")).size(), 0) << size;
    }
}

TEST_F(PackageInstallerTest, NewExecutableIsRunnableAndReplacedOneKeepsItsBits) {
    WriteAll(Path("p.fak"), QByteArray(20, 'H') + "image");
    InstallPackage(Path("p.fak"), Path("fresh"));
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(Path("fresh")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);

    WriteAll(Path("kept"), "old");
    ASSERT_EQ(chmod(QFile::encodeName(Path("kept")).constData(), 0750), 0);
    InstallPackage(Path("p.fak"), Path("kept"));
    ASSERT_EQ(stat(QFile::encodeName(Path("kept")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0750u);
    EXPECT_EQ(ReadAll(Path("kept")), "image");
}

TEST_F(PackageInstallerTest, MissingPackageFailsAndLeavesTheOldExecutable) {
    WriteAll(Path("Lindel"), "old executable");
    try {
        InstallPackage(Path("Lindel.fak"), Path("Lindel"));
        FAIL() << "expected an error";
    } catch (const InstallError& error) {
        EXPECT_NE(std::string(error.what()).find("Lindel.fak"), std::string::npos);
    }
    EXPECT_EQ(ReadAll(Path("Lindel")), "old executable");
}

// Runs the install in a child process without root's rights (root writes anywhere), so that a
// folder the user may not write is really unwritable. Gives the child's exit status.
int InstallAsUnprivilegedUser(const QString& package, const QString& executable) {
    const pid_t child = fork();
    if (child == 0) {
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
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PackageInstallerTest, UnwritableFolderFailsAndLeavesTheOldExecutable) {
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    QDir(dir.path()).mkdir("locked");
    WriteAll(Path("locked/Lindel"), "old executable");
    WriteAll(Path("Lindel.fak"), QByteArray(20, 'H') + "new");
    ASSERT_EQ(chmod(QFile::encodeName(Path("locked")).constData(), 0555), 0);

    EXPECT_EQ(InstallAsUnprivilegedUser(Path("Lindel.fak"), Path("locked/Lindel")), 3);

    EXPECT_EQ(ReadAll(Path("locked/Lindel")), "old executable");
    EXPECT_EQ(QDir(Path("locked")).entryList(QDir::Files), QStringList{"Lindel"});
}

TEST(JoinPathTest, SameResultWithOrWithoutTrailingSeparator) {
    EXPECT_EQ(JoinPath("/opt/players", "Lindel"), "/opt/players/Lindel");
    EXPECT_EQ(JoinPath("/opt/players/", "Lindel"), "/opt/players/Lindel");
}

} // namespace
