/*
 * Joins the console, its play windows, the dictionary and the word keeping by callbacks and signal
 * connections. ClassroomConsoleParts hands the console functions that run later, when a film
 * window or a dialog is wanted; the two Install functions then connect the finished console. A
 * word click in a play window ends in LookUpClickedWord, which feeds the pop-up, the word history
 * and the kept words, and a kept sentence goes back to the player through PlayMetSentence. The
 * lambdas hold the switches, the dictionary and the kept words by reference, so these must outlive
 * the console.
 */
#include "classroom/Classroom.h"

#include "anki/AnkiExport.h"
#include "anki/CardSources.h"
#include "classroom/Console.h"
#include "classroom/KeptWords.h"
#include "core/PlayerSession.h"
#include "dictionary/Dictionary.h"
#include "dictionary/Glossary.h"
#include "dictionary/PopUp.h"
#include "dictionary/Testting.h"
#include "dictionary/WordHist.h"
#include "filmimport/AddFilm.h"
#include "notebook/Notebook.h"
#include "notebook/WordNotebook.h"
#include "platform/Big5.h"
#include "platform/ErrorReport.h"
#include "platform/WindowPlacement.h"
#include "study/ClassroomFilms.h"
#include "study/Hide.h"
#include "study/PlayW.h"
#include "study/PrnPreview.h"
#include "study/SelFlim.h"
#include "study/SubTitle.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <memory>

namespace tavora {

ConsoleParts ClassroomConsoleParts(SubtitleSwitches& switches, Dictionary& dictionary,
                                   KeptWords& kept) {
    ConsoleParts parts;
    // Runs for each play window the session asks for. The window is the context object of its
    // connections, so they end when it is deleted and no lambda is left with a dead window
    // pointer.
    parts.createPlayWindow = [&switches, &dictionary, &kept](PlayerSession& session,
                                                             PlayWindowHost& host) {
        auto* window = new TfrmPlayWindow(session, host, switches);
        const auto markWords = [window, &kept] {
            window->SetWordMarks(kept.Marks(), kept.UnderlineUnknown());
        };
        // MarksChanged reaches the window only for changes after the connect below, so the marks
        // of the moment are set here.
        markWords();
        QObject::connect(&kept, &KeptWords::MarksChanged, window, Guarded(markWords));
        // The study windows' sentences are known by their film and English line only.
        const auto lookUp = [window, &dictionary, &kept](const QByteArray& word,
                                                         const QByteArray& sentence) {
            MetSentence met;
            met.FilmKey = window->FilmKey();
            // The lookup takes the sentence as Big5 bytes, while the record of where the word was
            // met keeps Unicode text.
            met.English = Big5ToUnicode(sentence);
            LookUpClickedWord(dictionary, kept, word, sentence, met);
        };
        QObject::connect(
            window, &TfrmPlayWindow::WordPicked, window,
            Guarded([window, &dictionary, &kept](const QByteArray& word, const QPoint&) {
                // The signal carries only the word and a point, so the sentence is read from the
                // window while the handler runs.
                LookUpClickedWord(dictionary, kept, word, window->ShownEnglish(),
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
                // Execute hands its test window to the callback, where word clicks are joined to
                // the same lookUp as in the study windows. A word clicked in a test is thus
                // recorded with this play window's film.
                TfrmTestting::Execute(
                    session, *window->SubTitle, dictionary.Library(), [lookUp](TfrmTestting& test) {
                        QObject::connect(&test, &TfrmTestting::WordPicked, &test, Guarded(lookUp));
                    });
            }));
        return window;
    };
    parts.chooseFilm = [&kept](QWidget* parent) {
        return ChooseClassroomFilm(parent, TfrmSelectFlim::Selection([&kept](const QString& key) {
                                       return kept.KnownShare(key);
                                   }));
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
        // Asked for anew at each closing, since there may be no glossary window at that moment.
        if (TfrmGlossary* glossary = dictionary.GlossaryWindow())
            glossary->close();
    });
    QObject::connect(
        &console, &TfrmConsole::WordHistoryRequested, &console, Guarded([&console, &dictionary] {
            TfrmWordHistory::Execute(
                &console, dictionary.WordHistory(), [&](TfrmWordHistory& window) {
                    // The history window is the context of this connection and the parent of the
                    // export, so the handler does not outlive the window it refers to.
                    QObject::connect(
                        &window, &TfrmWordHistory::AnkiExportRequested, &window, Guarded([&] {
                            AnkiExport(&window).RunOnHistory(
                                dictionary.WordHistory(), ClassroomFilmLocator(console.Session()));
                        }));
                });
        }));
    SetFirstPrnPreviewParent(&console);
    QObject::connect(&console, &TfrmConsole::PrintRequested, &console, Guarded([&console] {
        // The session knows its window by a more general type. Without a window, or with one of
        // another class, the cast gives null and the print request does nothing.
        if (auto* window = qobject_cast<TfrmPlayWindow*>(console.Session().PlayWindow()))
            window->PreviewSubtitles();
    }));
}

void InstallKeptWords(TfrmConsole& console, Dictionary& dictionary, KeptWords& kept) {
    const auto showSwitches = [&console, &kept] {
        console.ShowKeptWords(kept.IsOn(), kept.UnderlineUnknown());
    };
    showSwitches();
    QObject::connect(&console, &TfrmConsole::KeepWordsChosen, &console,
                     Guarded([&kept, showSwitches](bool on) {
                         // The console is set from what the kept words report afterwards, not from
                         // the click itself: if keeping stays off after SetOn(true), the tick goes
                         // off again.
                         kept.SetOn(on);
                         showSwitches();
                     }));
    // No showSwitches here: the item already shows the choice, and no other item depends on it.
    QObject::connect(&console, &TfrmConsole::UnderlineUnknownChosen, &console,
                     Guarded([&kept](bool on) { kept.SetUnderlineUnknown(on); }));
    // The pop-up has to exist by now. If there is none, the status buttons stay unconnected, and
    // nothing connects them later.
    if (TfrmPopUp* popUp = dictionary.PopUp())
        QObject::connect(popUp, &TfrmPopUp::StatusChosen, &kept,
                         Guarded([&kept](WordStatus status) { kept.SetStatusOfShown(status); }));
    QObject::connect(&console, &TfrmConsole::NotebookRequested, &console,
                     Guarded([&console, &kept] { ShowNotebook(console, kept); }));
}

void ShowNotebook(TfrmConsole& console, KeptWords& kept) {
    WordNotebook* notebook = kept.Notebook();
    if (!notebook)
        return;
    // The window is a child of the console, so the child list is the record of whether one is
    // open. WA_DeleteOnClose below takes a closed window off that list.
    if (auto* open = console.findChild<TfrmNotebook*>()) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* window = new TfrmNotebook(*notebook, &console);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The window shows the notebook's words: it must not outlive the notebook.
    QObject::connect(&kept, &KeptWords::NotebookClosing, window, [window] { delete window; });
    QObject::connect(
        window, &TfrmNotebook::PlaySentenceRequested, window,
        Guarded([&console](const MetSentence& sentence) { PlayMetSentence(console, sentence); }));
    QObject::connect(window, &TfrmNotebook::AnkiExportRequested, window,
                     Guarded([window, &console](const QList<NotebookWord>& words) {
                         AnkiExport(window).Run(
                             NotebookCards(words, ClassroomFilmLocator(console.Session())));
                     }));
    // Placed before it is shown, so that it does not come up elsewhere and then jump.
    PlaceBeside(*window, console.frameGeometry());
    window->show();
}

void PlayMetSentence(TfrmConsole& console, const MetSentence& sentence) {
    PlayerSession& session = console.Session();
    // The session counts in seconds. The cast keeps the fraction: 12345 ms gives 12.345, where a
    // division of whole numbers would give 12.
    const double start = static_cast<double>(sentence.StartMs) / 1000;
    const double end = static_cast<double>(sentence.EndMs) / 1000;
    // With the right film open already, the passage plays in it and nothing is opened anew.
    if (session.HasFilm() && session.FilmKey() == sentence.FilmKey) {
        session.PlayPassage(start, end);
        return;
    }
    const std::optional<QString> path = FilmPathForKey(sentence.FilmKey);
    if (!path) {
        QMessageBox::information(&console, QApplication::applicationDisplayName(),
                                 QStringLiteral("找不到這個句子的影片。"));
        return;
    }
    // Once the next film has opened, the sentence plays, if that is its film: an open that fails
    // must not leave the sentence waiting for whatever film opens later.
    auto opened = std::make_shared<QMetaObject::Connection>();
    *opened = QObject::connect(&session, &PlayerSession::FilmTimesKnown, &console,
                               [&session, opened, sentence, start, end] {
                                   // Disconnecting first makes this a handler for one opening
                                   // only; a film opened later keeps its own selection. The
                                   // connection sits behind a shared pointer because the lambda is
                                   // made before connect returns the value it has to use.
                                   QObject::disconnect(*opened);
                                   if (session.FilmKey() == sentence.FilmKey)
                                       session.PlayPassage(start, end);
                               });
    // Comes last: the handler above must be connected before the film's times become known.
    console.OpenFilm(*path);
}

void LookUpClickedWord(Dictionary& dictionary, KeptWords& kept, const QByteArray& word,
                       const QByteArray& sentence, const MetSentence& met) {
    // A click while another word's meaning is up only puts that pop-up away, as leaving it does:
    // nothing is looked up, so no word whose meaning was not shown goes into the history.
    TfrmPopUp* popUp = dictionary.PopUp();
    if (popUp && popUp->isVisible()) {
        popUp->close();
        return;
    }
    // The buttons are set before the lookup brings the pop-up on, so they already fit the new word
    // when it appears. A word without a status is shown as New, and with keeping off, buttons left
    // from an earlier word are hidden.
    if (popUp && kept.IsOn())
        popUp->ShowStatusButtons(
            kept.StatusOf(std::string_view(word.constData(), static_cast<size_t>(word.size())))
                .value_or(WordStatus::New));
    else if (popUp)
        popUp->HideStatusButtons();
    // LastWord can be another form than the word clicked. The history gets the form that was
    // found, while the kept words get both.
    if (dictionary.ShowWordMeaning(word)) {
        dictionary.WordHistory().Add(dictionary.LastWord(), dictionary.LastMeaning(), sentence,
                                     met);
        // IsOn is not asked here; what happens while no words are kept is left to KeptWords.
        kept.MeaningShown(word, dictionary.LastWord(), dictionary.LastMeaning(), met);
        return;
    }
    // Without an entry the history gets the word as it was clicked, with an empty meaning, and the
    // kept words are not told.
    dictionary.ShowSimpleDictionary(word);
    dictionary.WordHistory().Add(word, {}, sentence, met);
}

} // namespace tavora
