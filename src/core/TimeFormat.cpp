/*
 * Converts between film times in seconds and clock fields or whole seconds. Formatting goes
 * through SplitSeconds, and both roundings end in ClampToInt, so NaN and out-of-range times never
 * reach a raw cast.
 */
#include "core/TimeFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavora {
namespace {

// 235929599, the largest time whose hours still fit uint16_t.
constexpr int kMaxWholeSeconds = 65535 * 3600 + 59 * 60 + 59;

// Converts a whole-valued double to int without the undefined behaviour of an out-of-range cast.
int ClampToInt(double whole) {
    // Tested first because NaN fails both range comparisons and would reach the cast.
    if (std::isnan(whole))
        return 0;
    if (whole >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (whole <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

} // namespace

SplitTime SplitSeconds(double time) {
    if (!(time > 0)) // negative, zero or NaN
        return {};
    const int whole = std::min(TruncateSeconds(time), kMaxWholeSeconds);
    // At the cap the remainder can be far above one second; 0.99 keeps the hundredths at 99 or
    // less.
    const double fraction = whole == kMaxWholeSeconds ? std::min(time - whole, 0.99) : time - whole;
    SplitTime split;
    split.hours = static_cast<uint16_t>(whole / 3600);
    split.minutes = static_cast<uint16_t>(whole / 60 % 60);
    split.seconds = static_cast<uint16_t>(whole % 60);
    split.hundredths = static_cast<uint16_t>(std::trunc(fraction * 100));
    return split;
}

double JoinSeconds(uint16_t hours, uint16_t minutes, uint16_t seconds, uint16_t hundredths) {
    // Fields are not checked against 59: 90 minutes simply count as 5400 seconds.
    const int64_t whole = int64_t{hours} * 3600 + int64_t{minutes} * 60 + seconds;
    return static_cast<double>(whole) + hundredths * 0.01;
}

QString FormatSeconds(double time) {
    const SplitTime split = SplitSeconds(time);
    return QStringLiteral("%1:%2:%3")
        .arg(split.hours, 2, 10, QLatin1Char('0'))
        .arg(split.minutes, 2, 10, QLatin1Char('0'))
        .arg(split.seconds, 2, 10, QLatin1Char('0'));
}

int TruncateSeconds(double time) {
    return ClampToInt(std::trunc(time));
}

int RoundSecondsHalfEven(double time) {
    const double below = std::floor(time);
    const double rest = time - below;
    double rounded = rest < 0.5 ? below : below + 1;
    // Corrects a half that was rounded up from an even number. For -2.5, below is -3, which is
    // odd, so -2 stands.
    if (rest == 0.5 && std::fmod(below, 2.0) == 0)
        rounded = below;
    return ClampToInt(rounded);
}

} // namespace tavora
