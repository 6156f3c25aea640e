#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tavora {

// Windows bitmap files: the 14-byte file header in front of a packed device-independent bitmap
// (information header, colour table, pixels), and pictures written as 24-bit files.
class BitmapFile {
public:
    static constexpr int FileHeaderSize = 14;

    // "BM", the file's size, two zero words and the offset of the pixels after the colour table
    // that the information header announces. Empty when the DIB is too short to hold a header or
    // its colour table.
    static QByteArray FileHeader(const QByteArray& packedDib);
    // Whether a bitmap file is long enough for the pixels its headers announce: a cut file
    // would show rows it does not hold.
    static bool HoldsAllPixels(const QByteArray& file);
    // The picture of a packed DIB at 24 bits per pixel; null when it cannot be read or does
    // not hold all its pixels.
    static QImage FromPackedDib(const QByteArray& packedDib);
    // Writes the picture as a 24-bit bitmap file. False, with the system's reason, when the file
    // could not be written.
    static bool Write(const QImage& image, const QString& fileName, QString* reason);
};

} // namespace tavora
