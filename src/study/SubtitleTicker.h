#pragma once

#include <QByteArray>
#include <optional>

namespace tavora {

class FilmClock;
class TSubTitle;

// A sentence to put on display, with its own texts.
struct ShownSentence {
    int Index = -1;
    QByteArray English;
    QByteArray Chinese;
};

// The play window's subtitle logic: matches the film position to the timeline, repeats sentences
// in repeat mode and steps from sentence to sentence. It works on the window's ShownIndex and
// PlayedTimes, which other windows reset too.
class TSubtitleTicker {
public:
    // Count after a manual step, so that arriving at the chosen sentence is not repeated backwards.
    static constexpr int PlayedTimesAfterStep = 10000;

    TSubtitleTicker(TSubTitle& subtitle, FilmClock& clock, int& shownIndex, int& playedTimes);

    // Repeat each sentence RepeatTimes times before the film goes on.
    bool RepeatMode = false;

    // One tick: the sentence to display now, or nothing when the display stays as it is (no
    // sentence at the position, the one shown, or the film was sent back to repeat). While the
    // sentence does not change, this reads the position and searches the timeline, nothing more.
    // Throws SubtitleError when a text cannot be read; ShownIndex then keeps its value.
    std::optional<ShownSentence> Tick();

    // Moves the film to the start of the previous or next sentence that has English text, starting
    // from the timeline's CurrentIndex: to the first frame that begins there or after, so that the
    // picture shown is the sentence's own. False, with the film left alone, at either end.
    bool StepBack();
    bool StepForward();

    // Whether the film goes on when the sentence on display ends, rather than being sent back to
    // hear it again.
    bool GoesOnAfterShown() const;

    // A repeat count chosen in the options menu; the sentence playing is heard once more.
    void ChooseRepeatCount(int times);

private:
    int SentenceAt(double position) const;
    bool RepeatJumpsBack(int index);
    bool Step(bool forward);
    void MoveTo(double start, double nudge);

    TSubTitle& subtitle_;
    FilmClock& clock_;
    int& shownIndex_;
    int& playedTimes_;
};

} // namespace tavora
