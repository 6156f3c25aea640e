/*
 * Replaces executables with the images held in packages. For each target InstallPackages reads the
 * package, strips its header, has ElfImageDefect check the rest and stages the result; Commit runs
 * only after the last target has passed. Any failure on the way leaves as an InstallError.
 */
#include "update/PackageInstaller.h"

#include "platform/StagedFiles.h"
#include "update/ElfImage.h"

#include <QFile>
#include <QFileInfo>

namespace tavora::update {
namespace {

[[noreturn]] void Fail(const QString& what, const QString& path, const QString& reason) {
    // The three texts are filled in together, so a "%2" inside a path is not taken for a
    // placeholder.
    throw InstallError(QStringLiteral("%1 %2: %3").arg(what, path, reason).toStdString());
}

QFileDevice::Permissions PermissionsFor(const QString& executablePath) {
    const QFileInfo existing(executablePath);
    if (existing.exists())
        return existing.permissions();
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
           QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
           QFileDevice::ExeOther;
}

// The package's executable image, checked to be a whole program for this computer.
QByteArray ReadImage(const QString& packagePath) {
    QFile package(packagePath);
    if (!package.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("Cannot open"), packagePath, package.errorString());
    QByteArray bytes = package.readAll();
    // readAll returns what it got even when reading fails, so the error has to be asked for
    // separately.
    if (package.error() != QFileDevice::NoError)
        Fail(QStringLiteral("Cannot read"), packagePath, package.errorString());
    // A file of 20 bytes or fewer gives an empty image, which the check below then refuses.
    const QByteArray image =
        bytes.size() > kPackageHeaderSize ? bytes.sliced(kPackageHeaderSize) : QByteArray();
    if (const auto defect = ElfImageDefect(image))
        Fail(QStringLiteral("The package"), packagePath,
             *defect + QStringLiteral("; nothing was replaced"));
    return image;
}

} // namespace

QString JoinPath(const QString& folder, const QString& name) {
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

void InstallPackages(const QList<PackageTarget>& targets) {
    try {
        StagedFiles files;
        for (const PackageTarget& target : targets)
            files.Stage(target.executable, ReadImage(target.package),
                        PermissionsFor(target.executable));
        files.Commit();
    } catch (const StagedFilesError& error) {
        // Callers need to catch only InstallError, whichever step failed.
        throw InstallError(error.what());
    }
}

} // namespace tavora::update
