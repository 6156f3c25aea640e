/*
 * Stage writes each content to a temporary neighbour and queues it in files_. Commit walks that
 * queue twice: it first gives every existing destination a second hard link, then renames the
 * temporaries over the destinations. No destination changes before all the links exist, so a
 * failure in the first pass needs no restoring. A failed rename goes to Restore, which works from
 * the links; RemoveKept drops the links still recorded, at the end of Commit or in the destructor.
 */
#include "platform/StagedFiles.h"

#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace tavora {
namespace {

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

[[noreturn]] void Fail(const QString& what, const QString& path, int error) {
    throw StagedFilesError(QStringLiteral("%1 %2: %3")
                               .arg(what, path, QString::fromLocal8Bit(std::strerror(error)))
                               .toStdString());
}

} // namespace

struct StagedFiles::File {
    QString destination;
    std::unique_ptr<QTemporaryFile> staged;
    // The old file under a second name (a hard link) until every new one has its name.
    QString kept;
};

StagedFiles::StagedFiles() = default;

StagedFiles::~StagedFiles() {
    RemoveKept();
}

// write(2) may take only part of the buffer, so the loop advances by what was taken: of 10000
// bytes with 4096 written, 5904 remain for the next call. Empty content skips the loop and is only
// synced.
void WriteFully(int descriptor, QByteArrayView content, const QString& name) {
    const char* next = content.data();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, next, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        // A write that returns zero sets no errno, so it is reported as a full disk.
        if (written <= 0)
            Fail(QStringLiteral("Cannot write"), name, written < 0 ? errno : ENOSPC);
        next += written;
        left -= written;
    }
    // Some file systems report a full disk only when the data reaches it.
    if (::fsync(descriptor) != 0 && errno != EINVAL && errno != EROFS)
        Fail(QStringLiteral("Cannot write"), name, errno);
}

void StagedFiles::Stage(const QString& destination, QByteArrayView content,
                        QFileDevice::Permissions permissions) {
    auto staged = std::make_unique<QTemporaryFile>(destination + QStringLiteral(".XXXXXX"));
    // Cleared so that an older error is not reported as this one; when open sets none, EACCES
    // stands in.
    errno = 0;
    if (!staged->open())
        Fail(QStringLiteral("Cannot create a file beside"), destination, errno ? errno : EACCES);
    WriteFully(staged->handle(), content, destination);
    if (!staged->setPermissions(permissions))
        Fail(QStringLiteral("Cannot set the permissions of"), destination, errno);
    staged->close();
    files_.push_back({destination, std::move(staged), {}});
}

void StagedFiles::Commit() {
    for (File& file : files_) {
        // A destination that does not exist yet gets no link; its empty kept later tells Restore
        // to remove the new file.
        if (!QFileInfo::exists(file.destination))
            continue;
        file.kept =
            file.destination + QStringLiteral(".%1.old").arg(QCoreApplication::applicationPid());
        // link(2) refuses a name that exists, so a leftover from an earlier process with the same
        // id would block it.
        QFile::remove(file.kept);
        if (::link(Native(file.destination).constData(), Native(file.kept).constData()) != 0) {
            // Saved first, since the clean-up below can change errno.
            const int error = errno;
            file.kept.clear();
            RemoveKept();
            Fail(QStringLiteral("Cannot write"), file.destination, error);
        }
    }
    for (size_t i = 0; i < files_.size(); ++i) {
        File& file = files_[i];
        // rename(2) replaces an existing file in one step; QFile::rename would refuse.
        if (std::rename(Native(file.staged->fileName()).constData(),
                        Native(file.destination).constData()) != 0) {
            const int error = errno;
            // Only the entries before i were renamed: a failure at i = 2 restores 0 and 1.
            Restore(i);
            Fail(QStringLiteral("Cannot rename to"), file.destination, error);
        }
        file.staged->setAutoRemove(false);
    }
    RemoveKept();
}

void StagedFiles::RemoveKept() {
    for (File& file : files_) {
        if (!file.kept.isEmpty() && !QFile::remove(file.kept))
            qCWarning(lcPlatform) << "cannot remove" << file.kept;
        file.kept.clear();
    }
}

// Gives the files renamed before `failed` their old contents back, or removes them.
void StagedFiles::Restore(size_t failed) {
    for (size_t i = 0; i < failed; ++i) {
        File& file = files_[i];
        const bool restored = file.kept.isEmpty()
                                  ? QFile::remove(file.destination)
                                  : std::rename(Native(file.kept).constData(),
                                                Native(file.destination).constData()) == 0;
        if (restored)
            file.kept.clear();
        else
            qCWarning(lcPlatform) << "cannot restore" << file.destination;
    }
}

} // namespace tavora
