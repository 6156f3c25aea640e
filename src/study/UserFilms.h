#pragma once

#include <QString>
#include <optional>

namespace tavora {

// Films the learner added with their own subtitles. Each is registered like a disc film under its
// FilmKey, with its title and the absolute base path of its subtitle files, and besides with the
// full path of its film file, which stays where the learner keeps it.
class UserFilms {
public:
    // Registry value holding the film file's full path; only added films have it.
    static constexpr char FilmFileValue[] = "FilmFile";

    // Base path (ending in ".TCD") of the subtitle files of the film of the key, in the learner's
    // films folder.
    static QString SubtitleBaseFor(const QString& filmKey);

    // Writes the film's key. Throws RegistryError when the registry refuses.
    static void Register(const QString& filmKey, const QString& title, const QString& filmFile,
                         const QString& subtitleBase);

    // Deletes the ".TCD", ".STL" and ".CHI" files of the base path.
    static void RemoveSubtitleFiles(const QString& base);

    // The film file registered for the key; nothing for a disc film or an unknown key.
    static std::optional<QString> FilmFile(const QString& filmKey);

    // Deletes the film's key and those of its subtitle files that lie in the films folder.
    // False when the key is not an added film (disc films stay). Throws RegistryError when the
    // registry refuses.
    static bool Remove(const QString& filmKey);
};

} // namespace tavora
