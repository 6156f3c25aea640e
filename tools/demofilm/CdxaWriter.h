#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace tavora {

// Input that cannot be laid into Video CD sectors.
class CdxaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Wraps an MPEG-1 Video CD program stream into the RIFF "CDXA" file under which a Mode 2 track
// shows on a Video CD (MPEGAV/AVSEQnn.DAT): every 2324-byte pack of the stream becomes the user
// data of one Mode 2 Form 2 sector of 2352 bytes (sync, header, subheader, data, EDC).
class CdxaWriter {
public:
    static constexpr std::size_t SectorSize = 2352;
    static constexpr std::size_t PayloadSize = 2324;
    static constexpr std::size_t RiffHeaderSize = 44;
    // Disc address of the first sector, in sectors from 00:00:00 (the first track of a Video CD
    // holds the file system; the film's track starts after it).
    static constexpr std::uint32_t FirstSectorAddress = 300;

    // The whole file for a stream. The stream must be a sequence of packs of PayloadSize bytes,
    // each starting with a pack header or all zero (an empty sector); a short last pack is
    // completed with zero bytes. Throws CdxaError otherwise.
    static std::vector<std::uint8_t> Wrap(std::span<const std::uint8_t> stream);

    // The error detection code of a Form 2 sector over the given bytes (subheader and data).
    static std::uint32_t Edc(std::span<const std::uint8_t> bytes);
};

} // namespace tavora
