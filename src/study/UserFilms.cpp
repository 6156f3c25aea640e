#include "study/UserFilms.h"

#include "core/Discovery.h"
#include "platform/Registry.h"
#include "study/SubTitle.h"
#include "study/SubtitleLocation.h"

#include <QDir>
#include <QFile>

namespace tavora {

QString UserFilms::SubtitleBaseFor(const QString& filmKey) {
    // The key keeps its own dots; the files differ only in the extension that replaces ".TCD".
    return UserFilmsFolder() + filmKey + QStringLiteral(".TCD");
}

void UserFilms::Register(const QString& filmKey, const QString& title, const QString& filmFile,
                         const QString& subtitleBase) {
    Registry registry;
    if (!registry.OpenKey(FilmRegistryKey(filmKey), true))
        throw RegistryError("Cannot create the registry key of " + filmKey.toStdString());
    registry.WriteString(QStringLiteral("Title"), title);
    registry.WriteString(QStringLiteral("SubTitle"), subtitleBase);
    registry.WriteString(FilmFileValue, filmFile);
    // A registry that could not be opened keeps nothing; that is no success.
    if (FilmFile(filmKey) != filmFile)
        throw RegistryError("The registry " + registry.FileName().toStdString() +
                            " did not keep the film " + filmKey.toStdString());
}

void UserFilms::RemoveSubtitleFiles(const QString& base) {
    for (const char* extension : {".TCD", ".STL", ".CHI"})
        QFile::remove(TSubTitle::WithExtension(base, QString::fromLatin1(extension)));
}

std::optional<QString> UserFilms::FilmFile(const QString& filmKey) {
    Registry registry;
    if (filmKey.isEmpty() || filmKey.contains('\\') ||
        !registry.OpenKey(FilmRegistryKey(filmKey), false))
        return std::nullopt;
    const std::optional<QString> file = registry.TryReadString(FilmFileValue);
    if (!file || file->isEmpty())
        return std::nullopt;
    return file;
}

bool UserFilms::Remove(const QString& filmKey) {
    if (!FilmFile(filmKey))
        return false;
    Registry registry;
    registry.OpenKey(FilmRegistryKey(filmKey), false);
    const QString stored = registry.TryReadString(QStringLiteral("SubTitle")).value_or(QString());
    registry.CloseKey();
    // Only files in the films folder: a value pointing elsewhere names nothing of ours.
    const std::optional<QString> base =
        QDir::isAbsolutePath(stored) ? SubtitleBasePath(stored, {}) : std::nullopt;
    if (base)
        RemoveSubtitleFiles(*base);
    registry.DeleteKey(FilmRegistryKey(filmKey));
    return true;
}

} // namespace tavora
