#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tavora {

// Top-left corner that keeps a window of the frame wholly on a screen of the size, as far as it
// fits; a window larger than the screen goes to 0, 0.
QPoint KeptOnScreen(const QRect& frame, const QSize& screen);

} // namespace tavora
