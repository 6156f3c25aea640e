// Word-form reduction and the search key on any word the user can click or type.
#include "FuzzSupport.h"
#include "dictionary/SearchEngine.h"
#include "dictionary/SearchKey.h"
#include "dictionary/WordForms.h"

using namespace tavora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string word(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> forms;
    std::vector<TFormKind> kinds;
    FormCandidatesWithKinds(word, forms, kinds);
    // The word itself must come first, marked fkWord, so even an empty input gives one form.
    fuzz::Require(!forms.empty() && forms.size() == kinds.size() && forms.front() == word &&
                  kinds.front() == fkWord);
    for (const std::string& form : forms)
        fuzz::Require(form.size() <= word.size() + 1);
    // Static, so the library and the engine are built once and serve every input of the run.
    static DictionaryLibrary unbound;
    static TSearchEngine engine(unbound, [](const QString&) {});
    fuzz::Require(!FindAnyForm(engine, word)); // no dictionary is loaded

    const std::string key = MakeSearchKey(word);
    fuzz::Require(key.size() <= word.size());
    for (const char c : key)
        fuzz::Require((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'));
    // The key of a key is the key itself, so making it twice does no harm.
    fuzz::Require(MakeSearchKey(key) == key);

    // The results are dropped: these calls need only return for any bytes.
    PluralForm(word);
    PastForm(word);
    IngForm(word);
    return 0;
}
