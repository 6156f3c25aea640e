#pragma once

#include "study/MetSentence.h"
#include "study/WordStatus.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavora {

// One click on a word, as the notebook keeps it: the word clicked, the dictionary's headword
// (the word the notebook files it under), the entry as display text and the sentence it was in.
struct NotebookLookup {
    QString Word;
    QString Headword; // empty when the dictionary did not know the word
    QString Meaning;  // the senses on one line
    QString Phonetic; // IPA
    MetSentence Sentence;
};

// A word of the notebook with everything kept of it.
struct NotebookWord {
    QString Headword;
    QString Meaning;
    QString Phonetic;
    WordStatus Status = WordStatus::New;
    QDateTime FirstLookedUp; // UTC
    QDateTime LastLookedUp;  // UTC
    int LookupCount = 0;
    QStringList Forms; // other spellings it was clicked as, lower case
    QList<MetSentence> Sentences;
};

// Which words a list shows; an empty or missing part lets every word through.
struct NotebookFilter {
    std::optional<QString> FilmKey; // words met in that film
    std::optional<WordStatus> Status;
    QString Text; // found in the word, a form, the meaning or a sentence, letter case ignored
};

} // namespace tavora
