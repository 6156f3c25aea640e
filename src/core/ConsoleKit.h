#pragma once

#include "platform/ErrorReport.h"

#include <QAbstractButton>
#include <QAction>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <span>
#include <type_traits>

class QIcon;
class QMenu;
class QToolButton;
class QWidget;

namespace tavora {

// What both players' consoles build alike: picture buttons, speed items, handlers run guarded and
// the keys their key preview knows.

// A flat picture button of a console's button rows: square, its hint as tool tip and status tip,
// never taking the focus from the film.
QToolButton* NewPictureButton(QWidget* row, const QString& name, const QString& hint,
                              const QIcon& icon, int size);

// Checkable speed items, one per tag (a tenth of the normal speed), captioned "<tag × 10>%" and
// named namePrefix + "<tag × 10>", with the item of checkedTag ticked; each carries its tag as
// data.
QList<QAction*> AddRateItems(QMenu* menu, std::span<const int> tags, int checkedTag,
                             const QString& namePrefix);

namespace detail {
template <class Owner, class Handler> void RunHandler(Owner* owner, const Handler& handler) {
    RunGuarded([&] {
        if constexpr (std::is_member_function_pointer_v<Handler>)
            (owner->*handler)();
        else
            handler();
    });
}
} // namespace detail

// Runs the handler (a member function of the owner, or a callable) guarded on each click or
// trigger; the owner is also the connection's context.
template <class Owner, class Handler>
void OnClick(QAbstractButton* button, Owner* owner, Handler handler) {
    QObject::connect(button, &QAbstractButton::clicked, owner,
                     [owner, handler](bool) { detail::RunHandler(owner, handler); });
}
template <class Owner, class Handler>
void OnTrigger(QAction* action, Owner* owner, Handler handler) {
    QObject::connect(action, &QAction::triggered, owner,
                     [owner, handler](bool) { detail::RunHandler(owner, handler); });
}

// The console commands that have keys, the same in both players.
enum class ConsoleKey {
    None,
    First,        // Ctrl+Shift+Left
    Last,         // Ctrl+Shift+Right
    Back,         // Ctrl+Left
    Forward,      // Ctrl+Right
    Play,         // Ctrl+R
    Pause,        // Ctrl+P
    Stop,         // Ctrl+S
    AddFavourite, // F8
    Favourites,   // F9
    Capture,      // F10
    PlayWindow,   // F11
};
ConsoleKey ConsoleKeyOf(int key, Qt::KeyboardModifiers modifiers);
// The Ctrl commands are the console's own; the function keys also reach the focused control.
bool IsControlCommand(ConsoleKey command);

// The key preview of a console: every key pressed in the console's window is seen first by the
// handler, which says whether the key was used up.
class ConsoleKeyPreview : public QObject {
public:
    using Handler = std::function<bool(ConsoleKey command)>;
    ConsoleKeyPreview(QWidget* console, Handler handler);
    ~ConsoleKeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* console_;
    Handler handler_;
};

} // namespace tavora
