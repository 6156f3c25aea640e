#pragma once

// Whether a key closes a window as the user meets it: shown, active, the key pressed.

#include <QKeySequence>
#include <QTest>
#include <QWidget>

namespace tavora::test {

inline bool ClosesOnKey(QWidget& window, const QKeySequence& key) {
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return false;
    QTest::keySequence(&window, key);
    return !window.isVisible();
}

} // namespace tavora::test
