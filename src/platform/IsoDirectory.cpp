#include "platform/IsoDirectory.h"

#include <QFile>

namespace tavora {
namespace {

constexpr int RecordHeaderSize = 33;
constexpr int RootRecordOffset = 156;
constexpr uint16_t XaForm2Attribute = 0x1000;

uint32_t LittleEndian32(const uchar* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

QString ShownName(const QByteArray& raw) {
    QString name = QFile::decodeName(raw);
    if (const qsizetype version = name.lastIndexOf(';'); version >= 0)
        name.truncate(version);
    if (name.endsWith('.'))
        name.chop(1);
    return name;
}

// The record of `length` bytes at the bytes; nothing when its fields overrun it.
std::optional<IsoRecord> RecordAt(const uchar* bytes, int length) {
    const int nameLength = bytes[32];
    if (length < RecordHeaderSize || RecordHeaderSize + nameLength > length)
        return std::nullopt;
    IsoRecord record;
    record.name =
        ShownName(QByteArray(reinterpret_cast<const char*>(bytes) + RecordHeaderSize, nameLength));
    record.extent = int32_t(LittleEndian32(bytes + 2) & 0x7fffffff);
    record.size = LittleEndian32(bytes + 10);
    record.isDirectory = bytes[25] & 0x02;
    // The XA system use area follows the name, padded to an even length: attributes at 4, "XA"
    // at 6.
    const int xa = RecordHeaderSize + nameLength + (nameLength % 2 == 0 ? 1 : 0);
    if (xa + 8 <= length && bytes[xa + 6] == 'X' && bytes[xa + 7] == 'A')
        record.form2 = (uint16_t(bytes[xa + 4]) << 8 | bytes[xa + 5]) & XaForm2Attribute;
    return record;
}

} // namespace

std::optional<IsoRecord> IsoDirectory::Root(const QByteArray& volumeDescriptor) {
    if (volumeDescriptor.size() < BlockSize || volumeDescriptor[0] != 1 ||
        !volumeDescriptor.mid(1, 5).startsWith("CD001"))
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const uchar*>(volumeDescriptor.constData());
    return RecordAt(bytes + RootRecordOffset, bytes[RootRecordOffset]);
}

std::optional<QList<IsoRecord>> IsoDirectory::Records(const QByteArray& blocks) {
    QList<IsoRecord> records;
    const auto* bytes = reinterpret_cast<const uchar*>(blocks.constData());
    // Records never cross a block; a zero length ends the block's records.
    for (qsizetype block = 0; block + BlockSize <= blocks.size(); block += BlockSize) {
        for (qsizetype at = block; at < block + BlockSize && bytes[at] != 0;) {
            const int length = bytes[at];
            if (at + length > block + BlockSize)
                return std::nullopt;
            const std::optional<IsoRecord> record = RecordAt(bytes + at, length);
            if (!record)
                return std::nullopt;
            // "." and ".." are named by the bytes 0 and 1; a damaged name that no path can reach
            // (empty, or with a "/") is left out.
            const bool selfOrParent = bytes[at + 32] == 1 && bytes[at + RecordHeaderSize] <= 1;
            if (!selfOrParent && !record->name.isEmpty() && !record->name.contains('/'))
                records.append(*record);
            at += length;
        }
    }
    return records;
}

} // namespace tavora
