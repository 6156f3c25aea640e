#pragma once

#include <QString>

namespace tavora {

// The subtitle sentence a word was met in: which film, when, and its two lines. What the word
// history, the word notebook and the flash cards keep of a click, so that the sentence can be
// played, shown or cut from the film again later.
struct MetSentence {
    QString FilmKey;    // the classroom's key of the film; empty when not known
    qint64 StartMs = 0; // where the sentence starts in the film
    qint64 EndMs = 0;   // where the next sentence starts (or the film ends); StartMs when unknown
    QString English;    // without hidden-word marks
    QString Chinese;

    bool HasSpan() const { return !FilmKey.isEmpty() && EndMs > StartMs; }
};

} // namespace tavora
