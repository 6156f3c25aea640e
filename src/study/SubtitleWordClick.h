#pragma once

#include <QByteArray>
#include <QObject>
#include <QPoint>

namespace tavora {

class TActiveMovie;
class TMLField;

// The word click in the English sentence: picks the word under the mouse, pauses a running film
// while the learner reads its meaning, and runs it again when the play window is activated.
class TSubtitleWordClick : public QObject {
    Q_OBJECT
public:
    TSubtitleWordClick(TMLField& field, TActiveMovie& movie, QObject* parent = nullptr);

    // lblSubTitle's mouse-down: only the left button on a word (a blank or nothing picks nothing).
    void MouseDown(Qt::MouseButton button, int x, int y);
    // The play window became active again: a film paused for the look-up runs on.
    void Reactivated();

    QByteArray LastPickedWord() const { return lastPickedWord_; }

    int StateAtLookup = 0;
    bool PausedForLookup = false;

signals:
    // The word to look up (Big5 bytes) and the mouse position on the screen, where its meaning
    // pops up.
    void WordPicked(const QByteArray& word, const QPoint& globalPos);

private:
    TMLField& field_;
    TActiveMovie& movie_;
    QByteArray lastPickedWord_;
};

} // namespace tavora
