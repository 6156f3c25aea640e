/*
 * Converts between 32-bit pixel rows stored top row first and a bitmap held in one byte array with
 * its rows stored bottom row first. FromBgr0 checks the sizes, writes the header field by field
 * and copies the rows in reverse; ToImage accepts just the header values it depends on and
 * reverses the rows again. Both use the little-endian helpers for the header, so its bytes do not
 * depend on the machine.
 */
#include "media/PackedDib.h"

#include <QtEndian>
#include <cstring>

namespace tavora {
namespace {

constexpr int kBitsPerPixel = 32;

void PutLe32(char* at, quint32 value) {
    qToLittleEndian(value, at);
}
void PutLe16(char* at, quint16 value) {
    qToLittleEndian(value, at);
}
qint32 Le32(const char* at) {
    return qFromLittleEndian<qint32>(at);
}
quint16 Le16(const char* at) {
    return qFromLittleEndian<quint16>(at);
}

} // namespace

QByteArray PackedDib::FromBgr0(int width, int height, int stride, const char* data,
                               qsizetype size) {
    const qsizetype rowBytes = qsizetype(width) * 4;
    // The last row needs only its pixels, not the whole stride: width 2, height 3 and stride 16
    // need 16 * 2 + 8 = 40 bytes.
    if (width <= 0 || height <= 0 || stride < rowBytes || !data ||
        size < qsizetype(stride) * (height - 1) + rowBytes)
        return {};

    QByteArray dib(HeaderSize + rowBytes * height, '\0');
    char* header = dib.data();
    PutLe32(header + 0, HeaderSize);
    PutLe32(header + 4, quint32(width));
    PutLe32(header + 8, quint32(height)); // positive: rows bottom-up
    PutLe16(header + 12, 1);              // planes
    PutLe16(header + 14, kBitsPerPixel);
    PutLe32(header + 16, 0); // BI_RGB
    PutLe32(header + 20, quint32(rowBytes * height));
    // Resolution, colours used and important colours stay 0.

    char* pixels = header + HeaderSize;
    for (int y = 0; y < height; ++y) {
        // With height 3, source row 0 lands in row 2.
        char* row = pixels + rowBytes * (height - 1 - y);
        std::memcpy(row, data + qsizetype(stride) * y, size_t(rowBytes));
        for (qsizetype x = 3; x < rowBytes; x += 4)
            row[x] = 0;
    }
    return dib;
}

QImage PackedDib::ToImage(const QByteArray& dib) {
    if (dib.size() < HeaderSize)
        return {};
    const char* header = dib.constData();
    const qint32 width = Le32(header + 4);
    const qint32 height = Le32(header + 8);
    // The size must match exactly, so the loop below cannot read past the end.
    if (Le32(header) != HeaderSize || width <= 0 || height <= 0 ||
        Le16(header + 14) != kBitsPerPixel || Le32(header + 16) != 0 ||
        dib.size() != HeaderSize + qsizetype(width) * 4 * height)
        return {};

    QImage image(width, height, QImage::Format_RGB32);
    const char* pixels = header + HeaderSize;
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const uchar*>(pixels + qsizetype(width) * 4 * (height - 1 - y));
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        // qRgb sets the alpha byte to 255, so the unused fourth byte is not read.
        for (int x = 0; x < width; ++x)
            out[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    }
    return image;
}

} // namespace tavora
