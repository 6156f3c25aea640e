/*
 * Decodes and trims both words, so a blank headword arrives empty and WordNotebook files the
 * look-up under the clicked word instead.
 */
#include "notebook/NotebookLookupRecord.h"

#include "dictionary/WordListFile.h"
#include "platform/Big5.h"

namespace tavora {

NotebookLookup LookupRecord(const QByteArray& word, const QByteArray& headword,
                            const QByteArray& entry, const MetSentence& sentence) {
    return {Big5ToUnicode(word).trimmed(), Big5ToUnicode(headword).trimmed(),
            EntryMeaningsLine(entry), EntryPhoneticIpa(entry), sentence};
}

} // namespace tavora
