/*
 * Fills a film's settings from its registry key. When the key cannot be opened the defaults come
 * back: empty texts and chapter -1, which also stands for a missing chapter number.
 */
#include "study/FilmSettings.h"

#include "core/Discovery.h"
#include "platform/Registry.h"

namespace tavora {

FilmSettings FilmSettings::Read(const QString& filmKey) {
    FilmSettings film;
    Registry registry;
    if (!registry.OpenKey(FilmRegistryKey(filmKey), false))
        return film;
    film.SubtitlePath = registry.TryReadString("SubTitle").value_or(QString());
    film.FilmTitle = registry.TryReadString("Title").value_or(QString());
    film.GlossaryFile = registry.TryReadString("Glossary").value_or(QString());
    film.GlossaryChapter = static_cast<int>(registry.TryReadInteger("GNo").value_or(-1));
    return film;
}

} // namespace tavora
