/*
 * Reads files out of a ripped disc through its ISO 9660 directory. Open picks a subclass by
 * suffix; the subclasses supply ReadSector, and the base class builds the rest on it. Walk goes
 * from the volume descriptor through ReadDirectory to a folder's records, Entries and Find turn
 * these into listings or an ImageFile, and Read needs only that ImageFile to copy bytes. Damage is
 * thrown as DiscImageError, while a path that does not exist gives an empty optional. Directories
 * are not cached, so each lookup reads them again.
 */
#include "platform/DiscImage.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cdio/cdio.h>
#include <cdio/iso9660.h>
#include <cdio/logging.h>
#include <cstring>
#include <vector>

namespace tavora {
namespace {

constexpr int64_t Form1Size = ISO_BLOCKSIZE;    // 2048
constexpr int64_t Form2Size = M2F2_SECTOR_SIZE; // 2324
constexpr int64_t RawSectorSize = CDIO_CD_FRAMESIZE_RAW;
constexpr int64_t RiffHeaderSize = 44;

ImageFile FileOf(const IsoRecord& record) {
    ImageFile file;
    file.firstSector = record.extent;
    file.form2 = record.form2;
    // The directory gives Form 2 files in 2,048-byte blocks, one a sector.
    file.sectors = (record.size + Form1Size - 1) / Form1Size;
    // A Form 2 record of 4,096 bytes is 2 sectors: reading gives 2 * 2,324 = 4,648 bytes, and the
    // listed size is 44 + 2 * 2,352 = 4,748. Other files keep the directory's size for both.
    file.dataSize = file.form2 ? file.sectors * Form2Size : record.size;
    file.listedSize = file.form2 ? RiffHeaderSize + file.sectors * RawSectorSize : record.size;
    return file;
}

// libcdio writes its warnings about damaged images to standard error; the reader reports them
// itself, naming the image.
void QuietLog(cdio_log_level_t, const char*) {}

} // namespace

// The text is stored as UTF-8, which is how TApplication::notify decodes an exception that nobody
// caught.
void DiscImage::Fail(const QString& what) const {
    throw DiscImageError(QString("%1: %2").arg(path_, what).toStdString());
}

bool DiscImage::IsImageName(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == "cue" || suffix == "bin" || suffix == "nrg" || suffix == "iso";
}

QList<IsoRecord> DiscImage::ReadDirectory(const IsoRecord& folder) const {
    // A directory of more than this is no Video CD's; a damaged size must not read the disc.
    constexpr int64_t MostBlocks = 256;
    const int64_t blocks = (folder.size + Form1Size - 1) / Form1Size;
    if (blocks > MostBlocks)
        Fail("its ISO 9660 directory is damaged");
    // Whole blocks are read, so a size that is no multiple of 2,048 is rounded up before the
    // records are parsed.
    QByteArray bytes(blocks * Form1Size, '\0');
    for (int64_t block = 0; block < blocks; ++block)
        if (!ReadSector(int32_t(folder.extent + block), false, bytes.data() + block * Form1Size))
            Fail("its ISO 9660 directory lies past the image's end or cannot be read");
    const auto records = IsoDirectory::Records(bytes);
    if (!records)
        Fail("its ISO 9660 directory is damaged");
    return *records;
}

std::optional<QList<IsoRecord>> DiscImage::Walk(const QString& path) const {
    QByteArray descriptor(Form1Size, '\0');
    std::optional<IsoRecord> root;
    if (ReadSector(IsoDirectory::VolumeDescriptorSector, false, descriptor.data()))
        root = IsoDirectory::Root(descriptor);
    // An unreadable descriptor sector and one without a root record both end here, since either
    // leaves root empty.
    if (!root)
        Fail("it holds no ISO 9660 file system");
    QList<IsoRecord> folder = ReadDirectory(*root);
    // Empty parts are skipped, so "", "/" and a trailing slash all work; with no parts left the
    // root's own records are returned.
    for (const QString& part : path.split('/', Qt::SkipEmptyParts)) {
        const auto match = std::find_if(folder.begin(), folder.end(), [&](const IsoRecord& r) {
            return r.isDirectory && r.name.compare(part, Qt::CaseInsensitive) == 0;
        });
        if (match == folder.end())
            return std::nullopt;
        folder = ReadDirectory(*match);
    }
    return folder;
}

std::optional<QList<DirectoryEntry>> DiscImage::Entries(const QString& folder) const {
    const auto records = Walk(folder);
    if (!records)
        return std::nullopt;
    QList<DirectoryEntry> entries;
    for (const IsoRecord& record : *records)
        entries.append(
            {record.name, record.isDirectory ? 0 : FileOf(record).listedSize, record.isDirectory});
    return entries;
}

std::optional<ImageFile> DiscImage::Find(const QString& filePath) const {
    // For a name without a slash lastIndexOf gives -1, and left(-1) would return the whole string;
    // the clamp makes the parent empty, which Walk takes as the root.
    const QString parent = filePath.left(std::max<qsizetype>(filePath.lastIndexOf('/'), 0));
    const QString name = filePath.mid(filePath.lastIndexOf('/') + 1);
    const auto folder = Walk(parent);
    if (!folder)
        return std::nullopt;
    for (const IsoRecord& record : *folder)
        if (!record.isDirectory && record.name.compare(name, Qt::CaseInsensitive) == 0)
            return FileOf(record);
    return std::nullopt;
}

QStringList DiscImage::FilmPaths() const {
    // The root is written "" and not "/" so that the joined paths start with a single slash, as in
    // "/FILM.DAT".
    for (const QString folder : {"/MPEGAV", ""}) {
        QStringList films;
        for (const DirectoryEntry& entry : Entries(folder).value_or(QList<DirectoryEntry>()))
            if (!entry.isDirectory && entry.name.endsWith(".dat", Qt::CaseInsensitive))
                films << folder + "/" + entry.name;
        if (!films.isEmpty())
            return films;
    }
    return {};
}

int64_t DiscImage::Read(const ImageFile& file, int64_t offset, char* buffer, int64_t size) const {
    const int64_t payload = file.form2 ? Form2Size : Form1Size;
    // Cuts the request at the end of the data; an offset at or past the end leaves 0, and no
    // sector is read.
    size = std::clamp<int64_t>(file.dataSize - offset, 0, size);
    std::vector<char> sector(payload);
    int64_t done = 0;
    while (done < size) {
        // ReadSector gives whole sectors, so each goes through a buffer. In a Form 2 file offset
        // 5,000 is sector index 2, skipping 5,000 - 4,648 = 352 bytes and taking at most 1,972;
        // later rounds start at a sector's first byte.
        const int64_t at = offset + done;
        const int64_t index = at / payload;
        if (!ReadSector(int32_t(file.firstSector + index), file.form2, sector.data()))
            Fail(QString("sector %1 lies past the image's end or cannot be read")
                     .arg(file.firstSector + index));
        const int64_t skip = at % payload;
        const int64_t count = std::min(payload - skip, size - done);
        std::memcpy(buffer + done, sector.data() + skip, size_t(count));
        done += count;
    }
    return done;
}

namespace {

// .cue/.bin and .nrg images through libcdio's image drivers.
class CdImage final : public DiscImage {
public:
    CdImage(const QString& path, driver_id_t driver) : DiscImage(path) {
        cd_.reset(cdio_open(QFile::encodeName(path).constData(), driver));
        if (!cd_)
            Fail("the image or the data file it names is missing or damaged");
        // Must be set before CheckTracks, which compares against it; ReadSector also uses it as
        // the first sector number that is out of range.
        sectors_ = cdio_get_disc_last_lsn(cd_.get());
        CheckTracks();
    }

protected:
    bool ReadSector(int32_t sector, bool form2, char* out) const override {
        if (sector < 0 || sector >= sectors_)
            return false;
        if (!form2)
            return cdio_read_data_sectors(cd_.get(), out, sector, ISO_BLOCKSIZE, 1) ==
                   DRIVER_OP_SUCCESS;
        char raw[M2RAW_SECTOR_SIZE];
        if (cdio_read_mode2_sector(cd_.get(), raw, sector, true) != DRIVER_OP_SUCCESS)
            return false;
        // The 2,336 bytes read start with an 8-byte subheader; the 2,324 bytes of user data
        // follow, and the last 4 bytes are left out.
        std::memcpy(out, raw + CDIO_CD_SUBHEADER_SIZE, Form2Size);
        return true;
    }

private:
    // libcdio takes the disc's end from the data file's size, so a track that starts past it
    // means the data file is shorter than the cue sheet says.
    void CheckTracks() const {
        const track_t first = cdio_get_first_track_num(cd_.get());
        const track_t count = cdio_get_num_tracks(cd_.get());
        if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0)
            Fail("it holds no tracks");
        for (track_t track = first; track < first + count; ++track)
            if (cdio_get_track_lsn(cd_.get(), track) >= sectors_)
                Fail(QString("its data ends before track %1").arg(track));
    }

    std::unique_ptr<CdIo_t, decltype(&cdio_destroy)> cd_{nullptr, cdio_destroy};
    int32_t sectors_ = 0;
};

// Plain .iso images of 2,048-byte sectors through libiso9660.
class IsoImage final : public DiscImage {
public:
    explicit IsoImage(const QString& path) : DiscImage(path) {
        iso_ = iso9660_open(QFile::encodeName(path).constData());
        // When this throws, the destructor does not run, but there is no handle to close either.
        if (!iso_)
            Fail("not an ISO 9660 image, or damaged");
    }
    ~IsoImage() override { iso9660_close(iso_); }

protected:
    bool ReadSector(int32_t sector, bool form2, char* out) const override {
        // Form 2 is refused because sectors of 2,048 bytes cannot hold its 2,324; a short read
        // counts as a failure too.
        return !form2 && sector >= 0 &&
               iso9660_iso_seek_read(iso_, out, sector, 1) == long(ISO_BLOCKSIZE);
    }

private:
    iso9660_t* iso_ = nullptr;
};

} // namespace

std::unique_ptr<DiscImage> DiscImage::Open(const QString& imagePath) {
    // The handler is global to libcdio and has to be in place before an image is opened, as
    // opening can already log.
    cdio_log_set_handler(QuietLog);
    if (!QFileInfo(imagePath).isFile())
        throw DiscImageError(QString("%1: no such image").arg(imagePath).toStdString());
    const QString suffix = QFileInfo(imagePath).suffix().toLower();
    if (suffix == "iso")
        return std::make_unique<IsoImage>(imagePath);
    return std::make_unique<CdImage>(imagePath, suffix == "nrg" ? DRIVER_NRG : DRIVER_BINCUE);
}

std::optional<ImagePath> ImagePath::Of(const QString& path) {
    // Tries ever longer leading parts, starting at index 1 so that the leading slash yields no
    // empty one. "/srv/film.cue/MPEGAV" fails at "/srv" and matches at "/srv/film.cue", leaving
    // "/MPEGAV". A folder with a name like "x.iso" is no file, so the search goes on past it.
    for (qsizetype end = path.indexOf('/', 1);; end = path.indexOf('/', end + 1)) {
        const QString head = end < 0 ? path : path.left(end);
        if (DiscImage::IsImageName(head) && QFileInfo(head).isFile())
            return ImagePath{head, end < 0 ? QString("/") : path.mid(end)};
        if (end < 0)
            return std::nullopt;
    }
}

} // namespace tavora
