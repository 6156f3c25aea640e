/*
 * Hands out the current picture as a packed DIB, in the two-call manner: a null buffer asks for
 * the size, a second call copies the bytes. Both calls go through TakeDib, which has libmpv take a
 * new screenshot, reads its fields with Field and lets DecodedSizeDib bring the pixels to the
 * decoded size. Because the second call works on a screenshot of its own, it compares the buffer's
 * size again before it copies.
 */
#include "media/MpvBasicVideo.h"

#include "media/MpvProperties.h"
#include "media/PackedDib.h"

#include <QImage>
#include <cstring>
#include <limits>

namespace tavora {
namespace {

// Gives null for a missing key and for a value of another format, so a caller may read the
// matching union member after a null check alone. The pointer leads into the map and ends with it.
const mpv_node* Field(const mpv_node& map, const char* key, mpv_format format) {
    for (int i = 0; i < map.u.list->num; ++i) {
        if (qstrcmp(map.u.list->keys[i], key) == 0)
            return map.u.list->values[i].format == format ? &map.u.list->values[i] : nullptr;
    }
    return nullptr;
}

// libmpv's screenshots are widened by the pixels' aspect (a PAL Video CD's 352 x 288 comes out
// 384 x 288); the current image of a graph is the decoded frame, so it goes back to that size.
QByteArray DecodedSizeDib(mpv_handle* handle, int width, int height, int stride, const char* data,
                          qsizetype size) {
    // Stays 0 when libmpv has no value for the property, which selects the unscaled path below.
    int64_t decodedWidth = 0;
    int64_t decodedHeight = 0;
    mpv_get_property(handle, mpv_property::DecodedWidth, MPV_FORMAT_INT64, &decodedWidth);
    mpv_get_property(handle, mpv_property::DecodedHeight, MPV_FORMAT_INT64, &decodedHeight);
    const bool sameSize = decodedWidth == width && decodedHeight == height;
    // The screenshot keeps its own size when the decoded size is equal, unknown or above 16384, or
    // when the data is shorter than its rows claim, since scaling would then read past the end.
    // The product is formed in qsizetype so that it cannot overflow an int.
    if (sameSize || decodedWidth <= 0 || decodedHeight <= 0 || decodedWidth > 16384 ||
        decodedHeight > 16384 || qsizetype(stride) * height > size)
        return PackedDib::FromBgr0(width, height, stride, data, size);
    // bgr0 is the byte order of a 32-bit RGB image on this little-endian machine.
    const QImage shot(reinterpret_cast<const uchar*>(data), width, height, stride,
                      QImage::Format_RGB32);
    // The source image only borrows the screenshot's bytes, while scaled makes an image with
    // memory and a stride of its own; hence bytesPerLine is passed on below.
    const QImage decoded = shot.scaled(int(decodedWidth), int(decodedHeight), Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation);
    return PackedDib::FromBgr0(decoded.width(), decoded.height(), int(decoded.bytesPerLine()),
                               reinterpret_cast<const char*>(decoded.constBits()),
                               decoded.sizeInBytes());
}

} // namespace

MpvBasicVideo::MpvBasicVideo(mpv_handle* handle) : handle_(handle) {}

QByteArray MpvBasicVideo::TakeDib() const {
    const char* args[] = {"screenshot-raw", "video", nullptr};
    mpv_node shot{};
    if (mpv_command_ret(handle_, args, &shot) < 0)
        return {};
    QByteArray dib;
    if (shot.format == MPV_FORMAT_NODE_MAP) {
        const mpv_node* w = Field(shot, "w", MPV_FORMAT_INT64);
        const mpv_node* h = Field(shot, "h", MPV_FORMAT_INT64);
        const mpv_node* stride = Field(shot, "stride", MPV_FORMAT_INT64);
        const mpv_node* format = Field(shot, "format", MPV_FORMAT_STRING);
        const mpv_node* data = Field(shot, "data", MPV_FORMAT_BYTE_ARRAY);
        // The sizes arrive as 64-bit numbers and are narrowed to int below, so larger ones are
        // refused, as is any pixel layout but bgr0.
        if (w && h && stride && format && data && qstrcmp(format->u.string, "bgr0") == 0 &&
            w->u.int64 < std::numeric_limits<int>::max() &&
            h->u.int64 < std::numeric_limits<int>::max() &&
            stride->u.int64 < std::numeric_limits<int>::max())
            dib = DecodedSizeDib(handle_, int(w->u.int64), int(h->u.int64), int(stride->u.int64),
                                 static_cast<const char*>(data->u.ba->data),
                                 qsizetype(data->u.ba->size));
    }
    // The fields point into this node, so it is freed only after the DIB is built, and also when
    // the fields were refused.
    mpv_free_node_contents(&shot);
    return dib;
}

bool MpvBasicVideo::GetCurrentImage(int32_t* bufferSize, char* buffer) {
    if (!bufferSize)
        return false;
    const QByteArray dib = TakeDib();
    // The size is reported through an int32_t, so a larger image counts as unavailable.
    if (dib.isEmpty() || dib.size() > std::numeric_limits<int32_t>::max())
        return false;
    if (!buffer) {
        *bufferSize = int32_t(dib.size());
        return true;
    }
    // A buffer that is too small leaves both it and *bufferSize untouched; on success *bufferSize
    // becomes the number of bytes copied.
    if (*bufferSize < dib.size())
        return false;
    std::memcpy(buffer, dib.constData(), size_t(dib.size()));
    *bufferSize = int32_t(dib.size());
    return true;
}

} // namespace tavora
