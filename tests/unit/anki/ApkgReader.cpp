/*
 * Reads an Anki package back into plain structures, using libzip, SQLite and Qt's JSON classes
 * rather than the code that wrote it. ReadApkg unzips everything into memory, parses the media map
 * and then queries the collection. Clips stay as bytes until a test fetches one with MediaFile and
 * passes it to one of the two measuring functions, which share Decode. A broken package throws,
 * while a clip that cannot be decoded gives -1 seconds or a size of 0 by 0.
 */
#include "ApkgReader.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryFile>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <zip.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace tavora::test {

namespace {

// Being marked as never returning, it lets callers use the checked value straight after the check.
[[noreturn]] void Fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

// The entry list keeps the archive's order and any repeated name. The map would hide a repeat, as
// the later content replaces the earlier.
QMap<QString, QByteArray> Unzip(const QString& path, QStringList& entries) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        Fail("not a zip archive: " + path);
    QMap<QString, QByteArray> files;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        // The size is the uncompressed one, so a single read has to fill the buffer exactly.
        // Anything else is treated as a damaged entry.
        QByteArray bytes(static_cast<qsizetype>(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        if (read != static_cast<zip_int64_t>(stat.size))
            Fail(QStringLiteral("cannot read %1 from the archive").arg(stat.name));
        entries << QString::fromUtf8(stat.name);
        files.insert(QString::fromUtf8(stat.name), bytes);
    }
    zip_close(archive);
    return files;
}

// Text that is not a JSON object gives an empty object here, so the error shows up later as a
// missing key.
QJsonObject ObjectOf(const unsigned char* text) {
    return QJsonDocument::fromJson(reinterpret_cast<const char*>(text)).object();
}

QString TextOf(const unsigned char* text) {
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

// The callback sees the statement standing on one row. Text pointers it gets from SQLite last only
// until the next step, so it must copy what it keeps, as TextOf and ObjectOf do.
void ForEachRow(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        Fail(QStringLiteral("%1: %2").arg(sql, sqlite3_errmsg(db)));
    while (sqlite3_step(statement) == SQLITE_ROW)
        row(statement);
    sqlite3_finalize(statement);
}

void ReadCollection(Apkg& apkg, const QByteArray& bytes) {
    // SQLite opens a database by path, so the bytes need a real file. It is flushed because SQLite
    // reads it through a handle of its own, and it is deleted when this object goes out of scope,
    // after the database is closed.
    QTemporaryFile file;
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        Fail("cannot write the collection to a temporary file");
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file.fileName()).constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK)
        Fail("collection.anki2 is not an SQLite database");
    ForEachRow(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
               [&](sqlite3_stmt* s) { apkg.Tables << TextOf(sqlite3_column_text(s, 0)); });
    // The values are assigned, not appended, so this expects a single row in col.
    ForEachRow(db, "SELECT ver, conf, models, decks, dconf FROM col", [&](sqlite3_stmt* s) {
        apkg.Version = sqlite3_column_int(s, 0);
        apkg.Config = ObjectOf(sqlite3_column_text(s, 1));
        apkg.Models = ObjectOf(sqlite3_column_text(s, 2));
        apkg.Decks = ObjectOf(sqlite3_column_text(s, 3));
        apkg.DeckConfigs = ObjectOf(sqlite3_column_text(s, 4));
    });
    ForEachRow(
        db, "SELECT id, guid, mid, flds, sfld, csum FROM notes ORDER BY id", [&](sqlite3_stmt* s) {
            // Anki joins a note's fields with the character 0x1f. Splitting keeps empty parts, so
            // six separators give seven fields even when the last ones are empty. The values must
            // stand in the order of the struct's members.
            apkg.Notes.push_back({sqlite3_column_int64(s, 0), TextOf(sqlite3_column_text(s, 1)),
                                  sqlite3_column_int64(s, 2),
                                  TextOf(sqlite3_column_text(s, 3)).split(QChar(0x1f)),
                                  TextOf(sqlite3_column_text(s, 4)), sqlite3_column_int64(s, 5)});
        });
    ForEachRow(db, "SELECT id, nid, did, ord, type, queue FROM cards ORDER BY id",
               [&](sqlite3_stmt* s) {
                   apkg.Cards.push_back({sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1),
                                         sqlite3_column_int64(s, 2), sqlite3_column_int(s, 3),
                                         sqlite3_column_int(s, 4), sqlite3_column_int(s, 5)});
               });
    sqlite3_close(db);
}

// Decodes the file's first stream of the kind, handing each frame to `take` until it says stop.
void Decode(const QByteArray& bytes, AVMediaType type, const std::function<bool(AVFrame*)>& take) {
    QTemporaryFile file;
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        Fail("cannot write a media file to a temporary file");
    AVFormatContext* format = nullptr;
    // Returning without calling `take` leaves the caller's starting values in place, which is how
    // it learns that nothing was decoded.
    if (avformat_open_input(&format, QFile::encodeName(file.fileName()).constData(), nullptr,
                            nullptr) < 0)
        return;
    avformat_find_stream_info(format, nullptr);
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(format, type, -1, -1, &codec, 0);
    if (stream >= 0) {
        AVCodecContext* decoder = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(decoder, format->streams[stream]->codecpar);
        avcodec_open2(decoder, codec, nullptr);
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        bool more = true;
        // One packet may give no frame or several, so frames are taken until the decoder has none
        // ready or `take` has had enough.
        const auto receive = [&] {
            while (more && avcodec_receive_frame(decoder, frame) == 0)
                more = take(frame);
        };
        while (more && av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == stream)
                avcodec_send_packet(decoder, packet);
            // Each read puts a new reference into the packet, so it is released even when it
            // belongs to another stream.
            av_packet_unref(packet);
            receive();
        }
        // A null packet tells the decoder that the input has ended, and it then hands out the
        // frames it held back. Without this a sound could come out too short. After a stop, `more`
        // is false and the call below does nothing.
        avcodec_send_packet(decoder, nullptr);
        receive();
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
    }
    avformat_close_input(&format);
}

} // namespace

QByteArray Apkg::MediaFile(const QString& name) const {
    // The map runs from entry name to file name, say "0" to "a.ogg", so the name is searched among
    // the values and the key found leads to the bytes. An unknown name gives empty bytes.
    for (auto it = Media.begin(); it != Media.end(); ++it)
        if (it.value().toString() == name)
            return Files.value(it.key());
    return {};
}

Apkg ReadApkg(const QString& path) {
    Apkg apkg;
    apkg.Files = Unzip(path, apkg.Entries);
    // Checked first because value() would return empty bytes for a missing entry, and the error
    // would then appear further on with a less clear cause.
    if (!apkg.Files.contains("collection.anki2") || !apkg.Files.contains("media"))
        Fail("the package lacks collection.anki2 or media");
    apkg.Media = QJsonDocument::fromJson(apkg.Files.value("media")).object();
    ReadCollection(apkg, apkg.Files.value("collection.anki2"));
    return apkg;
}

// nb_samples counts per channel, so stereo does not double the length: 96000 samples at 48000 per
// second are 2 seconds. The rate stays 0 when no frame was decoded, which gives -1 and avoids
// dividing by zero.
double DecodedSoundSeconds(const QByteArray& file) {
    qint64 samples = 0;
    int rate = 0;
    Decode(file, AVMEDIA_TYPE_AUDIO, [&](AVFrame* frame) {
        samples += frame->nb_samples;
        rate = frame->sample_rate;
        return true;
    });
    return rate > 0 ? static_cast<double>(samples) / rate : -1;
}

// FFmpeg presents a still picture as a video stream. The first frame is enough for the size, so
// the callback stops there.
std::pair<int, int> DecodedPictureSize(const QByteArray& file) {
    std::pair<int, int> size{0, 0};
    Decode(file, AVMEDIA_TYPE_VIDEO, [&](AVFrame* frame) {
        size = {frame->width, frame->height};
        return false;
    });
    return size;
}

} // namespace tavora::test
