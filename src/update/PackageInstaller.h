#pragma once

#include <QString>
#include <stdexcept>

namespace tavora::update {

// Raised when a package cannot be read or its executable cannot be written; the text names the
// file and the reason.
class InstallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An update package (".fak") is a 20-byte header followed by the executable image byte for byte.
constexpr qint64 kPackageHeaderSize = 20;

// Writes the executable image of `packagePath` to `executablePath`. The image goes to a temporary
// file beside the destination and replaces it only once complete, so a failure leaves the old
// executable whole. The new file keeps the permission bits of the one it replaces (0755 when new).
void InstallPackage(const QString& packagePath, const QString& executablePath);

// `folder` joined with `name`, whether or not the folder ends with a separator.
QString JoinPath(const QString& folder, const QString& name);

} // namespace tavora::update
