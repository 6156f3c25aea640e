#pragma once

#include "study/FilmClock.h"

namespace tavora {

class TActiveMovie;

// The position of the film a playback control plays.
class MovieClock : public FilmClock {
public:
    explicit MovieClock(TActiveMovie& movie) : movie_(movie) {}

    double CurrentPosition() const override;
    void SetCurrentPosition(double seconds) override;
    double FrameDuration() const override;

private:
    TActiveMovie& movie_;
};

} // namespace tavora
