#include "study/SentenceEndPause.h"

#include "study/SubTitle.h"

#include <algorithm>
#include <utility>

namespace tavora {

namespace {

// A seek back by less than this from the hold is a control reading the position back a hair
// early, not the learner going back.
constexpr double BackTolerance = 0.05;

} // namespace

TSentenceEndPause::TSentenceEndPause(const TSubTitle& subtitle) : subtitle_(subtitle) {}

std::optional<double> TSentenceEndPause::Tick(double position, bool running, int shownIndex,
                                              bool goesOn) {
    const std::optional<double> last = std::exchange(lastPosition_, position);
    if (shownIndex < 0)
        return std::nullopt;
    if (shownIndex != heldIndex_ || position < heldAt_ - BackTolerance)
        heldIndex_ = -1;
    const auto& entries = subtitle_.Entries();
    if (!On || !running || listening_ || shownIndex + 1 >= static_cast<int>(entries.size()))
        return std::nullopt;
    const double end = entries[shownIndex + 1].Start;
    const bool playedAcross =
        last && *last < end && end <= position && position - *last <= MaxTickStep;
    if (!playedAcross || !goesOn || heldIndex_ == shownIndex || entries[shownIndex].EngOffset < 0)
        return std::nullopt;
    heldIndex_ = shownIndex;
    heldAt_ = std::max(entries[shownIndex].Start, end - HoldBeforeEnd);
    return heldAt_;
}

void TSentenceEndPause::SetListening(bool on) {
    listening_ = on;
    FilmMoved();
}

void TSentenceEndPause::FilmMoved() {
    lastPosition_.reset();
    heldIndex_ = -1;
}

} // namespace tavora
