#pragma once

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <initializer_list>

namespace tavora {

// Keys that close a window wherever its focus is, as Esc closes the dialogs of a desktop program.
inline void CloseOnKeys(QWidget* window, std::initializer_list<QKeySequence> keys) {
    for (const QKeySequence& key : keys)
        QObject::connect(new QShortcut(key, window), &QShortcut::activated, window,
                         &QWidget::close);
}

} // namespace tavora
