#pragma once

#include <QIcon>

namespace tavora {

// Pictures of the console's buttons, drawn on the spot so that no image file has to ship.
class ConsoleIcons {
public:
    enum Picture {
        Play,
        Pause,
        Stop,
        Rate,
        First,
        Prev,
        Next,
        Last,
        FullScreen,
        Repeat,
        GoToBookMark,
        AddBookMark,
        Speaker,
        LoudSpeaker,
        Capture,
        SelectionStart,
        SelectionEnd,
        SelectionCancel,
        GoTo,
        Open,
        Close
    };

    static QIcon Icon(Picture picture);
};

} // namespace tavora
