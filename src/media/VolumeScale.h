#pragma once

namespace tavora {

// The control's volume is an attenuation in hundredths of a decibel (0 loudest, -10000 silent),
// i.e. an amplitude of 10^(volume/2000). libmpv's volume property is cubic: its gain is
// (v/100)^3. So v = 100 * 10^(volume/6000) gives exactly the requested amplitude; -10000 is
// taken as silence (v = 0).
class VolumeScale {
public:
    static constexpr int Loudest = 0;
    static constexpr int Silent = -10000;

    // Throws std::out_of_range outside Silent..Loudest.
    static double ToMpvVolume(int hundredthsOfDecibel);
};

} // namespace tavora
