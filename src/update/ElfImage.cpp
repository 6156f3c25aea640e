#include "update/ElfImage.h"

#include <QFile>
#include <cstring>
#include <elf.h>
#include <link.h>

namespace tavora::update {
namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);
using SectionHeader = ElfW(Shdr);

bool Within(QByteArrayView image, uint64_t offset, uint64_t length) {
    const auto size = static_cast<uint64_t>(image.size());
    return offset <= size && length <= size - offset;
}

template <typename T> std::optional<T> At(QByteArrayView image, uint64_t offset) {
    if (!Within(image, offset, sizeof(T)))
        return std::nullopt;
    T value;
    std::memcpy(&value, image.data() + offset, sizeof(T));
    return value;
}

// The running updater's own header: the packages must be built for the computer it runs on.
const Header& OwnHeader() {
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

std::optional<QString> ProgramHeadersDefect(QByteArrayView image, const Header& header) {
    if (header.e_phnum == 0 || header.e_phentsize != sizeof(ProgramHeader))
        return QStringLiteral("it has no program headers");
    const uint64_t tableSize = uint64_t{header.e_phnum} * sizeof(ProgramHeader);
    if (!Within(image, header.e_phoff, tableSize))
        return CutShort(image, QStringLiteral("its program headers"), header.e_phoff + tableSize);
    for (uint64_t i = 0; i < header.e_phnum; ++i) {
        const auto segment = *At<ProgramHeader>(image, header.e_phoff + i * sizeof(ProgramHeader));
        if (!Within(image, segment.p_offset, segment.p_filesz))
            return CutShort(image, QStringLiteral("its segments"),
                            segment.p_offset + segment.p_filesz);
    }
    return std::nullopt;
}

std::optional<QString> SectionHeadersDefect(QByteArrayView image, const Header& header) {
    if (header.e_shnum == 0)
        return std::nullopt;
    if (header.e_shentsize != sizeof(SectionHeader))
        return QStringLiteral("its section headers are damaged");
    const uint64_t tableSize = uint64_t{header.e_shnum} * sizeof(SectionHeader);
    if (!Within(image, header.e_shoff, tableSize))
        return CutShort(image, QStringLiteral("its section headers"), header.e_shoff + tableSize);
    for (uint64_t i = 0; i < header.e_shnum; ++i) {
        const auto section = *At<SectionHeader>(image, header.e_shoff + i * sizeof(SectionHeader));
        if (section.sh_type != SHT_NOBITS && !Within(image, section.sh_offset, section.sh_size))
            return CutShort(image, QStringLiteral("its sections"),
                            section.sh_offset + section.sh_size);
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> ElfImageDefect(QByteArrayView image) {
    const auto header = At<Header>(image, 0);
    if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0)
        return QStringLiteral("it holds no program (%1 bytes, not an ELF executable)")
            .arg(image.size());
    const Header& own = OwnHeader();
    if (header->e_ident[EI_CLASS] != own.e_ident[EI_CLASS] ||
        header->e_ident[EI_DATA] != own.e_ident[EI_DATA] || header->e_machine != own.e_machine)
        return QStringLiteral("it is a program for another kind of computer");
    if (header->e_type != ET_EXEC && header->e_type != ET_DYN)
        return QStringLiteral("it is not an executable program");
    if (auto defect = ProgramHeadersDefect(image, *header))
        return defect;
    return SectionHeadersDefect(image, *header);
}

} // namespace tavora::update
