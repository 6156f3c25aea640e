#include "study/ClassroomFilms.h"

#include "core/Discovery.h"
#include "core/Startup.h"
#include "media/ActiveMovie.h"

#include <QFileInfo>
#include <stdexcept>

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

namespace {

// The film named on the command line when it is on the disc drive now.
std::optional<QString> StartupFilmOnDisc() {
    const QString& key = Startup.FilmArgument;
    const QString path = StartupFilmPath(key);
    if (!path.isEmpty() && QFileInfo(path).isFile() && FilmKeyOf(path) == key)
        return path;
    return std::nullopt;
}

} // namespace

std::optional<QString> FindStartupFilm(QWidget* parent) {
    const QString title = RegisteredTitle(Startup.FilmArgument);
    for (;;) {
        if (std::optional<QString> path = StartupFilmOnDisc())
            return path;
        if (title.isEmpty() || !AskForDisc(title, parent))
            return std::nullopt;
    }
}

void PreloadStartupFilm() {
    try {
        if (const std::optional<QString> path = StartupFilmOnDisc())
            TActiveMovie::Preload(*path);
    } catch (const std::runtime_error&) {
        // Opening the film reports the file that cannot be read.
    }
}

} // namespace tavora
