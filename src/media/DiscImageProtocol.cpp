/*
 * Lets libmpv play files that lie inside disc images, through a read-only stream protocol. Address
 * puts the scheme before a path that ImagePath recognises, and such an address can be loaded only
 * on a handle that went through Register. libmpv then calls OpenFileOfImage, which takes the path
 * back out, finds the file and hands over an OpenFile as the cookie. The read, seek and size
 * callbacks work on that cookie until CloseFile deletes it.
 */
#include "media/DiscImageProtocol.h"

#include "platform/DiscImage.h"

#include <QFile>
#include <memory>
#include <mpv/stream_cb.h>
#include <stdexcept>
#include <string>

namespace tavora {
namespace {

constexpr char Scheme[] = "tavoradisc";

// One open file of an image; libmpv reads it on its own thread, so each has its own reader.
struct OpenFile {
    std::unique_ptr<DiscImage> image;
    ImageFile file;
    int64_t position = 0;
};

int64_t ReadFile(void* cookie, char* buffer, uint64_t size) {
    auto* open = static_cast<OpenFile*>(cookie);
    try {
        const int64_t read = open->image->Read(open->file, open->position, buffer, int64_t(size));
        // Advances by what was really read, so a short read goes on from the right byte.
        open->position += read;
        return read;
    } catch (const DiscImageError&) {
        // No exception may pass into libmpv's C code; -1 reports an error, while 0 would mean the
        // end of the file.
        return -1;
    }
}

int64_t SeekFile(void* cookie, int64_t offset) {
    auto* open = static_cast<OpenFile*>(cookie);
    if (offset < 0 || offset > open->file.dataSize)
        return MPV_ERROR_GENERIC;
    open->position = offset;
    return offset;
}

int64_t FileSize(void* cookie) {
    return static_cast<OpenFile*>(cookie)->file.dataSize;
}

void CloseFile(void* cookie) {
    delete static_cast<OpenFile*>(cookie);
}

int OpenFileOfImage(void*, char* uri, mpv_stream_cb_info* info) {
    const QString path = QFile::decodeName(QByteArray(uri).mid(qstrlen(Scheme) + 3));
    const std::optional<ImagePath> inImage = ImagePath::Of(path);
    if (!inImage)
        return MPV_ERROR_LOADING_FAILED;
    try {
        auto open = std::make_unique<OpenFile>();
        open->image = DiscImage::Open(inImage->image);
        // An inner path of "/" means the image itself, which plays its first film; value(0) gives
        // an empty string when there is none.
        const QString inner =
            inImage->inner == "/" ? open->image->FilmPaths().value(0) : inImage->inner;
        const std::optional<ImageFile> file = open->image->Find(inner);
        if (!file)
            return MPV_ERROR_LOADING_FAILED;
        open->file = *file;
        // Ownership passes to libmpv only here, after the last failure; earlier exits free the
        // OpenFile through the unique_ptr.
        info->cookie = open.release();
    } catch (const DiscImageError&) {
        return MPV_ERROR_LOADING_FAILED;
    }
    info->read_fn = ReadFile;
    info->seek_fn = SeekFile;
    info->size_fn = FileSize;
    info->close_fn = CloseFile;
    return 0;
}

} // namespace

void DiscImageProtocol::Register(mpv_handle* handle) {
    if (const int error = mpv_stream_cb_add_ro(handle, Scheme, nullptr, OpenFileOfImage); error < 0)
        throw std::runtime_error(std::string("libmpv refused the disc image protocol: ") +
                                 mpv_error_string(error));
}

QByteArray DiscImageProtocol::Address(const QString& absolutePath) {
    const QByteArray path = QFile::encodeName(absolutePath);
    return ImagePath::Of(absolutePath) ? Scheme + QByteArray("://") + path : path;
}

} // namespace tavora
