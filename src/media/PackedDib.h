#pragma once

#include <QByteArray>
#include <QImage>

namespace tavora {

// A packed device-independent bitmap: a 40-byte BITMAPINFOHEADER followed directly by the pixel
// rows, bottom row first, 32 bits per pixel (blue, green, red, unused), no colour table.
class PackedDib {
public:
    static constexpr int HeaderSize = 40;

    // From rows of 4-byte blue, green, red, unused pixels, top row first (libmpv's "bgr0").
    // Empty when the sizes do not fit the data.
    static QByteArray FromBgr0(int width, int height, int stride, const char* data, qsizetype size);
    // The picture of a packed DIB made by FromBgr0; null when it is not one.
    static QImage ToImage(const QByteArray& dib);
};

} // namespace tavora
