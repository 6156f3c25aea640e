#pragma once

#include <QIcon>

namespace tavora {

// Pictures of the subtitle panel's tool buttons, drawn on the spot so that no image file ships.
class SubtitlePanelIcons {
public:
    enum Picture {
        Listen,
        Test,
        Glossary,
        Up,
        Down,
        Option,
        EngText,
        ChiText,
        DefChiText,
        HideWord,
        Console
    };

    static QIcon Icon(Picture picture);
};

} // namespace tavora
