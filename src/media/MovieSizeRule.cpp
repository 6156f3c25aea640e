/*
 * Computes the window size for a mode, from the film's size alone or from a share of the screen's
 * area.
 */
#include "media/MovieSizeRule.h"

#include <cmath>
#include <stdexcept>

namespace tavora {

QSize MovieSizeRule::SizeFor(int mode, QSize film, QSize screen) {
    if (mode < FilmSize || mode > HalfOfScreen)
        throw std::out_of_range("movie window size must lie between 0 and 4");
    if (film.isEmpty())
        return {};
    if (mode == FilmSize)
        return film;
    if (mode == DoubleSize)
        return film * 2;

    static constexpr double kAreaShare[] = {1.0 / 16, 1.0 / 4, 1.0 / 2};
    const double area =
        double(screen.width()) * screen.height() * kAreaShare[mode - SixteenthOfScreen];
    const double aspect = double(film.width()) / film.height();
    // Solves width * height = area with width / height = aspect. A 352 x 288 film on a quarter of
    // 1920 x 1080 has area 518400 and aspect 1.222, which gives 796 x 651.
    const double width = std::sqrt(area * aspect);
    return {int(std::lround(width)), int(std::lround(width / aspect))};
}

} // namespace tavora
