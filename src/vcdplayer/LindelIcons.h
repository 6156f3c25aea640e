#pragma once

#include <QIcon>

namespace lindel {

// Pictures of the buttons only this player's console has; the others come from
// tavora::ConsoleIcons. Drawn on the spot in the same ink and size.
class LindelIcons {
public:
    enum Picture {
        AutoOpen,   // a disc under a magnifying glass: find the disc's film
        PlayWindow, // a window showing a film
        WindowSize, // a small window growing into a large one
        ScanBack,   // three arrow heads back: jump several seconds
        ScanForward,
        PrevFile, // a page with an arrow back: the play list's previous film
        NextFile,
        Option, // a gear wheel
        Help,   // a question mark in a circle
        About   // an "i" in a circle
    };

    static QIcon Icon(Picture picture);
};

} // namespace lindel
