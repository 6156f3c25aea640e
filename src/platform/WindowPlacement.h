#pragma once

#include <QRect>

class QWidget;

namespace tavora {

// Moves the window beside the asking window's frame: to its right, or to its left when the
// screen has no room there, top edges level and wholly on the asking window's screen; so that a
// window opened from another covers none of its controls.
void PlaceBeside(QWidget& window, const QRect& asking);

} // namespace tavora
