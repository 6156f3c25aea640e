#pragma once

#include <QString>
#include <cstdint>

namespace tavora {

// Times are seconds from the start of the film, as the playback control reports them.

struct SplitTime {
    uint16_t hours = 0; // not limited to 24
    uint16_t minutes = 0;
    uint16_t seconds = 0;
    uint16_t hundredths = 0;
};

// Hours, minutes, seconds and hundredths, each with its fraction cut off. Negative times count as
// 0; times beyond 65535 hours are held at 65535:59:59.99 so that no field wraps.
SplitTime SplitSeconds(double time);

double JoinSeconds(uint16_t hours, uint16_t minutes, uint16_t seconds, uint16_t hundredths);

// "hh:nn:ss" with the fraction of a second cut off (59.99 shows as "00:00:59"). From 100 hours on
// the hours take as many digits as they need.
QString FormatSeconds(double time);

// Whole seconds with the fraction cut off towards zero: the position bar's value, the favourites'
// times, the captured picture's name. NaN gives 0; values beyond int range are held at its ends.
int TruncateSeconds(double time);

// Whole seconds rounded to the nearest, halves to the even neighbour (2.5 gives 2, 3.5 gives 4):
// the position bar's maximum from the film's length. NaN gives 0; held at int range as above.
int RoundSecondsHalfEven(double time);

} // namespace tavora
