/*
 * Turns a packed DIB into a picture by way of a bitmap file in memory, and writes pictures to
 * disk. FromPackedDib puts the bytes from FileHeader in front of the DIB, has HoldsAllPixels
 * compare the length with the headers, and only then lets Qt decode the whole. Failures come back
 * as an empty array, a null image or false, never as an exception thrown here.
 */
#include "core/BitmapFile.h"

#include <QImageWriter>
#include <QSaveFile>
#include <QtEndian>
#include <cstdint>
#include <cstdlib>

namespace tavora {
namespace {

constexpr int InfoHeaderMinimum = 40;
constexpr int CoreHeaderSize = 12; // the oldest header: 16-bit width and height
constexpr uint32_t Uncompressed = 0;
constexpr uint32_t BitFields = 3;
constexpr uint32_t AlphaBitFields = 6;

// The offset need not be aligned, but nothing checks it against the array: callers test the length
// first.
uint32_t Read32(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<uint32_t>(bytes.constData() + offset);
}

uint16_t Read16(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<uint16_t>(bytes.constData() + offset);
}

// Bytes of the colour table that follows the information header.
qint64 ColourTableSize(uint16_t bitCount, uint32_t compression, uint32_t coloursUsed) {
    // A colour takes 4 bytes: 2 colours make 8, 16 make 64 and 256 make 1024. At 8 bits a count
    // other than zero replaces the 256, so 16 colours take 64 bytes.
    switch (bitCount) {
    case 1:
        return 8;
    case 4:
        return 64;
    case 8:
        return coloursUsed == 0 ? 1024 : 4 * qint64(coloursUsed);
    case 16:
    case 32:
        return compression == BitFields ? 12 : 0;
    default:
        return 0;
    }
}

} // namespace

QByteArray BitmapFile::FileHeader(const QByteArray& packedDib) {
    // The fields read below end at byte 36, so 40 bytes cover them all.
    if (packedDib.size() < InfoHeaderMinimum)
        return {};
    const uint32_t infoSize = Read32(packedDib, 0);
    if (infoSize < InfoHeaderMinimum || infoSize > uint32_t(packedDib.size()))
        return {};
    const qint64 table =
        ColourTableSize(Read16(packedDib, 14), Read32(packedDib, 16), Read32(packedDib, 32));
    // Added up in 64 bits, since a large colour count would wrap a 32-bit sum. A 40-byte header
    // with 8 bits per pixel and a count of 0 gives 14 + 40 + 1024 = 1078.
    const qint64 pixels = FileHeaderSize + qint64(infoSize) + table;
    // Equality passes, so a DIB without a single pixel byte still gets a header; HoldsAllPixels
    // looks at the pixels.
    if (pixels > FileHeaderSize + packedDib.size())
        return {};
    QByteArray header(FileHeaderSize, '\0');
    header[0] = 'B';
    header[1] = 'M';
    qToLittleEndian(uint32_t(FileHeaderSize + packedDib.size()), header.data() + 2);
    qToLittleEndian(uint32_t(pixels), header.data() + 10);
    return header;
}

bool BitmapFile::HoldsAllPixels(const QByteArray& file) {
    constexpr int sizeAt = FileHeaderSize;
    // 26 bytes are just enough for the last field of the oldest header, which ends there.
    if (file.size() < FileHeaderSize + CoreHeaderSize || !file.startsWith("BM"))
        return false;
    const qint64 offset = Read32(file, 10);
    const uint32_t infoSize = Read32(file, sizeAt);
    qint64 width = 0;
    qint64 height = 0;
    qint64 bitCount = 0;
    uint32_t compression = Uncompressed;
    qint64 imageSize = 0;
    if (infoSize == CoreHeaderSize) {
        width = Read16(file, sizeAt + 4);
        height = Read16(file, sizeAt + 6);
        bitCount = Read16(file, sizeAt + 10);
    } else if (infoSize >= InfoHeaderMinimum && file.size() >= FileHeaderSize + infoSize) {
        width = qint32(Read32(file, sizeAt + 4));
        // The height is signed: a negative one means rows stored from the top down. Read as
        // unsigned, -100 would become 4294967196 rows.
        height = qint32(Read32(file, sizeAt + 8));
        bitCount = Read16(file, sizeAt + 14);
        compression = Read32(file, sizeAt + 16);
        imageSize = Read32(file, sizeAt + 20);
    } else {
        return false;
    }
    // Rows are padded to 4 bytes and stored one after another; compressed pixels take the size
    // the header gives them.
    const bool rows =
        compression == Uncompressed || compression == BitFields || compression == AlphaBitFields;
    // A row of 5 pixels at 24 bits has 120 bits, rounded up to 4 words or 16 bytes; 10 such rows
    // take 160.
    const qint64 pixels =
        rows ? (std::abs(width) * bitCount + 31) / 32 * 4 * std::abs(height) : imageSize;
    // Extra bytes after the pixels are accepted.
    return file.size() >= offset + pixels;
}

QImage BitmapFile::FromPackedDib(const QByteArray& packedDib) {
    const QByteArray header = FileHeader(packedDib);
    if (header.isEmpty() || !HoldsAllPixels(header + packedDib))
        return {};
    // Naming the format keeps Qt from guessing it from the content.
    const QImage image = QImage::fromData(header + packedDib, "BMP");
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_RGB888);
}

// reason must point to a string: it is written on each failure and left alone on success.
bool BitmapFile::Write(const QImage& image, const QString& fileName, QString* reason) {
    // The writer keeps 8 bits per colour and drops alpha: a 24-bit file from any RGB picture.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        *reason = file.errorString();
        return false;
    }
    QImageWriter writer(&file, "BMP");
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888))) {
        *reason = writer.errorString();
        // QSaveFile writes to a temporary file, so giving up here leaves an existing file of that
        // name unchanged.
        file.cancelWriting();
        return false;
    }
    // Only the commit puts the new file in place, and it can still fail after all the writing went
    // well.
    if (!file.commit()) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

} // namespace tavora
