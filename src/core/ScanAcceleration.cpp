/*
 * Speeds up a held scan by tick count: after the tenth tick, 10-second steps come every 10 ms.
 */
#include "core/ScanAcceleration.h"

namespace tavora {

void ScanAcceleration::Tick() {
    ++ticks_;
    if (ticks_ == 3) {
        interval_ = 100;
    } else if (ticks_ == 5) {
        interval_ = 50;
        step_ = 3;
    } else if (ticks_ == 10) {
        interval_ = 10;
        step_ = 10;
    }
}

void ScanAcceleration::Reset() {
    *this = ScanAcceleration();
}

} // namespace tavora
