#include "dictionary/ListenBase.h"

#include "dictionary/EngineDatabase.h"
#include "engine/EngineCommands.h"

#include <utility>

namespace tavora {

using namespace engine;

TListenBase::TListenBase(DictionaryLibrary& library, MessageBox messageBox)
    : library_(library), messageBox_(std::move(messageBox)) {}

TListenBase::~TListenBase() {
    Close();
}

void TListenBase::Close() {
    CloseEngineDatabase(library_, TestBase);
    TestBase = -1;
}

bool TListenBase::Open(const QString& path) {
    Close();
    TestBase = OpenEngineDatabase(library_, path, messageBox_,
                                  {{"e_word", &WordField}, {"list", &ListField}});
    return IsOpen();
}

std::string TListenBase::Field(int32_t field) const {
    const char* text = library_.GetDBStr(TestBase + cmdField, field);
    return text ? text : "";
}

std::vector<std::string> TListenBase::FindAlternatives(const std::string& word,
                                                       ListenRandom& random) {
    std::vector<std::string> found;
    if (!IsOpen() || word.empty())
        return found;
    const bool capital = word[0] >= 'A' && word[0] <= 'Z';
    std::vector<std::string> forms;
    std::vector<TFormKind> kinds;
    FormCandidatesWithKinds(word, forms, kinds);

    // Each record keeps the kind of the form that led to it, because Reinflect needs it later to
    // rebuild the ending.
    std::vector<std::pair<int32_t, TFormKind>> noted;
    for (size_t i = 0; i < forms.size(); ++i) {
        if (!IsHeadword(library_, TestBase, WordField, forms[i]))
            continue;
        // The list is read right after the lookup of its headword, while that record is still the
        // current one.
        for (const int32_t record : ListedRecords(Field(ListField)))
            noted.emplace_back(record, kinds[i]);
    }
    // Each round takes one entry out of the pool, so the loop ends even when the drawn records are
    // missing or have no headword. Fewer than three results, or none, are possible.
    while (found.size() < kMaxAlternatives && !noted.empty()) {
        std::uniform_int_distribution<size_t> pick(0, noted.size() - 1);
        const auto picked = noted.begin() + static_cast<std::ptrdiff_t>(pick(random));
        // The pair is copied out before the erase, which invalidates the iterator.
        const auto [record, kind] = *picked;
        noted.erase(picked);
        // A listed record the database does not have is passed over.
        if (library_.CDBCmdLong(TestBase + cmdGoTo, record) < 0)
            continue;
        const std::string headword = Field(WordField);
        if (!headword.empty())
            found.push_back(Reinflect(headword, kind, capital));
    }
    return found;
}

} // namespace tavora
