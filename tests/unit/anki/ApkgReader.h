#pragma once

// Reads an Anki package back the way Anki's importer does: the archive's files, the collection's
// rows and the media, and measures what is in the media with FFmpeg.

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace tavora::test {

struct ApkgNote {
    qint64 Id = 0;
    QString Guid;
    qint64 ModelId = 0;
    QStringList Fields; // flds split at 0x1f
    QString SortField;
    qint64 Checksum = 0;
};

struct ApkgCard {
    qint64 Id = 0;
    qint64 NoteId = 0;
    qint64 DeckId = 0;
    int Ordinal = -1;
    int Type = -1;
    int Queue = -1;
};

struct Apkg {
    QStringList Entries;             // the archive's file names
    QMap<QString, QByteArray> Files; // by the archive's name
    QJsonObject Media;               // the "media" map
    int Version = 0;                 // col.ver
    QJsonObject Models, Decks, DeckConfigs, Config;
    QStringList Tables;
    std::vector<ApkgNote> Notes;
    std::vector<ApkgCard> Cards;

    // The bytes of a media file by its own name ("" when the map lacks it).
    QByteArray MediaFile(const QString& name) const;
};

// Throws std::runtime_error saying what is wrong with the file.
Apkg ReadApkg(const QString& path);

// Seconds of sound decoded from the file's first audio stream; -1 when it has none.
double DecodedSoundSeconds(const QByteArray& file);
// Width and height of the first picture decoded from the file; {0, 0} when none decodes.
std::pair<int, int> DecodedPictureSize(const QByteArray& file);

} // namespace tavora::test
