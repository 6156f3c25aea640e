#pragma once

#include "notebook/NotebookWord.h"

#include <QByteArray>

namespace tavora {

// What the notebook keeps of a dictionary look-up: the clicked word and the headword found (Big5
// bytes, as the subtitle and the dictionary give them), the entry (Big5, the dictionary's entry
// format) turned into its IPA transcription and its senses on one line, and the sentence.
NotebookLookup LookupRecord(const QByteArray& word, const QByteArray& headword,
                            const QByteArray& entry, const MetSentence& sentence);

} // namespace tavora
