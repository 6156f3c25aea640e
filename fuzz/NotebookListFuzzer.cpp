// The notebook's list file (imported from anywhere): any bytes read without a crash, and the list
// the words read are written to reads back to the same words.
#include "FuzzSupport.h"
#include "notebook/NotebookTsv.h"

using namespace tavora;

namespace {

bool SameWords(const QList<NotebookWord>& one, const QList<NotebookWord>& other) {
    if (one.size() != other.size())
        return false;
    for (qsizetype i = 0; i < one.size(); ++i) {
        if (one[i].Headword != other[i].Headword || one[i].Status != other[i].Status ||
            one[i].Sentences.size() != other[i].Sentences.size())
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const NotebookTsvContent read = ReadNotebookTsv(fuzz::Bytes(data, size));
    fuzz::Require(read.BadLines >= 0);
    const NotebookTsvContent again = ReadNotebookTsv(NotebookTsv(read.Words));
    fuzz::Require(again.BadLines == 0 && SameWords(read.Words, again.Words));
    return 0;
}
