#pragma once

#include <optional>

namespace tavora {

class TSubTitle;

// The play window's "pause at each sentence's end": told by the subtitle tick where the film is,
// it says when to pause because the sentence on display has ended (the next sentence has
// started), so that the learner can read it and look its words up before playing on. The film is
// then held just before that end: the sentence found at the position stays the one on display,
// and a redisplay (hidden words switched, a resize) shows it again rather than the next one.
//
// Only a film playing across the end counts: a seek or a step to another sentence does not, and
// nothing pauses while the listening practice or test walks the timeline. Playing on from the hold
// goes on into the next sentence; going back before the hold makes the end count again. The last
// sentence lasts to the end of the film and sentences without English text are not waited after.
class TSentenceEndPause {
public:
    // How far from the last tick the film may have moved and still have played across an end: a
    // tick is 100 ms, a late one a few times that.
    static constexpr double MaxTickStep = 0.5;
    // How far before the end the paused film is held.
    static constexpr double HoldBeforeEnd = 0.001;

    explicit TSentenceEndPause(const TSubTitle& subtitle);

    // The option is on.
    bool On = false;

    // One tick, before the sentence at the position is displayed: whether the film is running,
    // the sentence on display (-1 for none) and whether the film goes on past its end (repeat mode
    // sends it back until the last play). Returns the position to pause the film at, or nothing.
    // A film that is not running is only followed: moving it is the learner's doing.
    std::optional<double> Tick(double position, bool running, int shownIndex, bool goesOn);

    // The listening practice or test runs; when it ends, the film is wherever it left it.
    void SetListening(bool on);
    // The film was sent to another sentence on purpose.
    void FilmMoved();

private:
    const TSubTitle& subtitle_;
    bool listening_ = false;
    std::optional<double> lastPosition_;
    int heldIndex_ = -1; // the sentence whose end the film is held at, -1 for none
    double heldAt_ = 0;
};

} // namespace tavora
