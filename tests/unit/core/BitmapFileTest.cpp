/*
 * Checks the conversions between packed DIBs, pictures and bitmap files, and the test for a file
 * that holds its whole pixel data. Two helpers build the input byte by byte: one makes a DIB
 * without a file header, the other a complete file with a chosen header, table and pixel size. The
 * tests then vary one size or field at a time, so an expected offset or refusal can be worked out
 * from the numbers in the row.
 */
#include "core/BitmapFile.h"

#include "media/PackedDib.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace tavora;

namespace {

// A packed DIB with a 40-byte information header and room for its table and a few pixels.
QByteArray Dib(uint16_t bits, uint32_t compression, uint32_t coloursUsed, int extra = 1100) {
    // Zero-filled, so the fields not set below read as 0. The default 1100 bytes hold the largest
    // table used, 256 colours of 4 bytes or 1024 bytes, with some left over for pixels.
    QByteArray dib(40 + extra, '\0');
    qToLittleEndian<uint32_t>(40, dib.data());
    qToLittleEndian<int32_t>(1, dib.data() + 4);
    qToLittleEndian<int32_t>(1, dib.data() + 8);
    qToLittleEndian<uint16_t>(1, dib.data() + 12);
    qToLittleEndian<uint16_t>(bits, dib.data() + 14);
    qToLittleEndian<uint32_t>(compression, dib.data() + 16);
    qToLittleEndian<uint32_t>(coloursUsed, dib.data() + 32);
    return dib;
}

TEST(BitmapFile, HeaderPointsPastTheColourTable) {
    struct Case {
        uint16_t bits;
        uint32_t compression;
        uint32_t coloursUsed;
        uint32_t offset;
    };
    // The offset is 14 bytes of file header, 40 of information header and the table. A count of 0
    // means the full table for the depth: 2, 16 or 256 colours of 4 bytes give 8, 64 or 1024. A
    // count of 16 at 8 bits gives 64, and compression 3 adds three 4-byte masks, 12 bytes.
    const Case cases[] = {
        {1, 0, 0, 14 + 40 + 8},   {4, 0, 0, 14 + 40 + 64},  {8, 0, 0, 14 + 40 + 1024},
        {8, 0, 16, 14 + 40 + 64}, {16, 0, 0, 14 + 40},      {16, 3, 0, 14 + 40 + 12},
        {24, 0, 0, 14 + 40},      {32, 3, 0, 14 + 40 + 12}, {32, 0, 0, 14 + 40},
    };
    for (const Case& c : cases) {
        const QByteArray dib = Dib(c.bits, c.compression, c.coloursUsed);
        const QByteArray header = BitmapFile::FileHeader(dib);
        ASSERT_EQ(header.size(), 14);
        EXPECT_TRUE(header.startsWith("BM"));
        EXPECT_EQ(qFromLittleEndian<uint32_t>(header.constData() + 2), uint32_t(14 + dib.size()));
        EXPECT_EQ(qFromLittleEndian<uint32_t>(header.constData() + 6), 0u);
        EXPECT_EQ(qFromLittleEndian<uint32_t>(header.constData() + 10), c.offset)
            << c.bits << " bits";
    }
}

TEST(BitmapFile, DamagedDibsGiveNoHeaderAndNoPicture) {
    EXPECT_TRUE(BitmapFile::FileHeader(QByteArray(20, '\0')).isEmpty());
    EXPECT_TRUE(BitmapFile::FileHeader(Dib(8, 0, 256, 100)).isEmpty()); // table beyond the data
    // 0x40000000 colours of 4 bytes make 2^32, which wraps to 0 in 32 bits and would make the
    // table seem to fit.
    EXPECT_TRUE(BitmapFile::FileHeader(Dib(8, 0, 0x40000000, 100)).isEmpty());
    QByteArray oversized = Dib(24, 0, 0);
    // The header claims 5000 bytes while the whole DIB has 1140.
    qToLittleEndian<uint32_t>(5000, oversized.data());
    EXPECT_TRUE(BitmapFile::FileHeader(oversized).isEmpty());
    EXPECT_TRUE(BitmapFile::FromPackedDib(QByteArray(20, '\0')).isNull());
}

TEST(BitmapFile, DecodedFramesBecomeTwentyFourBitPicturesAndFiles) {
    // 2 x 2 pixels, top row first: red, green / blue, white.
    const char rows[] = {0,      0, '\xff', 0, 0,      '\xff', 0,      0,
                         '\xff', 0, 0,      0, '\xff', '\xff', '\xff', 0};
    // The 8 is the length of a row in bytes: two pixels of four bytes each, in the order blue,
    // green, red, unused.
    const QByteArray dib = PackedDib::FromBgr0(2, 2, 8, rows, sizeof rows);
    const QImage image = BitmapFile::FromPackedDib(dib);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(1, 0), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(0, 1), QColor(Qt::blue));

    QTemporaryDir dir;
    const QString path = dir.filePath("frame.bmp");
    QString reason;
    ASSERT_TRUE(BitmapFile::Write(image, path, &reason)) << reason.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The bit depth lies 14 bytes into the information header, which itself starts at 14.
    EXPECT_EQ(qFromLittleEndian<uint16_t>(bytes.constData() + 28), 24);
    // Qt's own loader reads the file back, so the check doesn't rest on BitmapFile alone.
    EXPECT_EQ(QImage(path).pixelColor(1, 1), QColor(Qt::white));
    // The folder "none" doesn't exist, so the write has to fail and give a reason.
    EXPECT_FALSE(BitmapFile::Write(image, dir.filePath("none/frame.bmp"), &reason));
    EXPECT_FALSE(reason.isEmpty());
}

// A bitmap file: the file header, a header of `infoSize` bytes, `table` bytes of colours and
// `pixels` bytes of pixels.
QByteArray File(uint32_t infoSize, int32_t width, int32_t height, uint16_t bits,
                uint32_t compression, uint32_t imageSize, int table, int pixels) {
    QByteArray file(14 + infoSize + table + pixels, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<uint32_t>(file.size(), file.data() + 2);
    // Where the pixels start: after both headers and the table.
    qToLittleEndian<uint32_t>(14 + infoSize + table, file.data() + 10);
    qToLittleEndian<uint32_t>(infoSize, file.data() + 14);
    // The old 12-byte header keeps width and height in 16 bits each, which moves the depth to 24,
    // and it has no fields for compression or image size.
    if (infoSize == 12) {
        qToLittleEndian<uint16_t>(width, file.data() + 18);
        qToLittleEndian<uint16_t>(height, file.data() + 20);
        qToLittleEndian<uint16_t>(bits, file.data() + 24);
    } else {
        qToLittleEndian<int32_t>(width, file.data() + 18);
        qToLittleEndian<int32_t>(height, file.data() + 22);
        qToLittleEndian<uint16_t>(bits, file.data() + 28);
        qToLittleEndian<uint32_t>(compression, file.data() + 30);
        qToLittleEndian<uint32_t>(imageSize, file.data() + 34);
    }
    return file;
}

TEST(BitmapFile, OnlyAFileWithAllItsPixelsIsWhole) {
    struct Case {
        const char* name;
        QByteArray file;
        bool whole;
    };
    // 5 x 3 at 24 bits: rows of 15 bytes padded to 16.
    const QByteArray rgb = File(40, 5, 3, 24, 0, 0, 0, 48);
    // Rows are padded to 4 bytes: 9 pixels take 12 bytes at 8 bits and 4 bytes at 1 bit, so two
    // rows need 24 and 8. Each "cut" row with pixels is one byte below its need. A negative height
    // counts by its absolute value. Run-length data has no fixed row size, so there the image size
    // field, 10, decides.
    const Case cases[] = {
        {"24 bits, all rows", rgb, true},
        {"24 bits, one byte short", rgb.chopped(1), false},
        {"24 bits, a row short", rgb.chopped(16), false},
        {"24 bits, headers only", rgb.left(54), false},
        {"24 bits, more than the rows", rgb + QByteArray(7, '\0'), true},
        {"top-down rows", File(40, 5, -3, 24, 0, 0, 0, 48), true},
        {"top-down rows cut", File(40, 5, -3, 24, 0, 0, 0, 47), false},
        {"8 bits with a table", File(40, 9, 2, 8, 0, 0, 1024, 24), true},
        {"8 bits with a table cut", File(40, 9, 2, 8, 0, 0, 1024, 23), false},
        {"1 bit, old header", File(12, 9, 2, 1, 0, 0, 6, 8), true},
        {"1 bit, old header cut", File(12, 9, 2, 1, 0, 0, 6, 7), false},
        {"32 bits with bit fields", File(40, 2, 2, 32, 3, 0, 12, 16), true},
        {"run-length pixels", File(40, 100, 100, 8, 1, 10, 1024, 10), true},
        {"run-length pixels cut", File(40, 100, 100, 8, 1, 10, 1024, 9), false},
        {"no file header", rgb.mid(14), false},
        {"header cut", rgb.left(30), false},
        {"information header longer than the file", File(40, 5, 3, 24, 0, 0, 0, 48).left(40),
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BitmapFile::HoldsAllPixels(c.file), c.whole) << c.name;
}

TEST(BitmapFile, CutFramesGiveNoPicture) {
    const char rows[] = {0,      0, '\xff', 0, 0,      '\xff', 0,      0,
                         '\xff', 0, 0,      0, '\xff', '\xff', '\xff', 0};
    const QByteArray dib = PackedDib::FromBgr0(2, 2, 8, rows, sizeof rows);
    // Shows that the whole frame decodes, so the null picture below can come only from the missing
    // 4 bytes.
    ASSERT_FALSE(BitmapFile::FromPackedDib(dib).isNull());
    EXPECT_TRUE(BitmapFile::FromPackedDib(dib.chopped(4)).isNull());
}

} // namespace
