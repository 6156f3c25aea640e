#pragma once

namespace tavora {

// The film position as the subtitle tick reads and moves it, in seconds.
class FilmClock {
public:
    virtual ~FilmClock() = default;
    virtual double CurrentPosition() const = 0;
    virtual void SetCurrentPosition(double seconds) = 0;
    // Seconds from one frame of the picture to the next; 0 when the film has none or it is unknown.
    virtual double FrameDuration() const = 0;
};

} // namespace tavora
