#pragma once

namespace tavora {

// How a held scan button speeds up: the seconds of each step and the time between steps grow
// with the ticks since the press. Reset on release.
class ScanAcceleration {
public:
    static constexpr int FirstInterval = 200; // milliseconds between the first steps

    // One timer tick has passed (after its step).
    void Tick();
    void Reset();

    int Interval() const { return interval_; }
    int Step() const { return step_; } // seconds
    int Ticks() const { return ticks_; }

private:
    int ticks_ = 0;
    int interval_ = FirstInterval;
    int step_ = 1;
};

} // namespace tavora
