#include "classroom/Classroom.h"

#include "classroom/Console.h"
#include "dictionary/DictionaryPopups.h"
#include "dictionary/EzMain.h"
#include "dictionary/Glossary.h"
#include "dictionary/PhoneticFont.h"
#include "dictionary/PopUp.h"
#include "dictionary/Testting.h"
#include "dictionary/WordHist.h"
#include "dictionary/WordHistory.h"
#include "filmimport/AddFilm.h"
#include "platform/ErrorReport.h"
#include "study/ClassroomFilms.h"
#include "study/Hide.h"
#include "study/PlayW.h"
#include "study/PrnPreview.h"
#include "study/SelFlim.h"
#include "study/SubTitle.h"

#include <QAction>

namespace tavora {

ConsoleParts ClassroomConsoleParts(SubtitleSwitches& switches) {
    ConsoleParts parts;
    parts.createPlayWindow = [&switches](PlayerSession& session, PlayWindowHost& host) {
        auto* window = new TfrmPlayWindow(session, host, switches);
        QObject::connect(window, &TfrmPlayWindow::WordPicked, window,
                         Guarded([window](const QByteArray& word, const QPoint&) {
                             LookUpClickedWord(word, window->ShownEnglish());
                         }));
        // A missing chapter (-1) is asked for as 65535, which no glossary holds.
        QObject::connect(window, &TfrmPlayWindow::GlossaryRequested, window,
                         Guarded([](const QString& file, int chapter) {
                             ShowGlossary(file, static_cast<uint16_t>(chapter));
                         }));
        QObject::connect(window, &TfrmPlayWindow::StudyWordPicked, window,
                         Guarded([](const QByteArray& word, const QByteArray& sentence) {
                             LookUpClickedWord(word, sentence);
                         }));
        QObject::connect(
            window, &TfrmPlayWindow::TestRequested, window, Guarded([window, &session] {
                TfrmTestting::Execute(session, *window->SubTitle, window, [](TfrmTestting& test) {
                    QObject::connect(
                        &test, &TfrmTestting::WordPicked, &test,
                        Guarded([](const QByteArray& word, const QByteArray& sentence) {
                            LookUpClickedWord(word, sentence);
                        }));
                });
            }));
        return window;
    };
    parts.chooseFilm = [](QWidget* parent) {
        return ChooseClassroomFilm(parent, &TfrmSelectFlim::Choose);
    };
    parts.startupFilm = &FindStartupFilm;
    parts.addFilm = &TfrmAddFilm::Run;
    parts.editHiddenWords = &TfrmSetHide::Edit;
    return parts;
}

void InstallDictionaryWindows(TfrmConsole& console) {
    InstallPhoneticFontHook();
    InstallSimpleDictionaryHooks();
    DictionaryStartHooks.ReleaseGlossary = ReleaseGlossary;
    // The glossary belongs to the film: it closes with it.
    QObject::connect(&console.Session(), &PlayerSession::FilmClosing, &console, [] {
        if (TfrmGlossary* glossary = GlossaryWindow())
            glossary->close();
    });
    CreateDictionaryPopups(&console);
    QObject::connect(&console, &TfrmConsole::WordHistoryRequested, &console,
                     Guarded([&console] { TfrmWordHistory::Execute(&console); }));
    SetFirstPrnPreviewParent(&console);
    QObject::connect(&console, &TfrmConsole::PrintRequested, &console, Guarded([&console] {
        if (auto* window = qobject_cast<TfrmPlayWindow*>(console.Session().PlayWindow()))
            window->PreviewSubtitles();
    }));
}

void LookUpClickedWord(const QByteArray& word, const QByteArray& sentence) {
    if (ShowWordMeaning(word)) {
        AddToWordHistory(LastWord, LastMeaning, sentence);
        return;
    }
    ShowSimpleDictionary(word);
    AddToWordHistory(word, {}, sentence);
}

} // namespace tavora
