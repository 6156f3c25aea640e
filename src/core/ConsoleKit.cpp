/*
 * Builds the buttons and speed items of a console and turns key presses into console commands.
 * ConsoleKeyPreview filters the events of the whole application, keeps the key presses that
 * IsFirstKeyReceiver accepts for its console, translates them with ConsoleKeyOf and passes the
 * command to its handler. The handler's answer decides whether the key still reaches the control
 * it was sent to.
 */
#include "core/ConsoleKit.h"

#include "platform/KeyPreview.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

namespace tavora {

QToolButton* NewPictureButton(QWidget* row, const QString& name, const QString& hint,
                              const QIcon& icon, int size) {
    auto* button = new QToolButton(row);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setFixedSize(size, size);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QList<QAction*> AddRateItems(QMenu* menu, std::span<const int> tags, int checkedTag,
                             const QString& namePrefix) {
    QList<QAction*> items;
    for (const int tag : tags) {
        // A tag of 13 gives "130%". No exclusive group is set up here, so whoever handles a choice
        // must untick the other items.
        const QString percent = QString::number(tag * 10);
        QAction* item = menu->addAction(percent + "%");
        item->setObjectName(namePrefix + percent);
        item->setCheckable(true);
        item->setChecked(tag == checkedTag);
        item->setData(tag);
        items.append(item);
    }
    return items;
}

ConsoleKey ConsoleKeyOf(int key, Qt::KeyboardModifiers modifiers) {
    // Other modifiers are ignored, so Shift+F8 still counts as F8.
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    if (ctrl) {
        switch (key) {
        case Qt::Key_Left:
            return shift ? ConsoleKey::First : ConsoleKey::Back;
        case Qt::Key_Right:
            return shift ? ConsoleKey::Last : ConsoleKey::Forward;
        case Qt::Key_R:
            return ConsoleKey::Play;
        case Qt::Key_P:
            return ConsoleKey::Pause;
        case Qt::Key_S:
            return ConsoleKey::Stop;
        default:
            // Ctrl with another key stops here, so Ctrl+F8 does not fall through to the function
            // keys below.
            return ConsoleKey::None;
        }
    }
    switch (key) {
    case Qt::Key_F8:
        return ConsoleKey::AddFavourite;
    case Qt::Key_F9:
        return ConsoleKey::Favourites;
    case Qt::Key_F10:
        return ConsoleKey::Capture;
    case Qt::Key_F11:
        return ConsoleKey::PlayWindow;
    default:
        return ConsoleKey::None;
    }
}

bool IsControlCommand(ConsoleKey command) {
    switch (command) {
    case ConsoleKey::First:
    case ConsoleKey::Last:
    case ConsoleKey::Back:
    case ConsoleKey::Forward:
    case ConsoleKey::Play:
    case ConsoleKey::Pause:
    case ConsoleKey::Stop:
        return true;
    default:
        return false;
    }
}

ConsoleKeyPreview::ConsoleKeyPreview(QWidget* console, Handler handler)
    : QObject(console), console_(console), handler_(std::move(handler)) {
    // Installed on the application because a filter on the console alone would not see a key
    // before its focused child does.
    qApp->installEventFilter(this);
}

ConsoleKeyPreview::~ConsoleKeyPreview() {
    qApp->removeEventFilter(this);
}

bool ConsoleKeyPreview::eventFilter(QObject* watched, QEvent* event) {
    // The console sees a key before the control it was sent to.
    if (event->type() != QEvent::KeyPress || !IsFirstKeyReceiver(watched, console_))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const ConsoleKey command = ConsoleKeyOf(key->key(), key->modifiers());
    if (command == ConsoleKey::None)
        return false;
    // Stays false when the handler throws before it answers and RunGuarded catches that, so the
    // key then goes on to its receiver.
    bool usedUp = false;
    RunGuarded([&] { usedUp = handler_(command); });
    return usedUp;
}

} // namespace tavora
