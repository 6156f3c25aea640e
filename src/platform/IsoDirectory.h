#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace tavora {

// One record of an ISO 9660 directory, with the CD-ROM XA attributes of Video CDs.
struct IsoRecord {
    QString name; // without the ";1" version, as the disc spells it
    int32_t extent = 0;
    int64_t size = 0; // bytes the directory gives, in 2,048-byte blocks for Form 2 files
    bool isDirectory = false;
    bool form2 = false; // Mode 2 Form 2 sectors (XA attribute), as a Video CD's films
};

// Reads ISO 9660 directory records from the bytes of their sectors. libiso9660 walks damaged
// directories into null records and loses memory there, so images are read with this instead.
class IsoDirectory {
public:
    static constexpr int32_t VolumeDescriptorSector = 16;
    static constexpr int BlockSize = 2048;

    // The root directory's record from the primary volume descriptor; nothing when the block is
    // not one.
    static std::optional<IsoRecord> Root(const QByteArray& volumeDescriptor);
    // The records of a directory's blocks, without "." and ".." and names no path can reach;
    // nothing when a record overruns its block.
    static std::optional<QList<IsoRecord>> Records(const QByteArray& blocks);
};

} // namespace tavora
