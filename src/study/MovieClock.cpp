/*
 * Answers the film clock's position and frame-length calls by passing each one straight to the
 * playback control.
 */
#include "study/MovieClock.h"

#include "media/ActiveMovie.h"

namespace tavora {

double MovieClock::CurrentPosition() const {
    return movie_.CurrentPosition();
}

void MovieClock::SetCurrentPosition(double seconds) {
    movie_.SetCurrentPosition(seconds);
}

double MovieClock::FrameDuration() const {
    return movie_.FrameDuration();
}

} // namespace tavora
