#include "study/ClassroomFilms.h"

#include "core/Discovery.h"
#include "core/Startup.h"

#include <QFileInfo>

namespace tavora {

FilmRequest ChooseClassroomFilm(QWidget* parent, const FilmSelection& select) {
    const FilmChoice choice = select(parent);
    if (choice.result == FilmChoice::Browse)
        return {FilmRequest::Browse, {}};
    if (choice.result != FilmChoice::Ok)
        return {};
    for (;;) {
        if (const std::optional<QString> path = LocateFilm(choice.key))
            return {FilmRequest::Open, *path};
        if (!AskForDisc(choice.title, parent))
            return {};
    }
}

std::optional<QString> FindStartupFilm(QWidget* parent) {
    const QString& key = Startup.FilmArgument;
    const QString title = RegisteredTitle(key);
    for (;;) {
        const QString path = StartupFilmPath(key);
        if (!path.isEmpty() && QFileInfo(path).isFile() && FilmKeyOf(path) == key)
            return path;
        if (title.isEmpty() || !AskForDisc(title, parent))
            return std::nullopt;
    }
}

} // namespace tavora
