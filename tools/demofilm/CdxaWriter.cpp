/*
 * Lays an MPEG program stream into CD sectors behind a RIFF header. Wrap checks the length, writes
 * the 44-byte header, then cuts the stream into 2324-byte packs and passes each with its kind to
 * WriteSector. WriteSector fills in the sync, address, subheader and data before it takes the
 * checksum, because Edc covers the subheader and data already in place. The output is one buffer
 * sized in advance, and an error at some pack throws before any of it is returned.
 */
#include "CdxaWriter.h"

#include <algorithm>
#include <array>
#include <string>

namespace tavora {
namespace {

// Subheader submode bits.
namespace submode_bit {
constexpr std::uint8_t EndOfRecord = 0x01, Video = 0x02, Audio = 0x04, Form2 = 0x20,
                       RealTime = 0x40, EndOfFile = 0x80;
} // namespace submode_bit

constexpr std::size_t SyncSize = 12, HeaderSize = 4, SubheaderSize = 8;
// The data starts at 12 + 4 + 8 = 24 and the EDC at 24 + 2324 = 2348; its four bytes end the
// sector at 2352.
constexpr std::size_t DataOffset = SyncSize + HeaderSize + SubheaderSize;
constexpr std::size_t EdcOffset = DataOffset + CdxaWriter::PayloadSize;

enum class SectorKind { Empty, Video, Audio };

void PutLe32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Puts the tens in the high half and the units in the low half, so 59 becomes 0x59. The value must
// be below 100 to fit two digits.
std::uint8_t Bcd(std::uint32_t value) {
    return static_cast<std::uint8_t>((value / 10) << 4 | value % 10);
}

// Reads four bytes unchecked; the caller must make sure the pack has them.
bool StartsWithPackHeader(std::span<const std::uint8_t> pack) {
    return pack[0] == 0 && pack[1] == 0 && pack[2] == 1 && pack[3] == 0xBA;
}

// What a pack carries decides how the sector is marked: by the first packet after the 12-byte
// MPEG-1 pack header and an optional system header.
SectorKind KindOf(std::span<const std::uint8_t> pack) {
    std::size_t at = 12;
    // The bound keeps the id and the two length bytes inside the pack. A pack too short for a
    // packet after its header leaves the loop at once and counts as Empty.
    while (at + 6 <= pack.size() && pack[at] == 0 && pack[at + 1] == 0 && pack[at + 2] == 1) {
        const std::uint8_t id = pack[at + 3];
        if (id >= 0xE0 && id <= 0xEF)
            return SectorKind::Video;
        if (id >= 0xC0 && id <= 0xDF)
            return SectorKind::Audio;
        if (id != 0xBB)
            break;
        // Steps over the system header: six bytes of start code and length, then the big-endian
        // length itself. A length of 12 moves from 12 to 30.
        at += 6 + (std::size_t(pack[at + 4]) << 8 | pack[at + 5]);
    }
    return SectorKind::Empty;
}

void WriteSector(std::uint8_t* sector, std::uint32_t address, SectorKind kind, bool last,
                 std::span<const std::uint8_t> payload) {
    sector[0] = 0x00;
    std::fill(sector + 1, sector + 11, 0xFF);
    sector[11] = 0x00;
    // Address 300 becomes frame 450, which is 00:06:00 at 75 sectors a second.
    const std::uint32_t frames = address + 150; // the first 2 s of a disc carry no address
    sector[12] = Bcd(frames / (75 * 60));
    sector[13] = Bcd(frames / 75 % 60);
    sector[14] = Bcd(frames % 75);
    sector[15] = 2; // Mode 2

    std::uint8_t submode = submode_bit::Form2;
    std::uint8_t coding = 0;
    std::uint8_t channel = 0;
    if (kind == SectorKind::Video) {
        submode |= submode_bit::RealTime | submode_bit::Video;
        coding = 0x0F;
        channel = 1;
    } else if (kind == SectorKind::Audio) {
        submode |= submode_bit::RealTime | submode_bit::Audio;
        coding = 0x7F;
        channel = 1;
    } else {
        submode |= submode_bit::RealTime;
    }
    // Added to the bits of the sector's kind: a last video sector goes from 0x62 to 0xE3.
    if (last)
        submode |= submode_bit::EndOfFile | submode_bit::EndOfRecord;
    const std::array<std::uint8_t, 4> subheader{1, channel, submode, coding};
    std::copy(subheader.begin(), subheader.end(), sector + 16);
    std::copy(subheader.begin(), subheader.end(), sector + 20); // stored twice

    std::copy(payload.begin(), payload.end(), sector + DataOffset);
    std::fill(sector + DataOffset + payload.size(), sector + EdcOffset, 0);
    // Must come after the subheader, data and zero filling, since the sum runs over those 2332
    // bytes. Sync and header stay outside it.
    PutLe32(sector + EdcOffset, CdxaWriter::Edc({sector + SyncSize + HeaderSize,
                                                 SubheaderSize + CdxaWriter::PayloadSize}));
}

} // namespace

std::uint32_t CdxaWriter::Edc(std::span<const std::uint8_t> bytes) {
    // Built once, on the first call: entry i is the remainder of byte i after eight shifts, lowest
    // bit first.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t edc = i;
            for (int bit = 0; bit < 8; ++bit)
                edc = (edc >> 1) ^ ((edc & 1) ? 0xD8018001u : 0u);
            t[i] = edc;
        }
        return t;
    }();
    std::uint32_t edc = 0;
    for (const std::uint8_t byte : bytes)
        edc = (edc >> 8) ^ table[(edc ^ byte) & 0xFF];
    return edc;
}

std::vector<std::uint8_t> CdxaWriter::Wrap(std::span<const std::uint8_t> stream) {
    if (stream.empty())
        throw CdxaError("the stream is empty");
    // Rounds up, so 2325 bytes take two sectors.
    const std::size_t sectors = (stream.size() + PayloadSize - 1) / PayloadSize;
    const std::size_t dataSize = sectors * SectorSize;
    // Keeps the file size, and with it both RIFF length fields, within 32 bits.
    if (dataSize > 0xFFFFFFFFu - RiffHeaderSize)
        throw CdxaError("the stream is too long for one RIFF file");

    std::vector<std::uint8_t> file(RiffHeaderSize + dataSize);
    std::uint8_t* header = file.data();
    const std::array<std::uint8_t, 16> xaAttributes{0x00, 0x00, 0x00, 0x00, // owner, group
                                                    0x15, 0x55,       // Form 2, readable by all
                                                    'X',  'A',  0x01, // signature, file number
                                                    0,    0,    0,    0,    0, 0, 0};
    std::copy_n("RIFF", 4, header);
    PutLe32(header + 4, static_cast<std::uint32_t>(file.size() - 8));
    std::copy_n("CDXAfmt ", 8, header + 8);
    PutLe32(header + 16, xaAttributes.size());
    std::copy(xaAttributes.begin(), xaAttributes.end(), header + 20);
    std::copy_n("data", 4, header + 36);
    PutLe32(header + 40, static_cast<std::uint32_t>(dataSize));

    for (std::size_t i = 0; i < sectors; ++i) {
        const auto pack =
            stream.subspan(i * PayloadSize, std::min(PayloadSize, stream.size() - i * PayloadSize));
        const bool empty =
            std::all_of(pack.begin(), pack.end(), [](std::uint8_t b) { return b == 0; });
        // The size test comes first because the header check reads four bytes. An all-zero pack
        // needs no header.
        if (!empty && (pack.size() < 4 || !StartsWithPackHeader(pack)))
            throw CdxaError("no MPEG pack header at byte " + std::to_string(i * PayloadSize) +
                            ": the stream must be made of 2324-byte Video CD packs");
        WriteSector(file.data() + RiffHeaderSize + i * SectorSize,
                    FirstSectorAddress + static_cast<std::uint32_t>(i),
                    empty ? SectorKind::Empty : KindOf(pack), i + 1 == sectors, pack);
    }
    return file;
}

} // namespace tavora
