/*
 * Checks that StagedFiles replaces a group of files together or not at all, and that errors carry
 * the system's own reason. Stage writes the new content while the target keeps its old content,
 * Commit puts the new files in place, and destroying the object without a Commit discards them.
 * Failures are provoked with a full device, a file size limit and a target that cannot be
 * replaced.
 */
#include "platform/StagedFiles.h"

#include "FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using tavora::StagedFiles;
using tavora::StagedFilesError;
using tavora::WriteFully;

namespace {

// A missing file and an empty one both read as empty, so where absence matters the tests check it
// separately.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns nothing because ASSERT_TRUE can only be used in a void function.
void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

constexpr auto kReadable = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A full disk is told as the system tells it, naming the file.
TEST(StagedFilesTest, FullDiskSaysNoSpaceLeft) {
    // This device opens normally and fails each write with "no space left", so no real disk has to
    // be filled.
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    try {
        WriteFully(full, QByteArray(100, 'x'), QStringLiteral("/films/film.TCD"));
        ADD_FAILURE() << "expected an error";
    } catch (const StagedFilesError& error) {
        EXPECT_STREQ(error.what(), "Cannot write /films/film.TCD: No space left on device");
    }
    ::close(full);
}

// A disk that fills up part way through takes some bytes of a write and refuses the rest; the
// reason is still the system's. A file size limit behaves the same way on any machine.
TEST(StagedFilesTest, AWriteCutShortSaysWhy) {
    QTemporaryDir dir;
    std::string message;
    try {
        // The limit of 1000 bytes lets part of the 5000 through. It ends with the try block,
        // before the checks below run.
        const tavora::test::FileSizeLimit limit(1000);
        StagedFiles files;
        files.Stage(dir.filePath("film.STL"), QByteArray(5000, 'x'), kReadable);
    } catch (const StagedFilesError& error) {
        message = error.what();
    }
    EXPECT_EQ(message,
              "Cannot write " + dir.filePath("film.STL").toStdString() + ": File too large");
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(StagedFilesTest, NothingIsReplacedUntilCommitAndUncommittedFilesGo) {
    QTemporaryDir dir;
    WriteFile(dir.filePath("a"), "old a");
    {
        StagedFiles files;
        files.Stage(dir.filePath("a"), "new a", kReadable);
        files.Stage(dir.filePath("b"), "new b", kReadable);
        EXPECT_EQ(ReadAll(dir.filePath("a")), "old a");
    }
    // The block ended without a Commit, so b never appears and no staged copy stays beside a.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a"});

    StagedFiles files;
    files.Stage(dir.filePath("a"), "new a", kReadable);
    files.Stage(dir.filePath("b"), "new b", kReadable);
    files.Commit();
    EXPECT_EQ(ReadAll(dir.filePath("a")), "new a");
    EXPECT_EQ(ReadAll(dir.filePath("b")), "new b");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"a", "b"}));
}

TEST(StagedFilesTest, AFailedReplacementPutsTheEarlierOnesBack) {
    QTemporaryDir dir;
    WriteFile(dir.filePath("a"), "old a");
    // A folder with something in it cannot be replaced by a file. It is staged last, so a and b
    // come before the failure.
    ASSERT_TRUE(QDir(dir.path()).mkpath("c/inside"));

    StagedFiles files;
    files.Stage(dir.filePath("a"), "new a", kReadable);
    files.Stage(dir.filePath("b"), "new b", kReadable);
    files.Stage(dir.filePath("c"), "new c", kReadable);
    EXPECT_THROW(files.Commit(), StagedFilesError);
    EXPECT_EQ(ReadAll(dir.filePath("a")), "old a");
    // There was no b before, so undoing its replacement means removing it.
    EXPECT_FALSE(QFile::exists(dir.filePath("b")));
}

} // namespace
