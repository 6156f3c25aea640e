/*
 * Keeps four lists in parallel, sorted by the lower-case form of the word. Place finds a position
 * by binary search, and IndexOf and Add build on it. Every change touches all four lists at the
 * same index, since readers match them by index alone.
 */
#include "dictionary/WordHistory.h"

#include "dictionary/TextCase.h"

#include <algorithm>
#include <string_view>

namespace tavora {

namespace {

std::string_view View(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool LessIgnoringCase(const QByteArray& a, const QByteArray& b) {
    const std::string lowerA = LowerCaseBig5(View(a));
    const std::string lowerB = LowerCaseBig5(View(b));
    // Bytes compare unsigned, so Big5 sorts after ASCII.
    return std::lexicographical_compare(
        lowerA.begin(), lowerA.end(), lowerB.begin(), lowerB.end(), [](char x, char y) {
            // Where char is signed, the byte 0xA4 would count as -92 and come before every letter.
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
}

} // namespace

qsizetype TWordHistory::Place(const QByteArray& word) const {
    // Gives the first position whose word is not less, or the size when there is none. With
    // "apple" and "Cat" kept, "bat" gives 1 and "dog" gives 2.
    return std::lower_bound(words_.begin(), words_.end(), word, LessIgnoringCase) - words_.begin();
}

int TWordHistory::IndexOf(const QByteArray& word) const {
    const qsizetype at = Place(word);
    // Place also gives a position for words that are not kept, so the word found there must be
    // compared.
    if (at < words_.size() && EqualsIgnoringCase(View(words_[at]), View(word)))
        return static_cast<int>(at);
    return -1;
}

bool TWordHistory::Add(const QByteArray& word, const QByteArray& meaning,
                       const QByteArray& sentence, const MetSentence& met) {
    if (word.isEmpty() || IndexOf(word) >= 0)
        return false;
    const qsizetype at = Place(word);
    words_.insert(at, word);
    meanings_.insert(at, meaning);
    sentences_.insert(at, sentence);
    metSentences_.insert(at, met);
    return true;
}

void TWordHistory::Remove(int index) {
    if (index < 0 || index >= Count())
        return;
    words_.removeAt(index);
    meanings_.removeAt(index);
    sentences_.removeAt(index);
    metSentences_.removeAt(index);
}

void TWordHistory::Clear() {
    words_.clear();
    meanings_.clear();
    sentences_.clear();
    metSentences_.clear();
}

} // namespace tavora
