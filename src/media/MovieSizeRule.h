#pragma once

#include <QSize>

namespace tavora {

// The sizes of the control's MovieWindowSize modes: 0 the film's size, 1 double, 2/3/4 a
// sixteenth/quarter/half of the screen's area in the film's proportions.
class MovieSizeRule {
public:
    enum Mode {
        FilmSize = 0,
        DoubleSize = 1,
        SixteenthOfScreen = 2,
        QuarterOfScreen = 3,
        HalfOfScreen = 4
    };

    // Throws std::out_of_range for a mode outside 0..4; an empty film size gives an empty size.
    static QSize SizeFor(int mode, QSize film, QSize screen);
};

} // namespace tavora
