#include "dictionary/Dictionary.h"

#include "dictionary/EzMain.h"
#include "dictionary/Glossary.h"
#include "dictionary/LookupHistory.h"
#include "dictionary/PhoneticFont.h"
#include "dictionary/PopUp.h"
#include "dictionary/WordForms.h"
#include "platform/Big5.h"
#include "platform/ProgramDir.h"

#include <QLineEdit>

namespace tavora {

namespace {

constexpr int kHeadwordsOnAPage = 10;

} // namespace

Dictionary::Dictionary(MessageBox messageBox) : messageBox_(std::move(messageBox)) {}

// The run is over: nothing looks anything up any more.
Dictionary::~Dictionary() {
    Close();
}

bool Dictionary::Bind(const DictionaryLibrary::ErrorBox& errorBox) {
    const bool bound = library_.Bind(errorBox);
    sounds_.Load(ProgramDir() + "wave/");
    return bound;
}

void Dictionary::Open() {
    InstallPhoneticFont(messageBox_, PhoneticFontFile());
    OpenDatabase(ProgramDir() + "vezed.xdb");
    CreateSimpleDictionary();
}

void Dictionary::OpenDatabase(const QString& path) {
    engine_ = std::make_unique<TSearchEngine>(library_, messageBox_);
    engine_->SetMaxWords(kHeadwordsOnAPage);
    engine_->OpenDatabase(path);
}

bool Dictionary::Close() {
    if (engine_ && engine_->FBusy) {
        // A page fill further down the stack still uses the engine: it is told to stop, and the
        // dictionary goes at the next call, once the fill has returned.
        engine_->FCancel = true;
        return false;
    }
    engine_.reset();
    ReleaseSimpleDictionary();
    glossary_.reset();
    return true;
}

void Dictionary::CreatePopups(QWidget* parent) {
    if (!popUp_)
        popUp_ = new TfrmPopUp(parent);
    if (!lookupHistory_)
        lookupHistory_ = new TfrmHistory(sounds_, parent);
}

TfrmPopUp* Dictionary::PopUp() const {
    return popUp_;
}

TfrmHistory* Dictionary::LookupHistory() const {
    return lookupHistory_;
}

bool Dictionary::ShowWordMeaning(const QByteArray& word) {
    if (!engine_ || !FindAnyForm(*engine_, word.toStdString()))
        return false;
    lastWord_ = QByteArray::fromStdString(engine_->ReadField(engine_->WordField));
    lastMeaning_ = QByteArray::fromStdString(engine_->ReadField(engine_->ExplainField));
    if (popUp_)
        popUp_->ShowEntry(lastWord_, lastMeaning_);
    return true;
}

void Dictionary::AddToLookupHistory(const TWordItem& item) {
    if (lookupHistory_)
        lookupHistory_->Add(item);
}

void Dictionary::ToggleLookupHistory(QWidget* owner, QWidget* editBox) {
    if (lookupHistory_)
        lookupHistory_->Toggle(owner, editBox);
}

TfrmEZMain* Dictionary::SimpleDictionary() const {
    return simpleDictionary_;
}

TfrmEZMain& Dictionary::CreateSimpleDictionary() {
    if (!simpleDictionary_) {
        auto* window = new TfrmEZMain(*this);
        // Once closed, the window is forgotten, so that the next request makes a new one.
        QObject::connect(window, &TfrmEZMain::Closed, window, [this, window] {
            if (simpleDictionary_ == window)
                simpleDictionary_ = nullptr;
        });
        simpleDictionary_ = window;
    }
    return *simpleDictionary_;
}

void Dictionary::ReleaseSimpleDictionary() {
    if (TfrmEZMain* window = simpleDictionary_) {
        simpleDictionary_ = nullptr;
        window->Release();
    }
}

void Dictionary::ShowSimpleDictionary(const QByteArray& word) {
    TfrmEZMain& window = CreateSimpleDictionary();
    // A minimised window comes back when an unknown word is clicked, as the glossary does.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
    window.inKeyin->setText(Big5ToUnicode(word));
}

void Dictionary::ShowGlossary(const QString& glossaryFile, uint16_t chapter) {
    if (!glossary_)
        glossary_ = std::make_unique<TfrmGlossary>(ProgramDir(), library_, sounds_, messageBox_);
    glossary_->ShowGlossary(glossaryFile, chapter);
}

} // namespace tavora
