/*
 * Moves a frame left or up to fit, then clamps at 0, so an oversized window keeps its top-left
 * corner visible.
 */
#include "core/ScreenPlacement.h"

#include <algorithm>

namespace tavora {

QPoint KeptOnScreen(const QRect& frame, const QSize& screen) {
    int left = frame.left();
    int top = frame.top();
    if (left + frame.width() > screen.width())
        left = screen.width() - frame.width();
    if (top + frame.height() > screen.height())
        top = screen.height() - frame.height();
    return {std::max(0, left), std::max(0, top)};
}

} // namespace tavora
