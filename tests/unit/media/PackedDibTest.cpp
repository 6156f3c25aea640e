#include "media/PackedDib.h"

#include <QtEndian>
#include <gtest/gtest.h>

using tavora::PackedDib;

namespace {

qint32 Le32(const QByteArray& bytes, int at) {
    return qFromLittleEndian<qint32>(bytes.constData() + at);
}
quint16 Le16(const QByteArray& bytes, int at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// A 2x2 picture in rows of blue, green, red, unused with 4 bytes of padding per row:
// top row red, blue; bottom row green, white.
const unsigned char kBgr0[] = {0, 0,   255, 9, 255, 0,   0,   9, 7, 7, 7, 7, //
                               0, 255, 0,   9, 255, 255, 255, 9, 7, 7, 7, 7};

} // namespace

TEST(PackedDib, HeaderDescribesA32BitBottomUpBitmap) {
    const QByteArray dib =
        PackedDib::FromBgr0(2, 2, 12, reinterpret_cast<const char*>(kBgr0), sizeof kBgr0);
    ASSERT_EQ(dib.size(), 40 + 2 * 2 * 4);
    EXPECT_EQ(Le32(dib, 0), 40);  // header size
    EXPECT_EQ(Le32(dib, 4), 2);   // width
    EXPECT_EQ(Le32(dib, 8), 2);   // height, positive: bottom-up
    EXPECT_EQ(Le16(dib, 12), 1);  // planes
    EXPECT_EQ(Le16(dib, 14), 32); // bits per pixel
    EXPECT_EQ(Le32(dib, 16), 0);  // BI_RGB
    EXPECT_EQ(Le32(dib, 20), 16); // image size
    EXPECT_EQ(Le32(dib, 32), 0);  // colours used: no colour table
}

TEST(PackedDib, RowsAreStoredBottomFirstWithoutPadding) {
    const QByteArray dib =
        PackedDib::FromBgr0(2, 2, 12, reinterpret_cast<const char*>(kBgr0), sizeof kBgr0);
    const QByteArray pixels = dib.mid(40);
    const QByteArray expected("\x00\xff\x00\x00\xff\xff\xff\x00"  // bottom row: green, white
                              "\x00\x00\xff\x00\xff\x00\x00\x00", // top row: red, blue
                              16);
    EXPECT_EQ(pixels, expected);

    const QImage image = PackedDib::ToImage(dib);
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
}

TEST(PackedDib, RefusesDataThatDoesNotFitTheSize) {
    const char* data = reinterpret_cast<const char*>(kBgr0);
    EXPECT_TRUE(PackedDib::FromBgr0(2, 2, 12, data, sizeof kBgr0 - 5).isEmpty());
    EXPECT_TRUE(PackedDib::FromBgr0(2, 2, 4, data, sizeof kBgr0).isEmpty()); // stride below a row
    EXPECT_TRUE(PackedDib::FromBgr0(0, 2, 12, data, sizeof kBgr0).isEmpty());
    EXPECT_TRUE(PackedDib::ToImage(QByteArray(39, '\0')).isNull());
}
