/*
 * Checks that a block of bytes is a complete ELF executable for the machine the program itself
 * runs on. ElfImageDefect goes from the outside in: magic number, class, byte order and machine,
 * file type, then the program and section header tables with the ranges they describe. The first
 * failed test ends the check and returns its reason as text. Every read goes through At, which
 * refuses to leave the image, so the order of the tests decides only which fields can be trusted
 * to mean anything.
 */
#include "update/ElfImage.h"

#include <QFile>
#include <cstring>
#include <elf.h>
#include <link.h>
#include <utility>

namespace tavora::update {
namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);
using SectionHeader = ElfW(Shdr);

// Compares by subtraction because offset + length could wrap around in 64 bits. With a 100-byte
// image, offset 90 and length 20 fail, as 20 is more than the 10 bytes left.
bool Within(QByteArrayView image, uint64_t offset, uint64_t length) {
    const auto size = static_cast<uint64_t>(image.size());
    return offset <= size && length <= size - offset;
}

template <typename T> std::optional<T> At(QByteArrayView image, uint64_t offset) {
    if (!Within(image, offset, sizeof(T)))
        return std::nullopt;
    T value;
    // Copied rather than cast, since the offset comes from the image and need not be aligned for
    // T.
    std::memcpy(&value, image.data() + offset, sizeof(T));
    return value;
}

// The running updater's own header: the packages must be built for the computer it runs on.
const Header& OwnHeader() {
    // Read once, on the first call. If the read falls short, the header is all zeros and a real
    // program's class does not match it.
    static const Header own = [] {
        QFile self(QStringLiteral("/proc/self/exe"));
        QByteArray bytes;
        if (self.open(QIODevice::ReadOnly))
            bytes = self.read(sizeof(Header));
        return At<Header>(bytes, 0).value_or(Header{});
    }();
    return own;
}

QString CutShort(QByteArrayView image, const QString& what, uint64_t end) {
    return QStringLiteral("it is cut short: %1 reach byte %2, the image has %3 bytes")
        .arg(what)
        .arg(end)
        .arg(image.size());
}

// Whether a header table and every part of the image its entries describe lie within the image.
template <typename Entry, typename Span>
std::optional<QString> TableDefect(QByteArrayView image, uint64_t offset, uint64_t count,
                                   const QString& table, const QString& parts, Span span) {
    // Cannot overflow: the counts are 16-bit header fields and an entry is a few dozen bytes.
    const uint64_t tableSize = count * sizeof(Entry);
    if (!Within(image, offset, tableSize))
        return CutShort(image, table, offset + tableSize);
    for (uint64_t i = 0; i < count; ++i) {
        // The dereference relies on the table check above, which guarantees that each entry can be
        // read.
        const auto [start, length] = span(*At<Entry>(image, offset + i * sizeof(Entry)));
        if (!Within(image, start, length))
            return CutShort(image, parts, start + length);
    }
    return std::nullopt;
}

std::optional<QString> ProgramHeadersDefect(QByteArrayView image, const Header& header) {
    // The entry size must match too, because TableDefect steps through the table by sizeof(Entry).
    if (header.e_phnum == 0 || header.e_phentsize != sizeof(ProgramHeader))
        return QStringLiteral("it has no program headers");
    return TableDefect<ProgramHeader>(
        image, header.e_phoff, header.e_phnum, QStringLiteral("its program headers"),
        QStringLiteral("its segments"), [](const ProgramHeader& segment) {
            return std::pair<uint64_t, uint64_t>{segment.p_offset, segment.p_filesz};
        });
}

std::optional<QString> SectionHeadersDefect(QByteArrayView image, const Header& header) {
    // Section headers are not needed to run a program, so an image without them passes.
    if (header.e_shnum == 0)
        return std::nullopt;
    if (header.e_shentsize != sizeof(SectionHeader))
        return QStringLiteral("its section headers are damaged");
    // A section without bytes in the file (.bss) takes no room in the image.
    return TableDefect<SectionHeader>(
        image, header.e_shoff, header.e_shnum, QStringLiteral("its section headers"),
        QStringLiteral("its sections"), [](const SectionHeader& section) {
            // The empty range at offset 0 lies within an image of any size.
            return section.sh_type == SHT_NOBITS
                       ? std::pair<uint64_t, uint64_t>{0, 0}
                       : std::pair<uint64_t, uint64_t>{section.sh_offset, section.sh_size};
        });
}

} // namespace

std::optional<QString> ElfImageDefect(QByteArrayView image) {
    const auto header = At<Header>(image, 0);
    if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0)
        return QStringLiteral("it holds no program (%1 bytes, not an ELF executable)")
            .arg(image.size());
    const Header& own = OwnHeader();
    // Tested before any multi-byte field is used for offsets: the tables are read with this
    // program's own layout and byte order.
    if (header->e_ident[EI_CLASS] != own.e_ident[EI_CLASS] ||
        header->e_ident[EI_DATA] != own.e_ident[EI_DATA] || header->e_machine != own.e_machine)
        return QStringLiteral("it is a program for another kind of computer");
    // Position-independent executables have the type ET_DYN, so both types are accepted.
    if (header->e_type != ET_EXEC && header->e_type != ET_DYN)
        return QStringLiteral("it is not an executable program");
    if (auto defect = ProgramHeadersDefect(image, *header))
        return defect;
    return SectionHeadersDefect(image, *header);
}

} // namespace tavora::update
