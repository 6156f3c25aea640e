#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tavora {

class ConsolePlayWindow;
class TfrmConsole;

// Outcome of the film selection: a film chosen by title, cancelled, or browse for a file instead.
struct FilmChoice {
    enum Result { Ok, Cancel, Browse };
    Result result = Cancel;
    QString title; // valid with Ok
    QString key;   // FilmKey, valid with Ok
};

// The windows the classroom console opens but that live in the study library.
struct ConsoleParts {
    // Creates the play window of a film to open (shown by its OpenMovie).
    std::function<ConsolePlayWindow*(TfrmConsole& console)> createPlayWindow;
    // Shows the film selection modally over the parent.
    std::function<FilmChoice(QWidget* parent)> selectFilm;
};

} // namespace tavora
