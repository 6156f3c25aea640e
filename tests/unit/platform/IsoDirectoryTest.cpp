/*
 * Builds ISO 9660 directory blocks byte by byte in memory and checks what IsoDirectory reads from
 * them and what it refuses. Record lays out one entry and Block packs entries into a zero-filled
 * block, which the tests hand to Records. For Root, such a block is turned into a volume
 * descriptor with a directory record set inside it.
 */
#include "platform/IsoDirectory.h"

#include <gtest/gtest.h>

namespace tavora {
namespace {

// One directory record as a disc writes it, with the XA system use area when attributes are given.
QByteArray Record(const QByteArray& name, uint32_t extent, uint32_t size, bool folder,
                  std::optional<uint16_t> xaAttributes = std::nullopt) {
    // The fixed part is 33 bytes, with the extent at offset 2 and the size at offset 10, low byte
    // first. The big-endian copies that the standard puts after each stay zero.
    QByteArray record(33, '\0');
    for (int i = 0; i < 4; ++i) {
        record[2 + i] = char(extent >> (8 * i));
        record[10 + i] = char(size >> (8 * i));
    }
    record[25] = folder ? 2 : 0;
    record[32] = char(name.size());
    record += name;
    // An even name length makes the total odd, so a pad byte evens it out: "DOCS" gives 33 + 4 + 1
    // = 38.
    if (name.size() % 2 == 0)
        record += '\0';
    if (xaAttributes) {
        QByteArray xa(14, '\0');
        xa[4] = char(*xaAttributes >> 8);
        xa[5] = char(*xaAttributes);
        xa[6] = 'X';
        xa[7] = 'A';
        record += xa;
    }
    // The length covers the name, padding and XA area, so it is set last.
    record[0] = char(record.size());
    return record;
}

QByteArray Block(const QList<QByteArray>& records) {
    QByteArray block = records.isEmpty() ? QByteArray() : records.join();
    block.append(QByteArray(IsoDirectory::BlockSize - block.size(), '\0'));
    return block;
}

TEST(IsoDirectory, ReadsRecordsWithTheirXaForm) {
    const QByteArray blocks =
        Block({Record(QByteArray(1, '\0'), 20, 2048, true),
               Record(QByteArray(1, '\1'), 18, 2048, true),
               Record("AVSEQ01.DAT;1", 450, 4002 * 2048, false, 0x1555),
               Record("README.TXT;1", 30, 26, false, 0x0555), Record("DOCS", 40, 2048, true),
               // Names no path can reach are left out.
               Record(";1", 50, 1, false), Record("A/B;1", 51, 1, false)}) +
        Block({Record("SECOND.DAT;1", 99, 10, false)});
    // The one-byte names 0 and 1 are the directory itself and its parent, and are not expected
    // back. Attributes 0x1555 and 0x0555 differ only in bit 0x1000, which decides form2.
    // SECOND.DAT is found only if reading goes on past the zero fill of the first block.
    const auto records = IsoDirectory::Records(blocks);
    ASSERT_TRUE(records);
    struct Expected {
        const char* name;
        int32_t extent;
        int64_t size;
        bool folder;
        bool form2;
    };
    const Expected expected[] = {{"AVSEQ01.DAT", 450, 4002 * 2048, false, true},
                                 {"README.TXT", 30, 26, false, false},
                                 {"DOCS", 40, 2048, true, false},
                                 {"SECOND.DAT", 99, 10, false, false}};
    ASSERT_EQ(records->size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        const IsoRecord& record = (*records)[qsizetype(i)];
        EXPECT_EQ(record.name, expected[i].name);
        EXPECT_EQ(record.extent, expected[i].extent);
        EXPECT_EQ(record.size, expected[i].size);
        EXPECT_EQ(record.isDirectory, expected[i].folder);
        EXPECT_EQ(record.form2, expected[i].form2);
    }
}

TEST(IsoDirectory, RefusesRecordsThatOverrunTheirBlock) {
    QByteArray longName = Record("NAME.DAT", 1, 1, false);
    longName[32] = char(100); // the name runs past the record
    QByteArray tooShort = Record("A", 1, 1, false);
    tooShort[0] = char(20); // shorter than a record's fixed part
    // Eight records of 254 bytes, then one whose length runs into the next block.
    QByteArray lastRecord = Block(QList<QByteArray>(8, Record(QByteArray(220, 'N'), 1, 1, false)));
    // The eight records end at 8 * 254 = 2032, so a length of 40 would reach 2072, past the 2048
    // bytes of a block.
    lastRecord[8 * 254] = char(40);
    for (const QByteArray& blocks : {Block({longName}), Block({tooShort}), lastRecord}) {
        EXPECT_FALSE(IsoDirectory::Records(blocks));
    }
}

TEST(IsoDirectory, FindsTheRootInThePrimaryVolumeDescriptor) {
    QByteArray descriptor = Block({});
    descriptor[0] = 1;
    descriptor.replace(1, 5, "CD001");
    // A record with a one-byte name is 33 + 1 = 34 bytes, so the replacement leaves the
    // descriptor's size unchanged.
    descriptor.replace(156, 34, Record(QByteArray(1, '\0'), 18, 2048, true));
    const auto root = IsoDirectory::Root(descriptor);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->extent, 18);
    EXPECT_TRUE(root->isDirectory);
    descriptor[1] = 'X';
    EXPECT_FALSE(IsoDirectory::Root(descriptor));
    EXPECT_FALSE(IsoDirectory::Root(QByteArray(100, '\1')));
}

} // namespace
} // namespace tavora
