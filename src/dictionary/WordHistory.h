#pragma once

#include "study/MetSentence.h"

#include <QByteArray>
#include <QList>

namespace tavora {

// The words the learner clicked during this run, in alphabetical order ignoring letter case, each
// with the dictionary entry found for it (empty when none) and the subtitle sentence it was first
// clicked in (empty when not known), with that sentence's film, span and Chinese line (empty when
// not known). The lists correspond index for index. Texts are Big5.
// The classroom's Dictionary holds the one of the run: empty at start, never stored.
class TWordHistory {
public:
    // Puts the word at its sorted place. A word already there (letter case ignored) or an empty
    // word is not added, so the first meaning recorded for a word stays. Gives whether it was
    // added.
    bool Add(const QByteArray& word, const QByteArray& meaning, const QByteArray& sentence = {},
             const MetSentence& met = {});
    // Removes the word at the index; an index out of range changes nothing.
    void Remove(int index);
    void Clear();

    int Count() const { return static_cast<int>(words_.size()); }
    // The index of the word (letter case ignored), or -1.
    int IndexOf(const QByteArray& word) const;

    const QList<QByteArray>& HistoryWords() const { return words_; }
    const QList<QByteArray>& HistoryMeanings() const { return meanings_; }
    const QList<QByteArray>& HistorySentences() const { return sentences_; }
    const QList<MetSentence>& HistoryMetSentences() const { return metSentences_; }

private:
    // Where the word is or would go.
    qsizetype Place(const QByteArray& word) const;

    QList<QByteArray> words_;
    QList<QByteArray> meanings_;
    QList<QByteArray> sentences_;
    QList<MetSentence> metSentences_;
};

} // namespace tavora
