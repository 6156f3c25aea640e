#pragma once

#include "dictionary/WordForms.h"

#include <QByteArray>
#include <array>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace tavora {

class TSubTitle;

// The random numbers of the listening test; a fixed seed repeats its questions.
using ListenRandom = std::mt19937;

// A sentence cut into words (runs of the apostrophe, digits and ASCII letters) and the
// separators between them (runs of all other bytes; a Big5 character, both its bytes, always
// belongs to a separator).
struct SplitText {
    std::string Leading;                // what stands before the first word
    std::vector<std::string> Words;     // in order
    std::vector<std::string> Following; // the separator after each word, may be empty
};
SplitText SplitSentence(std::string_view sentence);

// Substitutes of a word: at most three, in the order they are to be used.
using AlternativeFinder = std::function<std::vector<std::string>(const std::string& word)>;

// The four written choices of a question: the sentence itself in slot Correct, altered copies in
// the others.
struct ListenChoices {
    std::array<std::string, 4> Texts;
    int Correct = 0;
};

// The slot of the true sentence: 25 % slot 0, 37.5 % slot 1, 28.125 % slot 2, 9.375 % slot 3.
int DealTrueSlot(ListenRandom& random);

// The three altered copies, substitutes rotating over them word by word; nothing when the
// sentence has four words or fewer or when no substitute ever reaches the third copy.
std::optional<std::array<std::string, 3>> AlterSentence(std::string_view sentence,
                                                        const AlternativeFinder& alternatives);

// Altered copies dealt with the sentence over the four slots.
std::optional<ListenChoices>
MakeChoices(std::string_view sentence, const AlternativeFinder& alternatives, ListenRandom& random);

// A stored headword put in the form the clicked word had (plural, past, -ing), with a capital
// first letter when the word had one.
std::string Reinflect(const std::string& headword, TFormKind kind, bool capital);

// The record numbers of a "list" field: decimal numbers separated by anything else, counted from
// 1; given from 0. Zero and numbers beyond the 32-bit range are left out.
std::vector<int32_t> ListedRecords(std::string_view list);

// A question of the test: a sentence of the film, the span it plays and its choices.
struct ListenQuestion {
    int Sentence = -1;
    double Start = 0;
    double End = 0;
    QByteArray English;
    QByteArray Chinese;
    ListenChoices Choices;
};

// Tries each sentence at most once, in a random order, and gives the first that can be asked:
// not `last`, English text neither blank nor in round brackets, choices made. Nothing when no
// sentence qualifies. Sentences whose text cannot be read are passed over.
std::optional<ListenQuestion> FindQuestion(TSubTitle& subTitle, double duration, int last,
                                           const AlternativeFinder& alternatives,
                                           ListenRandom& random);

} // namespace tavora
