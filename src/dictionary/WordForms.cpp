/*
 * Leads an inflected English word back to possible base words, and builds regular inflections from
 * a base. Suffix rules propose candidates without knowing whether they exist, and a sorted table
 * adds the irregular ones; AnyForm offers both to a caller's test, which decides, and FindAnyForm
 * makes that test a dictionary lookup.
 */
#include "dictionary/WordForms.h"

#include "dictionary/SearchEngine.h"
#include "dictionary/TextCase.h"

#include <algorithm>
#include <functional>

namespace tavora {
namespace {

bool EndsWith(const std::string& text, const char* suffix) {
    return std::string_view(text).ends_with(suffix);
}

// w[position], counting from 1 as the rules do.
char At(const std::string& w, size_t position) {
    // The position must lie between 1 and the size; the length checks of the callers see to that.
    return w[position - 1];
}

bool OneOf(char c, const char* letters) {
    return std::string_view(letters).find(c) != std::string_view::npos;
}

// Removes the final period of a word of more than one byte; true when there was one.
bool DropFinalPeriod(std::string& w) {
    if (w.size() < 2 || w.back() != '.')
        return false;
    w.pop_back();
    return true;
}

constexpr TIrregularForm kIrregularForms[] = {
#include "IrregularForms.inc"
};

} // namespace

void FormCandidatesWithKinds(const std::string& word, std::vector<std::string>& forms,
                             std::vector<TFormKind>& kinds) {
    forms.clear();
    kinds.clear();
    auto add = [&](std::string form, TFormKind kind) {
        forms.push_back(std::move(form));
        kinds.push_back(kind);
    };
    add(word, fkWord);
    std::string w = LowerCaseBig5(word);
    if (DropFinalPeriod(w))
        add(w, fkNoPeriod);
    const size_t n = w.size();
    // The length is taken without the period. Words under three bytes and phrases with a blank get
    // no suffix rule.
    if (n < 3 || w.find(' ') != std::string::npos)
        return;
    if (w.back() == 's') {
        add(w.substr(0, n - 1), fkPlural);
        // The letter before the last two picks the extra candidate: "cries" gives "crie" and, for
        // its "i", "cr" + "y"; "boxes" gives "boxe" and "box".
        const char before = At(w, n - 2);
        if (before == 'i')
            add(w.substr(0, n - 3) + "y", fkPlural);
        else if (OneOf(before, "sxz"))
            add(w.substr(0, n - 2), fkPlural);
        else if (before == 'h' && n > 3 && OneOf(At(w, n - 3), "sc"))
            add(w.substr(0, n - 2), fkPlural);
    } else if (EndsWith(w, "ed")) {
        // Two readings are offered: "baked" gives "bak" and "bake", while "tried" gives "tri" and,
        // for its "i", "try".
        add(w.substr(0, n - 2), fkPast);
        if (n > 3 && At(w, n - 2) == 'i')
            add(w.substr(0, n - 3) + "y", fkPast);
        else
            add(w.substr(0, n - 1), fkPast);
    } else if (n > 3 && EndsWith(w, "ing")) {
        // "making" gives "mak" and "make"; the length test above keeps a bare "ing" from leaving
        // an empty stem.
        add(w.substr(0, n - 3), fkIng);
        add(w.substr(0, n - 3) + "e", fkIng);
    }
}

std::vector<std::string> FormCandidates(const std::string& word) {
    std::vector<std::string> forms;
    std::vector<TFormKind> kinds;
    FormCandidatesWithKinds(word, forms, kinds);
    return forms;
}

std::span<const TIrregularForm> IrregularForms() {
    return kIrregularForms;
}

std::vector<std::string_view> IrregularBases(const std::string& word) {
    std::string w = LowerCaseBig5(word);
    DropFinalPeriod(w);
    // Forms compared with the word either way round, for equal_range.
    struct ByForm {
        bool operator()(const TIrregularForm& f, std::string_view key) const {
            return f.form < key;
        }
        bool operator()(std::string_view key, const TIrregularForm& f) const {
            return key < f.form;
        }
    };
    // The search relies on the table being sorted by form in byte order; an absent word gives an
    // empty range and so an empty list.
    const auto [first, last] =
        std::equal_range(std::begin(kIrregularForms), std::end(kIrregularForms), w, ByForm{});
    std::vector<std::string_view> bases;
    for (auto it = first; it != last; ++it)
        bases.push_back(it->base);
    return bases;
}

bool AnyForm(const std::string& word, const std::function<bool(std::string_view form)>& found) {
    // The rules first, so that a word which is a headword of its own (lay, found) shows itself.
    if (std::ranges::any_of(FormCandidates(word), found) ||
        std::ranges::any_of(IrregularBases(word), found))
        return true;
    // A possessive (father's, children's, parents') is its owner.
    std::string w = LowerCaseBig5(word);
    DropFinalPeriod(w);
    for (const std::string_view ending : {"'s", "'"}) {
        // At least two bytes must remain: "it's" is tried as "it", but "a's" is not. Each call
        // shortens the word, so the recursion ends; "parents'" becomes "parents", whose rules give
        // "parent".
        if (w.size() > ending.size() + 1 && w.ends_with(ending))
            return AnyForm(w.substr(0, w.size() - ending.size()), found);
    }
    return false;
}

bool FindAnyForm(TSearchEngine& engine, const std::string& word) {
    return AnyForm(
        word, [&engine](std::string_view form) { return engine.WordExists(std::string(form)); });
}

std::string PluralForm(const std::string& word) {
    const std::string w = LowerCaseBig5(word);
    const size_t n = w.size();
    if (n == 0)
        return "s";
    const char last = w.back();
    if (last == 'y')
        return w.substr(0, n - 1) + "ies";
    // The length test guards w[n - 2]: "church" gives "churches", while a lone "h" just gets an
    // "s".
    if (OneOf(last, "sxz") || (last == 'h' && n > 1 && OneOf(w[n - 2], "cs")))
        return w + "es";
    return w + "s";
}

std::string PastForm(const std::string& word) {
    const std::string w = LowerCaseBig5(word);
    return EndsWith(w, "e") ? w + "d" : w + "ed";
}

std::string IngForm(const std::string& word) {
    const std::string w = LowerCaseBig5(word);
    return EndsWith(w, "e") ? w.substr(0, w.size() - 1) + "ing" : w + "ing";
}

} // namespace tavora
