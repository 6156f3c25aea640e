#include "study/ClassroomFilms.h"

#include "core/Discovery.h"
#include "core/Startup.h"
#include "media/ActiveMovie.h"
#include "platform/Drives.h"
#include "study/StudyLog.h"
#include "study/UserFilms.h"

#include <QFileInfo>
#include <QMessageBox>
#include <stdexcept>

namespace tavora {

namespace {

// A film the learner added is still where it was added and still the same file.
bool StillInPlace(const QString& key, const QString& file) {
    const QFileInfo info(file);
    return info.isFile() && info.isReadable() && FilmKeyOf(file) == key;
}

// The file of a film the learner added, when it is still in place; otherwise the learner is told
// which file is missing.
std::optional<QString> AddedFilmFile(const QString& key, const QString& file, QWidget* parent) {
    if (StillInPlace(key, file))
        return file;
    QMessageBox::warning(parent, ApplicationTitle, "找不到影片檔案:\n" + file);
    return std::nullopt;
}

} // namespace

FilmRequest ChooseClassroomFilm(QWidget* parent, const FilmSelection& select) {
    const FilmChoice choice = select(parent);
    if (choice.result == FilmChoice::Browse)
        return {FilmRequest::Browse, {}};
    if (choice.result != FilmChoice::Ok)
        return {};
    if (const std::optional<QString> file = UserFilms::FilmFile(choice.key)) {
        if (const std::optional<QString> path = AddedFilmFile(choice.key, *file, parent))
            return {FilmRequest::Open, *path};
        return {};
    }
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
    if (!path.isEmpty() && Drives::IsFile(path) && FilmKeyOf(path) == key)
        return path;
    return std::nullopt;
}

// The film named on the command line when it is in place now: a film the learner added in its
// file, any other on the disc drive. Asks nothing and says nothing.
std::optional<QString> StartupFilmInPlace() {
    const QString& key = Startup.FilmArgument;
    if (const std::optional<QString> file = UserFilms::FilmFile(key))
        return StillInPlace(key, *file) ? file : std::nullopt;
    return StartupFilmOnDisc();
}

} // namespace

std::optional<QString> FindStartupFilm(QWidget* parent) {
    const QString& key = Startup.FilmArgument;
    if (const std::optional<QString> file = UserFilms::FilmFile(key))
        return AddedFilmFile(key, *file, parent);
    const QString title = RegisteredTitle(key);
    for (;;) {
        if (std::optional<QString> path = StartupFilmOnDisc())
            return path;
        if (title.isEmpty() || !AskForDisc(title, parent))
            return std::nullopt;
    }
}

std::optional<QString> FilmPathForKey(const QString& key) {
    if (const std::optional<QString> file = UserFilms::FilmFile(key))
        return StillInPlace(key, *file) ? file : std::nullopt;
    return LocateFilm(key);
}

void PreloadStartupFilm() {
    try {
        if (const std::optional<QString> path = StartupFilmInPlace())
            TActiveMovie::Preload(*path);
    } catch (const std::runtime_error& error) {
        // Opening the film reports the file that cannot be read.
        qCInfo(lcStudy) << "the start-up film is not preloaded:" << error.what();
    }
}

} // namespace tavora
