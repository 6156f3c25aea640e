#pragma once

#include "dictionary/DictionaryLibrary.h"
#include "dictionary/InterfaceSounds.h"
#include "dictionary/SearchEngine.h"
#include "dictionary/WordHistory.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

class QWidget;

namespace tavora {

class TfrmEZMain;
class TfrmGlossary;
class TfrmHistory;
class TfrmPopUp;

// The classroom's dictionary for the whole run: the binding to the engine library, the interface
// sounds, the English-Chinese dictionary with its field numbers while it is open, the pop-up and
// the lookup history, the simple-dictionary and glossary windows, and the word history. The
// classroom's main builds one and passes it to whatever needs a part of it.
class Dictionary {
public:
    using MessageBox = TSearchEngine::MessageBox;

    // The databases' and the phonetic font's messages go to the message box.
    explicit Dictionary(MessageBox messageBox = TSearchEngine::ShowMessage);
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;
    ~Dictionary();

    // At start-up, before any window: binds the library (a failure is shown in the error box) and
    // loads the interface sounds of the program folder's "wave/".
    bool Bind(const DictionaryLibrary::ErrorBox& errorBox = DictionaryLibrary::ShowErrorBox);
    DictionaryLibrary& Library() { return library_; }
    const InterfaceSounds& Sounds() const { return sounds_; }
    const MessageBox& Messages() const { return messageBox_; }

    // The console's first show in classroom mode: makes the phonetic font available, opens the
    // program folder's "vezed.xdb" and makes the simple dictionary, hidden.
    void Open();
    // The engine part of Open: a search engine with ten headwords a page on the database.
    void OpenDatabase(const QString& path);
    // The console closes: frees the engine (closing the database), then the simple-dictionary and
    // glossary windows. While a page fill runs (the close came from the events it lets run) all
    // stays, the fill is told to cancel, and false is given: call again once the fill has
    // returned.
    bool Close();
    // The open dictionary, or nullptr outside Open and Close.
    TSearchEngine* Engine() const { return engine_.get(); }

    // Makes the pop-up and the lookup history, owned by the parent (the console); run once at
    // start-up.
    void CreatePopups(QWidget* parent);
    TfrmPopUp* PopUp() const;
    TfrmHistory* LookupHistory() const;

    // Looks the word (Big5) up in any of its forms. When some form is a headword, keeps it and its
    // entry as LastWord and LastMeaning, shows them in the pop-up and gives true; otherwise gives
    // false and shows nothing.
    bool ShowWordMeaning(const QByteArray& word);
    const QByteArray& LastWord() const { return lastWord_; }
    const QByteArray& LastMeaning() const { return lastMeaning_; }

    // A headword chosen in the simple dictionary goes on top of the lookup history.
    void AddToLookupHistory(const TWordItem& item);
    // Opens the lookup history under the edit box of its owner, or closes it when it is open. The
    // owner implements LookupHistoryOwner and gets the chosen item through a queued call.
    void ToggleLookupHistory(QWidget* owner, QWidget* editBox);

    // The words clicked during the run.
    TWordHistory& WordHistory() { return wordHistory_; }

    // The simple dictionary, or nullptr while there is none: a closed one is forgotten at once.
    TfrmEZMain* SimpleDictionary() const;
    // The simple dictionary, made hidden when there is none.
    TfrmEZMain& CreateSimpleDictionary();
    // For a clicked word no form of which is known: shows the simple dictionary with the word
    // (Big5) typed into its edit box, which searches it.
    void ShowSimpleDictionary(const QByteArray& word);

    // Shows the glossary file's chapter in the glossary window, made at the first call and kept.
    // A chapter given as -1 (none) arrives as 65535.
    void ShowGlossary(const QString& glossaryFile, uint16_t chapter);
    // The glossary window, or nullptr before its first use.
    TfrmGlossary* GlossaryWindow() const { return glossary_.get(); }

private:
    void ReleaseSimpleDictionary();

    MessageBox messageBox_;
    DictionaryLibrary library_;
    InterfaceSounds sounds_{library_};
    std::unique_ptr<TSearchEngine> engine_;
    QPointer<TfrmPopUp> popUp_;
    QPointer<TfrmHistory> lookupHistory_;
    QByteArray lastWord_;
    QByteArray lastMeaning_;
    TWordHistory wordHistory_;
    QPointer<TfrmEZMain> simpleDictionary_;
    std::unique_ptr<TfrmGlossary> glossary_;
};

} // namespace tavora
