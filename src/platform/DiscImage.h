#pragma once

#include "platform/Drives.h"
#include "platform/IsoDirectory.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tavora {

// An image that cannot be read: missing, short or damaged. The message names the image.
class DiscImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file of an image's ISO 9660 directory.
struct ImageFile {
    int32_t firstSector = 0;
    int64_t sectors = 0;
    bool form2 = false; // Mode 2 Form 2 sectors, 2,324 bytes of user data each (Video CD films)
    // Size the disc shows for the file: for Form 2 files the RIFF "CDXA" file of whole raw
    // sectors under which a Video CD's films appear, so film keys match the disc's.
    int64_t listedSize = 0;
    int64_t dataSize = 0; // bytes of user data that reading gives
};

// A ripped disc (.cue/.bin, .nrg, .iso) read with libcdio and libiso9660.
class DiscImage {
public:
    // Throws DiscImageError when the image cannot be opened.
    static std::unique_ptr<DiscImage> Open(const QString& imagePath);
    // Whether the name ends like a disc image (.cue, .bin, .nrg, .iso, without case).
    static bool IsImageName(const QString& path);

    virtual ~DiscImage() = default;
    const QString& Path() const { return path_; }

    // The entries of the folder ("/" or "/MPEGAV", names matched without case) as the disc spells
    // them, without version suffixes; nothing when there is no such folder. Throws DiscImageError
    // for a damaged directory.
    std::optional<QList<DirectoryEntry>> Entries(const QString& folder) const;
    // The file at the path inside the image, matched without case; nothing when there is none.
    std::optional<ImageFile> Find(const QString& filePath) const;
    // The paths of the disc's films in directory order: the ".dat" files of "/MPEGAV", else of
    // the root; a whole image opens as the first. Empty for a disc without films.
    QStringList FilmPaths() const;
    // Copies up to size bytes of the file's user data from offset; fewer at its end. Throws
    // DiscImageError when a sector lies past the image's end or cannot be read.
    int64_t Read(const ImageFile& file, int64_t offset, char* buffer, int64_t size) const;

protected:
    explicit DiscImage(QString path) : path_(std::move(path)) {}
    [[noreturn]] void Fail(const QString& what) const;

    // The user data of one sector (2,048 or, for Form 2, 2,324 bytes); false when unreadable.
    virtual bool ReadSector(int32_t sector, bool form2, char* out) const = 0;

private:
    // The records of the folder at the path, matched without case; nothing when there is none.
    std::optional<QList<IsoRecord>> Walk(const QString& path) const;
    QList<IsoRecord> ReadDirectory(const IsoRecord& folder) const;

    QString path_;
};

// A path inside an image: "/srv/film.cue/MPEGAV/AVSEQ01.DAT" is the image "/srv/film.cue" and
// the file "/MPEGAV/AVSEQ01.DAT" in it. An image drive's root is the image's own path.
struct ImagePath {
    QString image;
    QString inner; // starts with "/"
    // Nothing when no leading part of the path is an image file.
    static std::optional<ImagePath> Of(const QString& path);
};

} // namespace tavora
