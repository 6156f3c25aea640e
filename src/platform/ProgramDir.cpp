/*
 * Cleans the chosen folder's path and adds a slash, except to the root, which already ends in one.
 */
#include "platform/ProgramDir.h"

#include <QCoreApplication>
#include <QDir>

namespace tavora {

QString ProgramDir() {
    QString dir = qEnvironmentVariable("TAVORA_PROGRAM_DIR");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    dir = QDir::cleanPath(dir);
    return dir.endsWith('/') ? dir : dir + '/';
}

} // namespace tavora
