// How the CDXA writer lays packs into sectors, on small made-up streams.
#include "CdxaWriter.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

using tavora::CdxaError;
using tavora::CdxaWriter;

constexpr std::size_t kSubmode = 18; // within a sector: sync 12, header 4, file, channel, submode

// A pack whose first packet has the given stream id (0 for a zero-filled empty pack).
std::vector<std::uint8_t> Pack(std::uint8_t streamId, std::size_t size = CdxaWriter::PayloadSize) {
    // A size below PayloadSize gives a short pack. With a stream id it must be at least 18 bytes,
    // 12 for the pack header and 6 for the start of the packet.
    std::vector<std::uint8_t> pack(size, 0);
    if (streamId == 0)
        return pack;
    const std::uint8_t header[] = {0, 0, 1, 0xBA, 0x21, 0, 1, 0, 1, 0x80, 0x1B, 0x91};
    std::copy(std::begin(header), std::end(header), pack.begin());
    const std::uint8_t packet[] = {0, 0, 1, streamId, 0x00, 0x10};
    std::copy(std::begin(packet), std::end(packet), pack.begin() + 12);
    return pack;
}

std::vector<std::uint8_t> Join(const std::vector<std::vector<std::uint8_t>>& packs) {
    std::vector<std::uint8_t> stream;
    for (const auto& pack : packs)
        stream.insert(stream.end(), pack.begin(), pack.end());
    return stream;
}

// Sectors count from 0, each a full SectorSize after the one before, starting behind the RIFF
// header.
std::uint8_t SubmodeOf(const std::vector<std::uint8_t>& file, std::size_t sector) {
    return file[CdxaWriter::RiffHeaderSize + sector * CdxaWriter::SectorSize + kSubmode];
}

TEST(CdxaWriter, MarksEachSectorByWhatItsPackCarries) {
    struct Case {
        const char* what;
        std::uint8_t streamId;
        std::uint8_t submode;
    };
    // The expected values share 0x60; a video pack adds 0x02 and an audio pack 0x04, while padding
    // and empty packs add nothing.
    const Case cases[] = {
        {"video", 0xE0, 0x62},
        {"audio", 0xC0, 0x64},
        {"padding", 0xBE, 0x60},
        {"empty", 0x00, 0x60},
    };
    std::vector<std::vector<std::uint8_t>> packs;
    for (const Case& c : cases)
        packs.push_back(Pack(c.streamId));
    // A fifth pack takes the last place, so the end marks fall on it and the four cases show their
    // plain submodes.
    packs.push_back(Pack(0xE0));
    const std::vector<std::uint8_t> file = CdxaWriter::Wrap(Join(packs));

    ASSERT_EQ(file.size(), CdxaWriter::RiffHeaderSize + packs.size() * CdxaWriter::SectorSize);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(SubmodeOf(file, i), cases[i].submode) << cases[i].what;
    // The last video sector keeps its 0x62 and gains 0x81, which makes 0xE3.
    EXPECT_EQ(SubmodeOf(file, packs.size() - 1), 0x62 | 0x81) << "the last sector ends the file";
}

TEST(CdxaWriter, CompletesAShortLastPackWithZeros) {
    const std::vector<std::uint8_t> stream = Join({Pack(0xE0), Pack(0xC0, 100)});
    const std::vector<std::uint8_t> file = CdxaWriter::Wrap(stream);

    ASSERT_EQ(file.size(), CdxaWriter::RiffHeaderSize + 2 * CdxaWriter::SectorSize);
    // The payload of the second sector starts 24 bytes in, after 12 of sync, 4 of header and 8 of
    // subheader. Its first 100 bytes must be the short pack, the rest up to PayloadSize zeros.
    const auto data = file.begin() + CdxaWriter::RiffHeaderSize + CdxaWriter::SectorSize + 24;
    EXPECT_TRUE(std::equal(stream.begin() + CdxaWriter::PayloadSize, stream.end(), data));
    EXPECT_TRUE(std::all_of(data + 100, data + CdxaWriter::PayloadSize,
                            [](std::uint8_t b) { return b == 0; }));
}

TEST(CdxaWriter, RefusesWhatIsNotAVideoCdStream) {
    std::vector<std::uint8_t> misaligned = Join({Pack(0xE0), Pack(0xE0)});
    misaligned.insert(misaligned.begin(), 0x00); // packs no longer start on sector boundaries
    EXPECT_THROW(CdxaWriter::Wrap(misaligned), CdxaError);
    // Three bytes cannot even hold the four-byte start code of a pack, and an empty stream has to
    // be refused as well instead of giving a file without sectors.
    EXPECT_THROW(CdxaWriter::Wrap(std::vector<std::uint8_t>(3, 0xFF)), CdxaError);
    EXPECT_THROW(CdxaWriter::Wrap({}), CdxaError);
}

} // namespace
