#pragma once

#include "notebook/NotebookWord.h"

#include <QByteArray>

namespace tavora {

class WordNotebook;

// The notebook as a tab-separated UTF-8 list, one line per word and sentence (a word without
// sentences on a line of its own). The first four columns are the word history's list for Anki
// (word, IPA, meanings, English sentence); then the status ("new", "learning", "known"), the
// Chinese sentence, the film key, the sentence's start and end in ms, the first and last look-up
// (ISO 8601, UTC), the count and the other forms clicked (separated by blanks). Reading the list
// back gives every word with all it had.
QByteArray NotebookTsv(const QList<NotebookWord>& words);

// The words of such a list, lines of one word joined. Any line from four columns on is read, so
// the word history's list comes in with its words new; a line that cannot be read is counted and
// skipped, an empty one passed over.
struct NotebookTsvContent {
    QList<NotebookWord> Words;
    int BadLines = 0;
};
NotebookTsvContent ReadNotebookTsv(const QByteArray& bytes);

// The status a list names ("new", "learning", "known"; an empty name is new); nothing for
// another name.
std::optional<WordStatus> StatusNamed(const QString& name);

// Writes the whole notebook to the file in one step; on failure the message to show.
std::optional<QString> ExportNotebookFile(const WordNotebook& notebook, const QString& path);
// Merges the file's words into the notebook; the message to show either way.
QString ImportNotebookFile(WordNotebook& notebook, const QString& path);

} // namespace tavora
