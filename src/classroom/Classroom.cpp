#include "classroom/Classroom.h"

#include "anki/AnkiExport.h"
#include "classroom/Console.h"
#include "core/PlayerSession.h"
#include "dictionary/Dictionary.h"
#include "dictionary/Glossary.h"
#include "dictionary/PopUp.h"
#include "dictionary/Testting.h"
#include "dictionary/WordHist.h"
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

ConsoleParts ClassroomConsoleParts(SubtitleSwitches& switches, Dictionary& dictionary) {
    ConsoleParts parts;
    parts.createPlayWindow = [&switches, &dictionary](PlayerSession& session,
                                                      PlayWindowHost& host) {
        auto* window = new TfrmPlayWindow(session, host, switches);
        const auto lookUp = [&dictionary](const QByteArray& word, const QByteArray& sentence) {
            LookUpClickedWord(dictionary, word, sentence);
        };
        QObject::connect(window, &TfrmPlayWindow::WordPicked, window,
                         Guarded([window, &dictionary](const QByteArray& word, const QPoint&) {
                             LookUpClickedWord(dictionary, word, window->ShownEnglish(),
                                               window->ShownMetSentence());
                         }));
        // A missing chapter (-1) is asked for as 65535, which no glossary holds.
        QObject::connect(window, &TfrmPlayWindow::GlossaryRequested, window,
                         Guarded([&dictionary](const QString& file, int chapter) {
                             dictionary.ShowGlossary(file, static_cast<uint16_t>(chapter));
                         }));
        QObject::connect(window, &TfrmPlayWindow::StudyWordPicked, window, Guarded(lookUp));
        QObject::connect(
            window, &TfrmPlayWindow::TestRequested, window,
            Guarded([window, &session, &dictionary, lookUp] {
                TfrmTestting::Execute(
                    session, *window->SubTitle, dictionary.Library(), [lookUp](TfrmTestting& test) {
                        QObject::connect(&test, &TfrmTestting::WordPicked, &test, Guarded(lookUp));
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

void InstallDictionaryWindows(TfrmConsole& console, Dictionary& dictionary) {
    dictionary.CreatePopups(&console);
    // The glossary belongs to the film: it closes with it.
    QObject::connect(&console.Session(), &PlayerSession::FilmClosing, &console, [&dictionary] {
        if (TfrmGlossary* glossary = dictionary.GlossaryWindow())
            glossary->close();
    });
    QObject::connect(
        &console, &TfrmConsole::WordHistoryRequested, &console, Guarded([&console, &dictionary] {
            TfrmWordHistory::Execute(
                &console, dictionary.WordHistory(), [&](TfrmWordHistory& window) {
                    QObject::connect(
                        &window, &TfrmWordHistory::AnkiExportRequested, &window, Guarded([&] {
                            AnkiExport(&window).RunOnHistory(
                                dictionary.WordHistory(), ClassroomFilmLocator(console.Session()));
                        }));
                });
        }));
    SetFirstPrnPreviewParent(&console);
    QObject::connect(&console, &TfrmConsole::PrintRequested, &console, Guarded([&console] {
        if (auto* window = qobject_cast<TfrmPlayWindow*>(console.Session().PlayWindow()))
            window->PreviewSubtitles();
    }));
}

void LookUpClickedWord(Dictionary& dictionary, const QByteArray& word, const QByteArray& sentence,
                       const MetSentence& met) {
    // A click while another word's meaning is up only puts that pop-up away, as leaving it does:
    // nothing is looked up, so no word whose meaning was not shown goes into the history.
    if (TfrmPopUp* popUp = dictionary.PopUp(); popUp && popUp->isVisible()) {
        popUp->close();
        return;
    }
    if (dictionary.ShowWordMeaning(word)) {
        dictionary.WordHistory().Add(dictionary.LastWord(), dictionary.LastMeaning(), sentence,
                                     met);
        return;
    }
    dictionary.ShowSimpleDictionary(word);
    dictionary.WordHistory().Add(word, {}, sentence, met);
}

} // namespace tavora
