#include "platform/DiscImage.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cdio/bytesex.h>
#include <cdio/cdio.h>
#include <cdio/iso9660.h>
#include <cdio/logging.h>
#include <cdio/xa.h>
#include <cstring>
#include <vector>

namespace tavora {
namespace {

constexpr int64_t Form1Size = ISO_BLOCKSIZE;    // 2048
constexpr int64_t Form2Size = M2F2_SECTOR_SIZE; // 2324
constexpr int64_t RawSectorSize = CDIO_CD_FRAMESIZE_RAW;
constexpr int64_t RiffHeaderSize = 44;

// libcdio writes its warnings about damaged images to standard error; the reader reports them
// itself, naming the image.
void QuietLog(cdio_log_level_t, const char*) {}

QString ShownName(const char* raw) {
    QString name = QFile::decodeName(raw);
    if (const qsizetype version = name.lastIndexOf(';'); version >= 0)
        name.truncate(version);
    if (name.endsWith('.'))
        name.chop(1);
    return name;
}

} // namespace

void DiscImage::Fail(const QString& what) const {
    throw DiscImageError(QString("%1: %2").arg(path_, what).toStdString());
}

bool DiscImage::IsImageName(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == "cue" || suffix == "bin" || suffix == "nrg" || suffix == "iso";
}

std::optional<QList<DiscImage::RawEntry>> DiscImage::Walk(const QString& path) const {
    QByteArray rawPath = "/";
    std::optional<QList<RawEntry>> folder = ReadDirectory(rawPath);
    if (!folder)
        Fail("its ISO 9660 directory is missing or damaged");
    for (const QString& part : path.split('/', Qt::SkipEmptyParts)) {
        if (!folder)
            return std::nullopt;
        const auto match = std::find_if(folder->begin(), folder->end(), [&](const RawEntry& e) {
            return e.entry.name.compare(part, Qt::CaseInsensitive) == 0;
        });
        if (match == folder->end())
            return std::nullopt;
        rawPath += match->rawName + "/";
        folder = match->entry.isDirectory ? ReadDirectory(rawPath) : std::nullopt;
    }
    return folder;
}

std::optional<QList<DirectoryEntry>> DiscImage::Entries(const QString& folder) const {
    const auto raw = Walk(folder);
    if (!raw)
        return std::nullopt;
    QList<DirectoryEntry> entries;
    for (const RawEntry& entry : *raw)
        entries.append(entry.entry);
    return entries;
}

std::optional<ImageFile> DiscImage::Find(const QString& filePath) const {
    const QString parent = filePath.left(std::max<qsizetype>(filePath.lastIndexOf('/'), 0));
    const QString name = filePath.mid(filePath.lastIndexOf('/') + 1);
    const auto folder = Walk(parent);
    if (!folder)
        return std::nullopt;
    for (const RawEntry& entry : *folder)
        if (!entry.entry.isDirectory && entry.entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return entry.file;
    return std::nullopt;
}

std::optional<QString> DiscImage::FilmPath() const {
    for (const QString folder : {"/MPEGAV", ""}) {
        for (const DirectoryEntry& entry : Entries(folder).value_or(QList<DirectoryEntry>()))
            if (!entry.isDirectory && entry.name.endsWith(".dat", Qt::CaseInsensitive))
                return folder + "/" + entry.name;
    }
    return std::nullopt;
}

int64_t DiscImage::Read(const ImageFile& file, int64_t offset, char* buffer, int64_t size) const {
    const int64_t payload = file.form2 ? Form2Size : Form1Size;
    size = std::clamp<int64_t>(file.dataSize - offset, 0, size);
    std::vector<char> sector(payload);
    int64_t done = 0;
    while (done < size) {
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

ImageFile FileOf(const iso9660_stat_t& stat) {
    ImageFile file;
    file.firstSector = stat.lsn;
    file.form2 = stat.b_xa && (uint16_from_be(stat.xa.attributes) & XA_ATTR_MODE2FORM2);
    if (file.form2) {
        file.sectors = stat.secsize;
        file.dataSize = file.sectors * Form2Size;
        file.listedSize = RiffHeaderSize + file.sectors * RawSectorSize;
    } else {
        file.sectors = (int64_t(stat.size) + Form1Size - 1) / Form1Size;
        file.dataSize = stat.size;
        file.listedSize = stat.size;
    }
    return file;
}

// Copies libcdio's list of directory records, then frees it; nothing for a missing folder.
template <typename Free>
std::optional<QList<DiscImage::RawEntry>> Collect(CdioISO9660FileList_t* list, Free free) {
    if (!list)
        return std::nullopt;
    QList<DiscImage::RawEntry> entries;
    CdioListNode_t* node;
    _CDIO_LIST_FOREACH(node, list) {
        const auto* stat = static_cast<const iso9660_stat_t*>(_cdio_list_node_data(node));
        if (!stat) // a damaged directory can leave libcdio without a record here
            continue;
        const QString name = ShownName(stat->filename);
        if (name.isEmpty() || name == "." || name == "..")
            continue;
        const bool folder = stat->type == iso9660_stat_t::_STAT_DIR;
        ImageFile file = FileOf(*stat);
        entries.append({DirectoryEntry{name, folder ? 0 : file.listedSize, folder},
                        QByteArray(stat->filename), file});
    }
    free(list);
    return entries;
}

// .cue/.bin and .nrg images through libcdio's image drivers.
class CdImage final : public DiscImage {
public:
    CdImage(const QString& path, driver_id_t driver) : DiscImage(path) {
        cd_.reset(cdio_open(QFile::encodeName(path).constData(), driver));
        if (!cd_)
            Fail("the image or the data file it names is missing or damaged");
        sectors_ = cdio_get_disc_last_lsn(cd_.get());
        CheckTracks();
    }

protected:
    std::optional<QList<RawEntry>> ReadDirectory(const QByteArray& rawPath) const override {
        return Collect(iso9660_fs_readdir(cd_.get(), rawPath.constData()), iso9660_filelist_free);
    }
    bool ReadSector(int32_t sector, bool form2, char* out) const override {
        if (sector < 0 || sector >= sectors_)
            return false;
        if (!form2)
            return cdio_read_data_sectors(cd_.get(), out, sector, ISO_BLOCKSIZE, 1) ==
                   DRIVER_OP_SUCCESS;
        char raw[M2RAW_SECTOR_SIZE];
        if (cdio_read_mode2_sector(cd_.get(), raw, sector, true) != DRIVER_OP_SUCCESS)
            return false;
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
        if (!iso_)
            Fail("not an ISO 9660 image, or damaged");
    }
    ~IsoImage() override { iso9660_close(iso_); }

protected:
    std::optional<QList<RawEntry>> ReadDirectory(const QByteArray& rawPath) const override {
        return Collect(iso9660_ifs_readdir(iso_, rawPath.constData()), iso9660_filelist_free);
    }
    bool ReadSector(int32_t sector, bool form2, char* out) const override {
        return !form2 && sector >= 0 &&
               iso9660_iso_seek_read(iso_, out, sector, 1) == long(ISO_BLOCKSIZE);
    }

private:
    iso9660_t* iso_ = nullptr;
};

} // namespace

std::unique_ptr<DiscImage> DiscImage::Open(const QString& imagePath) {
    cdio_log_set_handler(QuietLog);
    if (!QFileInfo(imagePath).isFile())
        throw DiscImageError(QString("%1: no such image").arg(imagePath).toStdString());
    const QString suffix = QFileInfo(imagePath).suffix().toLower();
    if (suffix == "iso")
        return std::make_unique<IsoImage>(imagePath);
    return std::make_unique<CdImage>(imagePath, suffix == "nrg" ? DRIVER_NRG : DRIVER_BINCUE);
}

std::optional<ImagePath> ImagePath::Of(const QString& path) {
    for (qsizetype end = path.indexOf('/', 1);; end = path.indexOf('/', end + 1)) {
        const QString head = end < 0 ? path : path.left(end);
        if (DiscImage::IsImageName(head) && QFileInfo(head).isFile())
            return ImagePath{head, end < 0 ? QString("/") : path.mid(end)};
        if (end < 0)
            return std::nullopt;
    }
}

} // namespace tavora
