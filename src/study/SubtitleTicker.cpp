#include "study/SubtitleTicker.h"

#include "study/FilmClock.h"
#include "study/ReptTime.h"
#include "study/StudySettings.h"
#include "study/SubTitle.h"

#include <algorithm>
#include <cmath>

namespace tavora {

namespace {

// Added to a start the control does not read back exactly, so that the search does not land on
// the sentence before.
constexpr double StepNudge = 0.0001;
constexpr double RepeatNudge = 0.000001;
// Part of a frame by which a time may miss a frame's start through rounding and still be on it.
constexpr double FrameSlack = 0.000001;

// The start of the first frame that begins at or after the time; the time itself when the frames
// are unknown.
double FirstFrameFrom(double seconds, double frameDuration) {
    if (frameDuration <= 0)
        return seconds;
    // Not below the time, which the frame's start may miss by a rounding.
    return std::max(seconds, std::ceil(seconds / frameDuration - FrameSlack) * frameDuration);
}

} // namespace

TSubtitleTicker::TSubtitleTicker(TSubTitle& subtitle, FilmClock& clock, int& shownIndex,
                                 int& playedTimes)
    : subtitle_(subtitle), clock_(clock), shownIndex_(shownIndex), playedTimes_(playedTimes) {}

int TSubtitleTicker::SentenceAt(double position) const {
    const auto& entries = subtitle_.Entries();
    const auto after =
        std::upper_bound(entries.begin(), entries.end(), position,
                         [](double at, const SubtitleEntry& entry) { return at < entry.Start; });
    return static_cast<int>(after - entries.begin()) - 1;
}

std::optional<ShownSentence> TSubtitleTicker::Tick() {
    const double position = clock_.CurrentPosition();
    const int found = SentenceAt(position);
    // The sentence shown and the timeline already on it (a study window may have walked it away):
    // nothing to fetch.
    if (found == -1 || (found == shownIndex_ && subtitle_.CurrentIndex() == found))
        return std::nullopt;

    ShownSentence sentence;
    sentence.Index = subtitle_.FindSentence(position, sentence.English, sentence.Chinese);
    if (sentence.Index == -1 || sentence.Index == shownIndex_)
        return std::nullopt;
    if (RepeatMode && RepeatJumpsBack(sentence.Index))
        return std::nullopt;
    shownIndex_ = sentence.Index;
    return sentence;
}

bool TSubtitleTicker::RepeatJumpsBack(int index) {
    ++playedTimes_;
    if (playedTimes_ > Study.RepeatTimes) {
        playedTimes_ = 1;
        return false;
    }
    if (index == 0)
        return false;
    double start = 0;
    QByteArray english;
    QByteArray chinese;
    subtitle_.GetSentence(index - 1, start, english, chinese);
    if (english.isEmpty())
        return false;
    MoveTo(start, RepeatNudge);
    return true;
}

bool TSubtitleTicker::StepBack() {
    return Step(false);
}

bool TSubtitleTicker::StepForward() {
    return Step(true);
}

bool TSubtitleTicker::Step(bool forward) {
    double start = 0;
    QByteArray english;
    QByteArray chinese;
    do {
        const bool stepped = forward ? subtitle_.NextSentence(start, english, chinese)
                                     : subtitle_.PrevSentence(start, english, chinese);
        if (!stepped)
            return false;
    } while (english.isEmpty());
    playedTimes_ = PlayedTimesAfterStep;
    MoveTo(FirstFrameFrom(start, clock_.FrameDuration()), StepNudge);
    return true;
}

void TSubtitleTicker::MoveTo(double start, double nudge) {
    clock_.SetCurrentPosition(start);
    if (clock_.CurrentPosition() != start)
        clock_.SetCurrentPosition(start + nudge);
}

bool TSubtitleTicker::GoesOnAfterShown() const {
    // The repeat rule counts the crossing first and goes on once the count exceeds RepeatTimes.
    return !RepeatMode || playedTimes_ >= Study.RepeatTimes;
}

void TSubtitleTicker::ChooseRepeatCount(int times) {
    playedTimes_ = 0;
    Study.RepeatTimes = times;
}

} // namespace tavora
