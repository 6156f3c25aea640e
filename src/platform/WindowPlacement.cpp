/*
 * Moves a window next to a rectangle, within the available area of the screen under the
 * rectangle's centre, or of the primary screen.
 */
#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace tavora {

void PlaceBeside(QWidget& window, const QRect& asking) {
    const QScreen* on = asking.isValid() ? QGuiApplication::screenAt(asking.center()) : nullptr;
    const QRect screen = (on ? on : QGuiApplication::primaryScreen())->availableGeometry();
    QPoint place(asking.right() + 1, asking.top());
    if (place.x() + window.width() > screen.right())
        place.setX(std::max(screen.left(), asking.left() - window.width() - 1));
    // The inner max keeps clamp's upper bound from falling below its lower one when the window is
    // taller than the screen.
    place.setY(std::clamp(place.y(), screen.top(),
                          std::max(screen.top(), screen.bottom() - window.height())));
    window.move(place);
}

} // namespace tavora
