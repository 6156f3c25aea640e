/*
 * Holds the word notebook while word keeping is on, and answers from it which status a word has
 * and whether it counts as known. A null notebook_ means keeping is off: lookups are then not
 * recorded and words have no status. Both switches persist in the registry, and MarksChanged tells
 * listeners to ask for the marks again.
 */
#include "classroom/KeptWords.h"

#include "core/Discovery.h"
#include "dictionary/WordForms.h"
#include "notebook/NotebookLookupRecord.h"
#include "notebook/WordNotebook.h"
#include "platform/Big5.h"
#include "platform/Registry.h"

#include <cctype>

namespace tavora {

namespace {

const QString KeepWordsValue = QStringLiteral("KeepWords");
const QString UnderlineValue = QStringLiteral("UnderlineUnknown");

bool ReadSwitch(const QString& name) {
    Registry registry;
    // A missing key, a missing value and a stored 0 all read as off; any other number reads as on.
    return registry.OpenKey(SettingsKey, false) && registry.TryReadInteger(name).value_or(0) != 0;
}

// The switches are conveniences: when they cannot be written the next run starts with them off.
void WriteSwitch(const QString& name, bool on) {
    Registry registry;
    if (registry.OpenKey(SettingsKey, true))
        registry.TryWriteInteger(name, on ? 1 : 0);
}

std::string Lower(std::string_view word) {
    std::string lower(word);
    // std::tolower is undefined for negative values other than EOF, which bytes above 127 become
    // where char is signed, hence the cast.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

} // namespace

KeptWords::KeptWords(QString notebookPath, const QString& commonWordsPath, MessageBox messageBox)
    : notebookPath_(std::move(notebookPath)), messageBox_(std::move(messageBox)),
      common_(ReadWordList(commonWordsPath)),
      difficulty_([this](std::string_view word) { return KnownOrCommon(word); }),
      underlineUnknown_(ReadSwitch(UnderlineValue)) {}

KeptWords::~KeptWords() = default;

// The constructor reads only the underline switch, so keeping resumes only through this call.
void KeptWords::Restore() {
    if (ReadSwitch(KeepWordsValue))
        SetOn(true);
}

// Returns the state reached, not the one asked for: a notebook that fails to open gives false and
// leaves the stored switch as it was.
bool KeptWords::SetOn(bool on) {
    if (on == IsOn())
        return on;
    if (on) {
        auto notebook = std::make_unique<WordNotebook>();
        if (const std::optional<QString> message = notebook->Open(notebookPath_)) {
            Show(message);
            return false;
        }
        notebook_ = std::move(notebook);
        connect(notebook_.get(), &WordNotebook::Changed, this, &KeptWords::MarksChanged);
    } else {
        // Emitted before the reset, while the notebook still exists for directly connected
        // listeners.
        emit NotebookClosing();
        notebook_.reset();
        shownHeadword_.clear();
    }
    WriteSwitch(KeepWordsValue, on);
    emit MarksChanged();
    return on;
}

void KeptWords::SetUnderlineUnknown(bool on) {
    if (on == underlineUnknown_)
        return;
    underlineUnknown_ = on;
    WriteSwitch(UnderlineValue, on);
    emit MarksChanged();
}

std::optional<WordStatus> KeptWords::StatusOf(std::string_view word) const {
    if (!notebook_)
        return std::nullopt;
    std::optional<WordStatus> status;
    AnyForm(Lower(word), [&](std::string_view form) {
        status = notebook_->StatusOf(form);
        return status.has_value();
    });
    return status;
}

WordStatusOf KeptWords::Marks() const {
    if (!notebook_)
        return {};
    // The function captures this, so it must not outlive the object; it reads notebook_ at each
    // call.
    return [this](std::string_view word) { return StatusOf(word); };
}

void KeptWords::MeaningShown(const QByteArray& clicked, const QByteArray& headword,
                             const QByteArray& entry, const MetSentence& sentence) {
    if (!notebook_)
        return;
    shownHeadword_ = headword;
    Show(notebook_->RecordLookup(LookupRecord(clicked, headword, entry, sentence)));
}

void KeptWords::SetStatusOfShown(WordStatus status) {
    // The status goes to the headword last shown since keeping began, not to the clicked form.
    if (notebook_ && !shownHeadword_.isEmpty())
        Show(notebook_->SetStatus({Big5ToUnicode(shownHeadword_)}, status));
}

std::optional<double> KeptWords::KnownShare(const QString& filmKey) {
    return difficulty_.Share(filmKey);
}

// With keeping off StatusOf gives nothing, so the common word list alone decides.
bool KeptWords::KnownOrCommon(std::string_view word) const {
    if (StatusOf(word) == WordStatus::Known)
        return true;
    return AnyForm(Lower(word),
                   [this](std::string_view form) { return common_.contains(std::string(form)); });
}

void KeptWords::Show(const std::optional<QString>& message) const {
    if (message)
        messageBox_(*message);
}

} // namespace tavora
