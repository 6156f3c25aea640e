#pragma once

#include "study/FilmRequest.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace tavora {

// Outcome of the film selection: a film chosen by title, cancelled, or browse for a file instead.
struct FilmChoice {
    enum Result { Ok, Cancel, Browse };
    Result result = Cancel;
    QString title; // valid with Ok
    QString key;   // FilmKey, valid with Ok
};

using FilmSelection = std::function<FilmChoice(QWidget* parent)>;

// The classroom's open command: the film chosen in the selection, found on a CD-ROM drive,
// asking for its disc until it is there or the user gives up. A film the learner added opens
// from the file it was added from; when that file is gone the learner is told which it was.
FilmRequest ChooseClassroomFilm(QWidget* parent, const FilmSelection& select);

// The film named on the command line: on the disc drive under its key, asking for its disc
// (when it has a registered title) until it is there or the user gives up; a film the learner
// added, from its file.
std::optional<QString> FindStartupFilm(QWidget* parent);

// Where the film of the key is now, asking nothing: a film the learner added in its file when that
// is still the same film, any other on the CD-ROM drives. Nothing when it is in neither place.
std::optional<QString> FilmPathForKey(const QString& key);

// When the film named on the command line is in place already (on the disc drive, or a film the
// learner added in its file), starts loading it in the playback engine kept at start-up, so that
// its play window shows it sooner (see TActiveMovie::Preload). Asks nothing and reports nothing.
void PreloadStartupFilm();

} // namespace tavora
