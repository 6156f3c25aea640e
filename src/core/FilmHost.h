#pragma once

#include <QString>

class QWidget;

namespace tavora {

class TActiveMovie;

// What a console offers the dialogs shared by both players (favourites, go-to, capture, About):
// the film being played and the console's time display.
class FilmHost {
public:
    virtual ~FilmHost() = default;

    // Control of the film being played; null when no film is open.
    virtual TActiveMovie* Movie() const = 0;
    // FilmKey of the film being played; empty when no film is open.
    virtual QString FilmKey() const = 0;
    // The window that shows the film; null when no film is open.
    virtual QWidget* PlayWindow() const = 0;
    // The console's window, parent of the shared dialogs.
    virtual QWidget* ConsoleWindow() = 0;
    // Shows the control's selection (as read back from it) in the console's start and end labels.
    virtual void ShowSelection() = 0;
};

} // namespace tavora
