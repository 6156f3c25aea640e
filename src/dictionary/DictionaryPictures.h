#pragma once

#include <QIcon>
#include <QPixmap>

namespace tavora {

// Pictures of the dictionary windows, drawn on the spot so that no image file ships.
class DictionaryPictures {
public:
    // Simple dictionary: the window's background, 367 x 259, with the history button's face at
    // HistoryButtonPlace drawn into it, and the button's pressed look.
    static constexpr QSize SimpleDictionarySize{367, 259};
    static constexpr QRect HistoryButtonPlace{228, 2, 21, 34};
    static QPixmap SimpleDictionaryBackground();
    static QPixmap HistoryButtonDown();

    // Glyphs of the word history's buttons.
    enum Glyph { Remove, Save, Close };
    static QIcon ButtonGlyph(Glyph glyph);
};

} // namespace tavora
