#pragma once

namespace tavora {

class TActiveMovie;

// What a study window may change in the film while it runs: the play state, the position and the
// selection. Taken before the window opens and put back however the window is left.
struct FilmState {
    int State = 0; // as TActiveMovie::CurrentState
    double Position = 0;
    double SelectionStart = 0;
    double SelectionEnd = 0;

    static FilmState Of(const TActiveMovie& movie);
    // The film must be open.
    void RestoreTo(TActiveMovie& movie) const;
};

} // namespace tavora
