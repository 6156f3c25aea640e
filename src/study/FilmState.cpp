#include "study/FilmState.h"

#include "media/ActiveMovie.h"

namespace tavora {

FilmState FilmState::Of(const TActiveMovie& movie) {
    return {movie.CurrentState(), movie.CurrentPosition(), movie.SelectionStart(),
            movie.SelectionEnd()};
}

void FilmState::RestoreTo(TActiveMovie& movie) const {
    movie.SetSelectionStart(SelectionStart);
    movie.SetSelectionEnd(SelectionEnd);
    // The state first: Stop rewinds to the selection's start, and Run plays from the position.
    if (State == TActiveMovie::Stopped)
        movie.Stop();
    else
        movie.Pause();
    movie.SetCurrentPosition(Position);
    if (State == TActiveMovie::Running)
        movie.Run();
}

} // namespace tavora
