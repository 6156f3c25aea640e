#include "update/PackageInstaller.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tavora::update {
namespace {

[[noreturn]] void Fail(const QString& what, const QString& path, const QString& reason) {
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

} // namespace

QString JoinPath(const QString& folder, const QString& name) {
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

void InstallPackage(const QString& packagePath, const QString& executablePath) {
    QFile package(packagePath);
    if (!package.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("Cannot open"), packagePath, package.errorString());

    QSaveFile executable(executablePath);
    if (!executable.open(QIODevice::WriteOnly))
        Fail(QStringLiteral("Cannot create"), executablePath, executable.errorString());
    executable.setPermissions(PermissionsFor(executablePath));

    // A package shorter than its header holds an empty image.
    if (package.size() > kPackageHeaderSize) {
        package.seek(kPackageHeaderSize);
        constexpr qint64 kChunk = 1 << 16;
        while (!package.atEnd()) {
            const QByteArray chunk = package.read(kChunk);
            if (chunk.isEmpty() && package.error() != QFileDevice::NoError)
                Fail(QStringLiteral("Cannot read"), packagePath, package.errorString());
            if (executable.write(chunk) != chunk.size())
                Fail(QStringLiteral("Cannot write"), executablePath, executable.errorString());
        }
    }
    if (!executable.commit())
        Fail(QStringLiteral("Cannot write"), executablePath, executable.errorString());
}

} // namespace tavora::update
