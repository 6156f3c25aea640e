/*
 * Turns a stored subtitle name into a path, or nothing when a check refuses it.
 */
#include "study/SubtitleLocation.h"

#include "platform/Drives.h"

#include <QDir>

namespace tavora {

QString UserFilmsFolder() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data) + QStringLiteral("/tavora/films/");
}

std::optional<QString> SubtitleBasePath(const QString& stored, const QString& programDir) {
    // Tested before cleanPath, which would fold ".." away unseen.
    if (stored.isEmpty() || Drives::PathParts(stored).contains(QStringLiteral("..")))
        return std::nullopt;
    if (QDir::isAbsolutePath(stored)) {
        const QString path = QDir::cleanPath(stored);
        // The folder's closing "/" keeps a sibling such as films2 from matching the prefix.
        if (!path.startsWith(UserFilmsFolder()))
            return std::nullopt;
        return path;
    }
    return Drives::ResolveRelative(programDir, stored);
}

} // namespace tavora
