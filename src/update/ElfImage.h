#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace tavora::update {

// Why an executable image cannot run on this computer, or nothing when it is a complete ELF
// executable of the running program's class, byte order and machine: its program and section
// header tables, and the segments and sections they describe, all lie within the image.
std::optional<QString> ElfImageDefect(QByteArrayView image);

} // namespace tavora::update
