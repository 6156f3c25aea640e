#pragma once

#include <QColor>
#include <QFont>
#include <memory>

namespace tavora {

// A font a run carries of its own, with the colour it draws in.
struct RunFont {
    QFont Font;
    QColor Color;
};

// One laid-out piece of a line in a TMLField. The box is inclusive and lies in the unscrolled
// text plane: Right = Left + width - 1, Bottom = Top + line height - 1. An empty run has
// Right = Left - 1, so no point ever hits it.
struct TextRun {
    // First byte of the run's text; not zero-terminated at the run's end. It points into the
    // field's own text store or into text a companion keeps alive until the field is cleared.
    const char* Text = nullptr;
    // Own font; when set the run draws with it and its colour. Shared so that copies of the run
    // (hit results) stay valid; the field drops its references when it is cleared.
    std::shared_ptr<const RunFont> Font;
    // Free for the field's user; the field never reads it.
    int Tag = 0;
    // Text colour when the run has no font of its own: the field's font colour when it was made.
    QColor Color;
    int Len = 0;
    int Left = 0;
    int Top = 0;
    int Right = -1;
    int Bottom = -1;
};

// A stretch of a run drawn apart from the rest of it, in its own colour, underlined, or both. Left
// and Right are pixels from the run's Left (Right excluded), so moving the run moves its marks.
struct RunMark {
    int Run = 0; // index of the run in its field
    int Left = 0;
    int Right = 0;
    QColor Color; // invalid: the run's own colour
    bool Underline = false;
};

// The run under a point and the character under it: byte offset and byte length within the run's
// text. Offset and Length are 0 when the point lies in the box but on no character.
struct RunHit {
    TextRun Run;
    int Offset = 0;
    int Length = 0;
};

} // namespace tavora
