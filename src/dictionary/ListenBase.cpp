#include "dictionary/ListenBase.h"

#include "dictionary/EngineCommands.h"

#include <QFile>
#include <utility>

namespace tavora {

TListenBase::TListenBase(DictionaryLibrary& library, MessageBox messageBox)
    : library_(library), messageBox_(std::move(messageBox)) {}

TListenBase::~TListenBase() {
    Close();
}

void TListenBase::Close() {
    if (TestBase >= 0)
        library_.CDBCmd(TestBase + cmdClose, nullptr);
    TestBase = -1;
}

bool TListenBase::Open(const QString& path) {
    Close();
    const QByteArray file = QFile::encodeName(path);
    const int32_t handle = library_.CDBCmd(cmdOpen, ("mldb+" + file).constData());
    if (handle < 0) {
        messageBox_("Cannot open " + path);
        return false;
    }
    TestBase = (handle + 1) * kEngineBaseStep;
    if (library_.CDBCmd(cmdOpenIndex, file.constData()) < 0) {
        messageBox_("Cannot open index");
        Close();
        return false;
    }
    IdField = library_.CDBCmd(cmdField, "id");
    WordField = library_.CDBCmd(cmdField, "e_word");
    ListField = library_.CDBCmd(cmdField, "list");
    if (WordField < 0 || ListField < 0) {
        messageBox_("Get field error!");
        Close();
        return false;
    }
    return true;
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

    std::vector<std::pair<int32_t, TFormKind>> noted;
    for (size_t i = 0; i < forms.size(); ++i) {
        if (!IsHeadword(library_, TestBase, WordField, forms[i]))
            continue;
        for (const int32_t record : ListedRecords(Field(ListField)))
            noted.emplace_back(record, kinds[i]);
    }
    while (found.size() < kMaxAlternatives && !noted.empty()) {
        std::uniform_int_distribution<size_t> pick(0, noted.size() - 1);
        const auto picked = noted.begin() + static_cast<std::ptrdiff_t>(pick(random));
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
