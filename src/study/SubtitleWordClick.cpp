/*
 * Turns a left click on a word into a WordPicked signal and holds a running film until
 * Reactivated. The film's state is recorded before the pause, because Reactivated decides from
 * that record whether to run it again.
 */
#include "study/SubtitleWordClick.h"

#include "media/ActiveMovie.h"
#include "study/MLField.h"
#include "study/SubtitleWord.h"

namespace tavora {

TSubtitleWordClick::TSubtitleWordClick(TMLField& field, TActiveMovie& movie, QObject* parent)
    : QObject(parent), field_(field), movie_(movie) {}

void TSubtitleWordClick::MouseDown(Qt::MouseButton button, int x, int y) {
    if (button != Qt::LeftButton)
        return;
    const std::optional<RunHit> hit = field_.HitTest(x, y);
    if (!hit)
        return;
    StateAtLookup = movie_.CurrentState();
    const std::string word =
        SubtitleWordAt(std::string_view(hit->Run.Text, hit->Run.Len), hit->Offset);
    if (word.empty() || word == " ")
        return;
    // A film that is not running is left as it is, yet the flag is still set; Reactivated then
    // only clears it.
    if (StateAtLookup == TActiveMovie::Running)
        movie_.Pause();
    PausedForLookup = true;
    lastPickedWord_ = QByteArray::fromStdString(word);
    emit WordPicked(lastPickedWord_, field_.mapToGlobal(QPoint(x, y)));
}

void TSubtitleWordClick::Reactivated() {
    if (!PausedForLookup)
        return;
    if (StateAtLookup == TActiveMovie::Running)
        movie_.Run();
    PausedForLookup = false;
}

} // namespace tavora
