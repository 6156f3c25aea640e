#include "filmimport/SubtitleFileWriter.h"

#include "filmimport/FilmImportLog.h"
#include "study/SubTitle.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtEndian>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <unistd.h>

namespace tavora {
namespace {

// Appends a text (4-byte length, the bytes, a zero byte) to a pool; returns its offset.
int32_t AppendText(QByteArray& pool, const QByteArray& text) {
    const qint64 offset = pool.size();
    const qint64 length = text.size() + 1;
    if (offset + 4 + length > std::numeric_limits<int32_t>::max())
        throw SubtitleError("The subtitle texts exceed 2 GB");
    char lengthBytes[4];
    qToLittleEndian<int32_t>(static_cast<int32_t>(length), lengthBytes);
    pool.append(lengthBytes, 4).append(text).append('\0');
    return static_cast<int32_t>(offset);
}

void AppendRecord(QByteArray& index, double start, int32_t english, int32_t chinese) {
    char record[TSubTitle::kRecordSize];
    qToLittleEndian<double>(start, record);
    qToLittleEndian<int32_t>(english, record + 8);
    qToLittleEndian<int32_t>(chinese, record + 12);
    index.append(record, sizeof record);
}

std::unique_ptr<QTemporaryFile> WriteTemporary(const QString& finalPath, const QByteArray& data) {
    auto file = std::make_unique<QTemporaryFile>(finalPath + QStringLiteral(".XXXXXX"));
    // Readable by all, like any other file the program folder ships.
    if (!file->open() || file->write(data) != data.size() || !file->flush() ||
        !file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ReadGroup | QFileDevice::ReadOther))
        throw SubtitleError(QStringLiteral("Cannot write %1: %2")
                                .arg(finalPath, file->errorString())
                                .toStdString());
    return file;
}

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

// Puts new files in place of old ones, all or none: each old file stays reachable under a second
// name (a hard link) until every new one has its name, and goes back where a rename fails.
class Replacement {
public:
    explicit Replacement(const std::array<QString, 3>& paths) : paths_(paths) {
        for (size_t i = 0; i < paths_.size(); ++i) {
            if (!QFileInfo::exists(paths_[i]))
                continue;
            kept_[i] =
                paths_[i] + QStringLiteral(".%1.old").arg(QCoreApplication::applicationPid());
            QFile::remove(kept_[i]);
            if (::link(Native(paths_[i]).constData(), Native(kept_[i]).constData()) != 0) {
                const QString reason = QString::fromLocal8Bit(std::strerror(errno));
                kept_[i].clear();
                RemoveKept();
                throw SubtitleError(
                    QStringLiteral("Cannot write %1: %2").arg(paths_[i], reason).toStdString());
            }
        }
    }

    ~Replacement() { RemoveKept(); }

    void Put(std::array<std::unique_ptr<QTemporaryFile>, 3>& files) {
        for (size_t i = 0; i < paths_.size(); ++i) {
            files[i]->close();
            // rename(2) replaces an existing file in one step; QFile::rename would refuse.
            if (std::rename(Native(files[i]->fileName()).constData(),
                            Native(paths_[i]).constData()) != 0) {
                const QString reason = QString::fromLocal8Bit(std::strerror(errno));
                Restore(i);
                throw SubtitleError(
                    QStringLiteral("Cannot rename to %1: %2").arg(paths_[i], reason).toStdString());
            }
            files[i]->setAutoRemove(false);
        }
    }

private:
    void RemoveKept() {
        for (QString& kept : kept_) {
            if (!kept.isEmpty() && !QFile::remove(kept))
                qCWarning(lcFilmImport) << "cannot remove" << kept;
            kept.clear();
        }
    }

    // Gives the files renamed before `failed` their old contents back, or removes them.
    void Restore(size_t failed) {
        for (size_t i = 0; i < failed; ++i) {
            const bool restored =
                kept_[i].isEmpty()
                    ? QFile::remove(paths_[i])
                    : std::rename(Native(kept_[i]).constData(), Native(paths_[i]).constData()) == 0;
            if (restored)
                kept_[i].clear();
            else
                qCWarning(lcFilmImport) << "cannot restore" << paths_[i];
        }
    }

    const std::array<QString, 3>& paths_;
    std::array<QString, 3> kept_;
};

} // namespace

void SubtitleFileWriter::Write(const QString& basePath, const QList<EncodedSentence>& sentences) {
    QByteArray index, english, chinese;
    for (const EncodedSentence& sentence : sentences) {
        const int32_t englishOffset =
            sentence.english ? AppendText(english, *sentence.english) : -1;
        const int32_t chineseOffset =
            sentence.chinese ? AppendText(chinese, *sentence.chinese) : -1;
        AppendRecord(index, sentence.start, englishOffset, chineseOffset);
    }
    const std::array<QString, 3> paths = {
        TSubTitle::WithExtension(basePath, QStringLiteral(".TCD")),
        TSubTitle::WithExtension(basePath, QStringLiteral(".STL")),
        TSubTitle::WithExtension(basePath, QStringLiteral(".CHI"))};
    const std::array<QByteArray*, 3> contents = {&index, &english, &chinese};
    std::array<std::unique_ptr<QTemporaryFile>, 3> temporaries;
    for (size_t i = 0; i < paths.size(); ++i)
        temporaries[i] = WriteTemporary(paths[i], *contents[i]);
    Replacement(paths).Put(temporaries);
}

} // namespace tavora
