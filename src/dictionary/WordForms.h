#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavora {

class TSearchEngine;

// Which rule made a candidate base form of a word.
enum TFormKind : uint8_t {
    fkWord = 0,     // the word unchanged
    fkNoPeriod = 1, // its final period removed
    fkPlural = 2,   // a rule for a final "s"
    fkPast = 3,     // a rule for a final "ed"
    fkIng = 4,      // a rule for a final "ing"
};

// The candidate base forms of a word, the word itself first and the others in lower case. Plain
// suffix surgery: no exception list, no doubled consonants (those are irregular forms, below).
std::vector<std::string> FormCandidates(const std::string& word);
// The same, with the kind of each candidate in a parallel list; both lists are replaced.
void FormCandidatesWithKinds(const std::string& word, std::vector<std::string>& forms,
                             std::vector<TFormKind>& kinds);

// An irregular form of WordNet's exception lists (went, children, better, stopped) and one of its
// base forms.
struct TIrregularForm {
    std::string_view form;
    std::string_view base;
};

// Every irregular form with each of its base forms, sorted by form.
std::span<const TIrregularForm> IrregularForms();
// The base forms of a word that is an irregular form, letter case and a final period ignored.
std::vector<std::string_view> IrregularBases(const std::string& word);

// True when `found` holds for some form of the word, tried in this order: the candidates, then its
// irregular base forms, then (a possessive: father's, parents') the forms of its owner.
bool AnyForm(const std::string& word, const std::function<bool(std::string_view form)>& found);
// True when a candidate of the word is a headword of the engine's dictionary, or else one of its
// irregular base forms is, or else (a possessive: father's, parents') some form of its owner; the
// dictionary then stands on that headword.
bool FindAnyForm(TSearchEngine& engine, const std::string& word);

// Inflections of a base word, in lower case.
std::string PluralForm(const std::string& word);
std::string PastForm(const std::string& word);
std::string IngForm(const std::string& word);

} // namespace tavora
