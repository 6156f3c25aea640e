/*
 * Turns an attenuation into a volume for libmpv after checking its range.
 */
#include "media/VolumeScale.h"

#include <cmath>
#include <stdexcept>

namespace tavora {

double VolumeScale::ToMpvVolume(int hundredthsOfDecibel) {
    if (hundredthsOfDecibel > Loudest || hundredthsOfDecibel < Silent)
        throw std::out_of_range("volume must lie between -10000 and 0");
    // The formula alone would still give about 2.15 here.
    if (hundredthsOfDecibel == Silent)
        return 0.0;
    // For example, -2000 gives about 46.4.
    return 100.0 * std::pow(10.0, hundredthsOfDecibel / 6000.0);
}

} // namespace tavora
