#pragma once

#include <QList>
#include <QString>
#include <stdexcept>

namespace tavora::update {

// Raised when a package cannot be read, does not hold a complete program for this computer, or
// its executable cannot be written; the text names the file and the reason.
class InstallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An update package (".fak") is a 20-byte header followed by the executable image byte for byte.
constexpr qint64 kPackageHeaderSize = 20;

struct PackageTarget {
    QString package;    // the ".fak" file
    QString executable; // the executable it replaces
};

// Writes the executable image of each package over its executable, all or none. Every image is
// checked (a complete ELF executable for this computer) and written in full beside its
// destination before any executable is replaced, and a replacement that fails puts back the ones
// made before it; so on an error every executable is as it was. A new executable keeps the
// permission bits of the one it replaces (0755 when new).
void InstallPackages(const QList<PackageTarget>& targets);

// `folder` joined with `name`, whether or not the folder ends with a separator.
QString JoinPath(const QString& folder, const QString& name);

} // namespace tavora::update
