/*
 * Builds the whole package in memory with libzip, then hands the bytes over to be written.
 * AnkiPackageBytes adds the collection, the distinct clips and last the map of their names. Add
 * only registers an entry; the data is read and compressed when Finish closes the archive into its
 * buffer and copies the result out. Finish is therefore called once, after the last Add. Failures
 * of libzip leave as AnkiPackageError.
 */
#include "anki/AnkiPackage.h"

#include "anki/AnkiCollection.h"
#include "dictionary/WordListFile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <list>
#include <zip.h>

namespace tavora {

namespace {

[[noreturn]] void Fail(const QString& reason) {
    throw AnkiPackageError(QStringLiteral("無法做成 Anki 卡片檔：%1").arg(reason).toStdString());
}

// A zip archive made in memory.
class ZipInMemory {
public:
    ZipInMemory() {
        zip_error_t error;
        zip_error_init(&error);
        // No data and size 0 give an empty buffer that grows as the archive is written.
        buffer_ = zip_source_buffer_create(nullptr, 0, 0, &error);
        if (buffer_)
            archive_ = zip_open_from_source(buffer_, ZIP_TRUNCATE, &error);
        if (!archive_) {
            // The destructor does not run when a constructor throws, so error and buffer are
            // released by hand, after the reason has been copied out of the error.
            const QString reason = QString::fromUtf8(zip_error_strerror(&error));
            zip_error_fini(&error);
            zip_source_free(buffer_);
            Fail(reason);
        }
        // The buffer outlives the archive's closing, which writes into it.
        zip_source_keep(buffer_);
    }
    ~ZipInMemory() {
        // Still set only when Finish did not close the archive; discarding drops the entries
        // without writing them.
        if (archive_)
            zip_discard(archive_);
        zip_source_free(buffer_);
    }
    // A copy would release the same archive and buffer twice.
    ZipInMemory(const ZipInMemory&) = delete;
    ZipInMemory& operator=(const ZipInMemory&) = delete;

    // Media are compressed already; they are stored as they are.
    void Add(const QString& name, const QByteArray& bytes, bool compress) {
        // libzip takes no copy and reads the bytes at zip_close, so they must stay alive here
        // until then; the final 0 tells it not to free them.
        const QByteArray& kept = contents_.emplace_back(bytes);
        zip_source_t* source = zip_source_buffer(archive_, kept.constData(),
                                                 static_cast<zip_uint64_t>(kept.size()), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive_, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8)
                   : -1;
        if (index < 0) {
            // The archive owns the source once it is added, so it is freed here only when adding
            // failed.
            zip_source_free(source);
            Fail(QString::fromUtf8(zip_strerror(archive_)));
        }
        zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index),
                                 compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }

    QByteArray Finish() {
        if (zip_close(archive_) < 0)
            Fail(QString::fromUtf8(zip_strerror(archive_)));
        // A successful close has freed the archive, and the destructor must not discard it again.
        archive_ = nullptr;
        zip_stat_t stat;
        // The size is known only now that closing has written the archive.
        if (zip_source_stat(buffer_, &stat) < 0 || zip_source_open(buffer_) < 0)
            Fail(QString::fromUtf8(zip_error_strerror(zip_source_error(buffer_))));
        QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
        const zip_int64_t read =
            zip_source_read(buffer_, bytes.data(), static_cast<zip_uint64_t>(bytes.size()));
        zip_source_close(buffer_);
        // Catches a short read as well as the -1 of a failed one.
        if (read != bytes.size())
            Fail(QStringLiteral("zip"));
        return bytes;
    }

private:
    zip_source_t* buffer_ = nullptr;
    zip_t* archive_ = nullptr;
    std::list<QByteArray> contents_; // what the archive reads when it closes
};

} // namespace

QByteArray AnkiPackageBytes(const QString& deckName, const std::vector<AnkiNote>& notes) {
    ZipInMemory zip;
    zip.Add(QStringLiteral("collection.anki2"), AnkiCollectionFile(deckName, notes), true);
    QJsonObject media;
    QStringList added;
    const auto addMedia = [&](const QString& name, const QByteArray& bytes) {
        if (name.isEmpty() || added.contains(name))
            return;
        // The count of clips so far is the next number, so skipped duplicates leave no gaps: two
        // words of one sentence with sound and picture give just "0" and "1".
        const QString number = QString::number(added.size());
        zip.Add(number, bytes, false);
        media.insert(number, name);
        added << name;
    };
    for (const AnkiNote& note : notes) {
        addMedia(note.SoundFile, note.Sound);
        addMedia(note.PictureFile, note.Picture);
    }
    // Comes after the loop because the map is complete only then; without clips it is an empty
    // object.
    zip.Add(QStringLiteral("media"), QJsonDocument(media).toJson(QJsonDocument::Compact), true);
    return zip.Finish();
}

void WriteAnkiPackage(const QString& path, const QString& deckName,
                      const std::vector<AnkiNote>& notes) {
    // The bytes are complete before the file is touched, so a failure in building them leaves it
    // alone.
    if (const std::optional<QString> message =
            WriteWordListFile(path, AnkiPackageBytes(deckName, notes)))
        throw AnkiPackageError(message->toStdString());
}

} // namespace tavora
