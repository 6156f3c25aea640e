#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

class QWidget;

namespace tavora {

// What a play window asks of the console that drives it, beyond the film itself (which it
// reaches through the PlayerSession).
class PlayWindowHost {
public:
    virtual ~PlayWindowHost() = default;

    // The console's window: the play window first appears below it.
    virtual QWidget* ConsoleWindow() = 0;
    // Brings the console to the front (F11, the console's menu item).
    virtual void ShowConsole() = 0;
    // A mouse button went down on the picture, at a point on the screen: the console decides
    // whether it comes to the front and shows its context menu.
    virtual void FilmMouseDown(Qt::MouseButton button, const QPoint& globalPos) = 0;
    // The console's commands that the play window offers too (F8, F9, F10 and its menu).
    virtual void AddFavourite() = 0;
    virtual void OrganiseFavourites() = 0;
    virtual void Capture() = 0;
    // A hint of one of the play window's controls, for the console's status bar.
    virtual void ShowHint(const QString& hint) = 0;
};

} // namespace tavora
