#include "dictionary/WordForms.h"

#include "dictionary/SearchEngine.h"
#include "dictionary/TextCase.h"

namespace tavora {
namespace {

bool EndsWith(const std::string& text, const char* suffix) {
    return std::string_view(text).ends_with(suffix);
}

// w[position], counting from 1 as the rules do.
char At(const std::string& w, size_t position) {
    return w[position - 1];
}

bool OneOf(char c, const char* letters) {
    return std::string_view(letters).find(c) != std::string_view::npos;
}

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
    size_t n = w.size();
    if (n > 1 && w.back() == '.') {
        w.pop_back();
        --n;
        add(w, fkNoPeriod);
    }
    if (n < 3 || w.find(' ') != std::string::npos)
        return;
    if (w.back() == 's') {
        add(w.substr(0, n - 1), fkPlural);
        const char before = At(w, n - 2);
        if (before == 'i')
            add(w.substr(0, n - 3) + "y", fkPlural);
        else if (OneOf(before, "sxz"))
            add(w.substr(0, n - 2), fkPlural);
        else if (before == 'h' && n > 3 && OneOf(At(w, n - 3), "sc"))
            add(w.substr(0, n - 2), fkPlural);
    } else if (EndsWith(w, "ed")) {
        add(w.substr(0, n - 2), fkPast);
        if (n > 3 && At(w, n - 2) == 'i')
            add(w.substr(0, n - 3) + "y", fkPast);
        else
            add(w.substr(0, n - 1), fkPast);
    } else if (n > 3 && EndsWith(w, "ing")) {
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

bool FindAnyForm(TSearchEngine& engine, const std::string& word) {
    for (const std::string& form : FormCandidates(word)) {
        if (engine.WordExists(form))
            return true;
    }
    return false;
}

std::string PluralForm(const std::string& word) {
    const std::string w = LowerCaseBig5(word);
    const size_t n = w.size();
    if (n == 0)
        return "s";
    const char last = w.back();
    if (last == 'y')
        return w.substr(0, n - 1) + "ies";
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
