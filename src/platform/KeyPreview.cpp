/*
 * Tests a watched object against Qt's current focus; with no focused widget or active window the
 * answer is false.
 */
#include "platform/KeyPreview.h"

#include <QApplication>
#include <QWidget>

namespace tavora {

bool IsFirstKeyReceiver(const QObject* watched, const QWidget* window) {
    const QWidget* first = QApplication::focusWidget();
    if (!first)
        first = QApplication::activeWindow();
    return first && watched == first && first->window() == window;
}

} // namespace tavora
