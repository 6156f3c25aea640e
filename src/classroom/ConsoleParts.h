#pragma once

#include "study/FilmRequest.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace tavora {

class PlayWindowHost;
class PlayerSession;
class SessionPlayWindow;

// The parts of the classroom that the console uses but that live on the study side.
struct ConsoleParts {
    // Creates the play window of a film to open (shown by its OpenMovie).
    std::function<SessionPlayWindow*(PlayerSession& session, PlayWindowHost& host)>
        createPlayWindow;
    // Classroom mode: the film the open command opens (selection, disc, insert-disc prompt).
    std::function<FilmRequest(QWidget* parent)> chooseFilm;
    // Classroom mode: the film named on the command line, once found (else nothing opens).
    std::function<std::optional<QString>(QWidget* parent)> startupFilm;
    // Classroom mode: lets the learner add a film of their own (the file menu's add item); the
    // film added, to open, or nothing when none was.
    std::function<std::optional<QString>(QWidget* parent)> addFilm;
    // The hidden-word settings dialog, shown modally (the console's hidden item).
    std::function<void(QWidget* parent)> editHiddenWords;
};

} // namespace tavora
