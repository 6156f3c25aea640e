// The classroom play window with its subtitle panel, opened by a player session on the real
// playback control (audio "null") under a test host instead of a console, with subtitle files
// written by subtool.
#include "TestSupport.h"
#include "WidgetLookup.h"
#include "core/Discovery.h"
#include "core/MovieError.h"
#include "core/PlayWindowHost.h"
#include "core/PlayerSession.h"
#include "core/Startup.h"
#include "media/ActiveMovie.h"
#include "platform/MessagePump.h"
#include "platform/Registry.h"
#include "study/ChineseBand.h"
#include "study/MLField.h"
#include "study/PlayW.h"
#include "study/SentenceEndPause.h"
#include "study/SubtitlePanel.h"
#include "study/SubtitleSwitches.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace tavora;

namespace {

// Milliseconds. The QTRY macros run the event loop while they wait and go on as soon as the
// condition holds, so this long limit costs time only when a test fails.
constexpr int kWait = 20000;
const QString Film = QStringLiteral(TAVORA_MEDIA_FIXTURES_DIR "/film.mpg");

// Returns the text the subtitle field holds now, one line per run. Runs are joined with a newline,
// so comparing with a plain sentence also checks that it sits in a single run: a sentence split in
// two would come back with a line break in it.
QByteArray Shown(const TfrmPlayWindow& window) {
    QByteArrayList lines;
    for (const TextRun& run : test::Child<TMLField>(&window, "lblSubTitle")->Runs())
        lines << QByteArray(run.Text, run.Len);
    return lines.join('\n');
}

// Stands where the console stands: records what the play window asks of it.
class RecordingHost : public PlayWindowHost {
public:
    // The host owns this widget and hands out its address, so the host has to outlive the session
    // that uses it.
    QWidget* ConsoleWindow() override { return &console; }
    void ShowConsole() override { calls << "ShowConsole"; }
    void FilmMouseDown(Qt::MouseButton button, const QPoint&) override {
        // The button is stored as its number and the point is dropped, so tests can tell which
        // button was pressed but not where.
        calls << QString("FilmMouseDown %1").arg(int(button));
    }
    void AddFavourite() override { calls << "AddFavourite"; }
    void OrganiseFavourites() override { calls << "OrganiseFavourites"; }
    void Capture() override { calls << "Capture"; }
    // An empty hint is recorded too, as "ShowHint " with its trailing blank. The hint test counts
    // on that to see a hint being cleared.
    void ShowHint(const QString& hint) override { calls << "ShowHint " + hint; }

    QWidget console;
    QStringList calls;
};

// Breaks while it fits itself to the opened film, as a control failing in the middle of the
// open-complete handling would.
class FailingPlayWindow : public TfrmPlayWindow {
public:
    using TfrmPlayWindow::TfrmPlayWindow;
    // The exception's text matters: failedOpenCompleteLeavesControlsAndToolsOn expects exactly
    // these words in the message box.
    void FitToMovie(int) override { throw std::runtime_error("the control broke"); }
};

// Moves the mouse onto the widget from the corner of its window, as the user would: the move
// from one widget to the other is what brings the leave and enter events.
void Hover(QWidget* widget) {
    // Both positions are relative to the top-level window, hence mapTo. The window must have been
    // shown already, because windowHandle() is null until the native window exists.
    QWidget* window = widget->window();
    QTest::mouseMove(window->windowHandle(), QPoint(0, 0));
    QTest::mouseMove(window->windowHandle(), widget->mapTo(window, widget->rect().center()));
}

} // namespace

// Each test gets new switches and a new session from init, while host_ serves the whole run and
// only has its calls cleared. The order of the members counts: session_ comes last and so is
// destroyed first, while the host and the switches its window uses still exist.
class PlayWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SubtitleSwitches> switches_;
    RecordingHost host_;
    std::unique_ptr<PlayerSession> session_;

    // Null when no play window is open. A pointer taken from here belongs to one film: after a
    // Close and a new OpenFilm it has to be fetched again.
    TfrmPlayWindow* Play() const { return qobject_cast<TfrmPlayWindow*>(session_->PlayWindow()); }

    // Names the subtitle file in the film's registry key; this must happen before OpenFilm to have
    // an effect. Other values in the key, such as a Glossary from an earlier test, stay as they
    // are. A failing QVERIFY in a helper returns from the helper only, and the calling test runs
    // on.
    void Register(const QString& subtitles) {
        Registry registry;
        QVERIFY(registry.OpenKey(FilmRegistryKey(FilmKeyOf(Film)), true));
        registry.WriteString("SubTitle", subtitles);
        registry.WriteString("Title", "Steps");
    }

    // Opening finishes in the event loop, after Open has returned, so tests wait here before they
    // touch the window. The order of the two waits matters, since the second one goes through
    // Play() and needs the window to be there. Afterwards the film is running, so a test that
    // needs a fixed position has to pause it first.
    void OpenFilm() {
        session_->Open(Film);
        QTRY_VERIFY_WITH_TIMEOUT(session_->MediaControlsEnabled(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(Play()->Movie()->CurrentState(), int(TActiveMovie::Running),
                                  kWait);
    }

private slots:
    void initTestCase() { test::UseCLocale(); }

    void init() {
        // Drops the settings an earlier test stored, such as AutoPause, and then makes the key
        // anew. Without this, autoPausePausesAtEachSentenceEnd could find its item already
        // checked.
        Registry().DeleteKey(SettingsKey);
        QVERIFY(Registry().OpenKey(SettingsKey, true));
        Startup.ClassroomMode = true;
        const QString steps = test::SubtitlesInFilmsFolder(TAVORA_PLAYWINDOW_FIXTURES_DIR "/steps");
        Register(steps);
        Startup.StudyFeatures = true; // the settings key exists in classroom mode
        host_.calls.clear();
        switches_ = std::make_unique<SubtitleSwitches>();
        // The lambda reads switches_ when the session calls it, so the switches are made first. It
        // captures the fixture, not the switches, and so picks up whatever switches_ holds at that
        // time.
        session_ = std::make_unique<PlayerSession>([this](PlayerSession& session) {
            return new TfrmPlayWindow(session, host_, *switches_);
        });
    }

    void cleanup() {
        // The session goes here and not in the next init, because init replaces switches_ first
        // and the session's window still refers to the old ones.
        session_.reset();
        PumpMessages();
    }

    void opensWithSubtitlesAndShowsTheSentence() {
        OpenFilm();
        TfrmPlayWindow* window = Play();
        QVERIFY(window->SubtitlesLoaded);
        QVERIFY(test::Child<QTimer>(window, "Timer1")->isActive());
        QVERIFY(test::Child<QToolButton>(window, "sbnListen")->isEnabled());
        QVERIFY(test::Child<QToolButton>(window, "sbnTest")->isEnabled());
        // Paused before the seek, so that playback cannot run past the sentence while the test is
        // waiting for its text.
        window->Movie()->Pause();
        window->Movie()->SetCurrentPosition(1.0);
        QTRY_COMPARE_WITH_TIMEOUT(Shown(*window), QByteArray("Two coffees, please."), kWait);
        test::Child<QToolButton>(window, "sbnDown")->click();
        QTRY_COMPARE_WITH_TIMEOUT(Shown(*window), QByteArray("Thank you."), kWait);
        // The band starts hidden: the console's "show Chinese subtitles" switch is on.
        QVERIFY(test::Child<TChineseBand>(window, "pnlChiText")->isHidden());
        test::Child<QToolButton>(window, "sbnChiText")->click();
        QVERIFY(!test::Child<TChineseBand>(window, "pnlChiText")->isHidden());
        // The Chinese line belongs to the sentence reached by the step above ("Thank you."), so
        // this also shows that the band follows the step and not the earlier position.
        QTRY_COMPARE_WITH_TIMEOUT(test::Child<QLabel>(window, "lblChiText")->text(),
                                  QString("謝謝你。"), kWait);
    }

    // The fixture's sentences start between frames of its film: a step while paused shows the
    // first frame that begins at or after the sentence's start, not the last frame before it.
    void pausedStepShowsTheSentencesFirstFrame() {
        OpenFilm();
        TfrmPlayWindow* window = Play();
        TActiveMovie* movie = window->Movie();
        movie->Pause();
        movie->SetCurrentPosition(1.0);
        QTRY_COMPARE_WITH_TIMEOUT(Shown(*window), QByteArray("Two coffees, please."), kWait);
        const double frame = movie->FrameDuration();
        QVERIFY(frame > 0);
        const double start = 2.1; // "Thank you."
        // Guards the fixture: if the sentence began exactly on a frame, the first frame at or
        // after its start and the last one before its end of range could not be told apart. With a
        // frame of 0.04 s, for instance, 2.1 s is 52.5 frames and the remainder is 0.02.
        QVERIFY(std::fmod(start, frame) > 0.001);

        test::Child<QToolButton>(window, "sbnDown")->click();
        QTRY_COMPARE_WITH_TIMEOUT(Shown(*window), QByteArray("Thank you."), kWait);
        const double position = movie->CurrentPosition();
        // In the same example frame 53, at 2.12 s, lies in the range from 2.1 up to 2.14 and
        // passes; frame 52, at 2.08 s, is still in the time before the sentence and fails.
        QVERIFY2(position >= start && position < start + frame,
                 qPrintable(QString::number(position)));
        // The position must also be a whole number of frames. 2.12 / 0.04 gives 53, while a player
        // that merely stopped at 2.1 would give 52.5. The tolerance only absorbs rounding in the
        // division.
        const double frames = position / frame;
        QVERIFY2(std::abs(frames - std::round(frames)) < 0.001,
                 qPrintable(QString::number(position)));
    }

    void bandFollowsTheControlHeight() {
        OpenFilm();
        TfrmPlayWindow* window = Play();
        test::Child<QToolButton>(window, "sbnChiText")->click();
        // Adds the panel's height so that exactly 300 is left for the film. The numbers below
        // belong to this size: at a width of 400, the band's 340 leaves 30 free on either side.
        window->resize(400, 300 + test::Child<TSubtitlePanel>(window, "Panel1")->height());
        QTRY_COMPARE(window->Movie()->height(), 300);
        QCOMPARE(test::Child<TChineseBand>(window, "pnlChiText")->height(), 51);
        // The gap between the band's lower edge and the top of the panel.
        QCOMPARE(test::Child<TSubtitlePanel>(window, "Panel1")->y() -
                     (test::Child<TChineseBand>(window, "pnlChiText")->y() +
                      test::Child<TChineseBand>(window, "pnlChiText")->height()),
                 34);
        QCOMPARE(test::Child<TChineseBand>(window, "pnlChiText")->x(), 30);
        QCOMPARE(test::Child<TChineseBand>(window, "pnlChiText")->width(), 340);
    }

    void fontsFollowTheWindowWidth() {
        OpenFilm();
        TfrmPlayWindow* window = Play();
        const int screen = window->screen()->size().width();
        // Makes the window 96% of the screen's width with its frame included. On a screen 1000
        // wide with a frame that adds 10, the inside becomes 960 - 10 = 950.
        window->resize(static_cast<int>(screen * 0.96) -
                           (window->frameGeometry().width() - window->width()),
                       window->height());
        QTRY_COMPARE(test::Child<TMLField>(window, "lblSubTitle")->font().pointSize(), 16);
        QCOMPARE(test::Child<QLabel>(window, "lblChiText")->font().pointSize(), 18);
    }

    void consoleSwitchesDriveThePanelAndBand() {
        OpenFilm();
        TfrmPlayWindow* window = Play();
        // Taken before any switching. Hiding the panel must shrink the window to this height and
        // leave the film's size alone; showing it adds PanelHeight back.
        const int movie = window->Movie()->height();
        switches_->mnuShowEngText->trigger();
        QCOMPARE(test::Child<TSubtitlePanel>(window, "Panel1")->height(), 0);
        QCOMPARE(window->height(), movie);
        switches_->mnuShowEngText->trigger();
        QCOMPARE(test::Child<TSubtitlePanel>(window, "Panel1")->height(), window->PanelHeight);
        QCOMPARE(window->height(), movie + window->PanelHeight);
        switches_->mnuShowChiText->trigger();
        QVERIFY(!test::Child<TChineseBand>(window, "pnlChiText")->isHidden());
        switches_->mnuShowChiText->trigger();
        QVERIFY(test::Child<TChineseBand>(window, "pnlChiText")->isHidden());
        // Checks the link in both directions: the button sets the menu item, and then the menu
        // item releases the button.
        test::Child<QToolButton>(window, "sbnHideWord")->click();
        QVERIFY(switches_->mnuHideWord->isChecked());
        switches_->mnuHideWord->trigger();
        QVERIFY(!test::Child<QToolButton>(window, "sbnHideWord")->isChecked());
    }

    void hiddenWordButtonTogglesTheSwitchThatOutlivesTheFilm() {
        OpenFilm();
        test::Child<QToolButton>(Play(), "sbnHideWord")->click();
        QVERIFY(switches_->mnuHideWord->isChecked());
        // The window goes with the film, but switches_ belongs to the fixture and keeps its state,
        // as the console's menu would.
        session_->Close();
        // The next film's button shows the switch, and its first click turns hiding off.
        OpenFilm();
        TfrmPlayWindow* window = Play();
        QVERIFY(test::Child<QToolButton>(window, "sbnHideWord")->isChecked());
        test::Child<QToolButton>(window, "sbnHideWord")->click();
        QVERIFY(!switches_->mnuHideWord->isChecked());
        QVERIFY(!test::Child<QToolButton>(window, "sbnHideWord")->isChecked());
        // A second click shows that button and switch still change together; if the new button had
        // started out of step with the switch, one of these pairs would disagree.
        test::Child<QToolButton>(window, "sbnHideWord")->click();
        QVERIFY(switches_->mnuHideWord->isChecked());
        QVERIFY(test::Child<QToolButton>(window, "sbnHideWord")->isChecked());
    }

    void failedOpenCompleteLeavesControlsAndToolsOn() {
        {
            // With a glossary, so that every tool has something to open.
            Registry registry;
            QVERIFY(registry.OpenKey(FilmRegistryKey(FilmKeyOf(Film)), true));
            registry.WriteString("Glossary", "words.xdb");
        }
        // Replaces the session made by init, which has not opened anything yet, with one whose
        // window throws while it fits itself to the film.
        session_ = std::make_unique<PlayerSession>([this](PlayerSession& session) {
            return new FailingPlayWindow(session, host_, *switches_);
        });
        QStringList reported;
        QTimer answer;
        answer.setInterval(10);
        // A modal message box holds up its caller until it is answered, but timers still fire in
        // its own event loop. This one notes the text and dismisses the box, so it has to be
        // running before Open.
        connect(&answer, &QTimer::timeout, this, [&reported] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                reported << box->text();
                box->reject();
            }
        });
        answer.start();
        session_->Open(Film);
        QTRY_COMPARE_WITH_TIMEOUT(reported, QStringList{"the control broke"}, kWait);
        QVERIFY(session_->MediaControlsEnabled());
        // The film runs on: the transport buttons follow its state, as after any opening.
        TSubtitlePanel& panel = *test::Child<TSubtitlePanel>(Play(), "Panel1");
        // The tools' state depends on the film's, so the loop below is meaningful only once the
        // film is running.
        QTRY_COMPARE_WITH_TIMEOUT(Play()->Movie()->CurrentState(), int(TActiveMovie::Running),
                                  kWait);
        // Play must be off, because the film is already running, and each other tool must be on.
        // The comparison checks both cases in one expression.
        for (QToolButton* tool : panel.Tools())
            QVERIFY2(tool->isEnabled() == (tool != test::Child<QToolButton>(&panel, "sbnPlay")),
                     qPrintable(tool->objectName()));
    }

    void hintsOfButtonsAndMenuItemsReachTheConsole() {
        OpenFilm();
        Play()->resize(400, Play()->height()); // wide enough for the whole tool row
        TSubtitlePanel& panel = *test::Child<TSubtitlePanel>(Play(), "Panel1");
        Hover(test::Child<QToolButton>(&panel, "sbnHideWord"));
        Hover(test::Child<QToolButton>(&panel, "sbnUp"));
        // popup returns at once, unlike exec, so the test can go on and choose an item while the
        // menu is open. Setting the active action stands for pointing at it.
        test::Child<QMenu>(&panel, "mnuSentRepCount")
            ->popup(test::Child<QToolButton>(&panel, "sbnConsole")->mapToGlobal(QPoint()));
        test::Child<QMenu>(&panel, "mnuSentRepCount")
            ->setActiveAction(test::Child<QAction>(&panel, "mnuRep3"));
        test::Child<QMenu>(&panel, "mnuSentRepCount")->close();
        // Other calls to the host are left out. The expected five are the first button's hint, the
        // blank on leaving it, the second button's hint, the menu item's hint and the blank on
        // closing the menu.
        const QStringList hints = host_.calls.filter("ShowHint");
        // Leaving a button and closing the menu clear the hint.
        QCOMPARE(hints, QStringList({"ShowHint 部份隱藏單字", "ShowHint ", "ShowHint 上一句",
                                     "ShowHint 重覆句子三次", "ShowHint "}));
    }

    void missingSubtitlesPlayWithoutThem() {
        // Overwrites the name that init registered with one that leads to no subtitles.
        Register("no/such/film");
        OpenFilm();
        TfrmPlayWindow* window = Play();
        QVERIFY(!window->SubtitlesLoaded);
        QVERIFY(!test::Child<QTimer>(window, "Timer1")->isActive());
        QVERIFY(!test::Child<QToolButton>(window, "sbnListen")->isEnabled());
        QVERIFY(!test::Child<QToolButton>(window, "sbnTest")->isEnabled());
        QVERIFY(test::Child<QToolButton>(window, "sbnPause")->isEnabled());
        // Missing subtitles are passed over silently: no message box may be waiting for an answer.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void keysMouseAndMenuReachTheHost() {
        OpenFilm();
        TfrmPlayWindow* window = Play();
        // Key presses are sent only once the window is active, as it would be for a user at the
        // keyboard.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        for (const Qt::Key key : {Qt::Key_F8, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11})
            QTest::keyClick(window, key);
        QTest::mouseClick(window->Movie(), Qt::RightButton);
        test::Child<QAction>(window, "mnuCapture")->trigger();
        // The whole list is compared, in order, so an extra or repeated call fails as well. F8 to
        // F11 give the first four entries, the right click on the film gives one, and the last
        // "Capture" comes from the menu item.
        QCOMPARE(host_.calls,
                 QStringList({"AddFavourite", "OrganiseFavourites", "Capture", "ShowConsole",
                              QString("FilmMouseDown %1").arg(int(Qt::RightButton)), "Capture"}));
    }

    void panelButtonsDriveTheSession() {
        OpenFilm();
        TfrmPlayWindow* window = Play();
        QVERIFY(!test::Child<QToolButton>(window, "sbnPlay")->isEnabled());
        test::Child<QToolButton>(window, "sbnPause")->click();
        QTRY_COMPARE_WITH_TIMEOUT(window->Movie()->CurrentState(), int(TActiveMovie::Paused),
                                  kWait);
        QVERIFY(test::Child<QToolButton>(window, "sbnPlay")->isEnabled());
        QVERIFY(!test::Child<QToolButton>(window, "sbnPause")->isEnabled());
        // The play window's close box closes the film.
        window->close();
        // The controls are off as soon as close() returns, while the window itself is allowed some
        // turns of the event loop to go away.
        QVERIFY(!session_->MediaControlsEnabled());
        QTRY_VERIFY(!session_->PlayWindow());
    }

    // The button asks for the film's registered glossary and chapter; the play window itself knows
    // no glossary window.
    void glossaryButtonAsksForTheFilmsChapter() {
        {
            Registry registry;
            QVERIFY(registry.OpenKey(FilmRegistryKey(FilmKeyOf(Film)), true));
            registry.WriteString("Glossary", "words.xdb");
            registry.WriteInteger("GNo", 3);
        }
        OpenFilm();
        // The spy needs the window to exist, so it is attached after OpenFilm and before the
        // click.
        QSignalSpy requests(Play(), &TfrmPlayWindow::GlossaryRequested);
        test::Child<QToolButton>(Play(), "sbnGlossary")->click();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0], (QVariantList{QString("words.xdb"), 3}));
    }

    // A film without a registered glossary (every film a learner adds) has the button off, with a
    // hint that says why; with one, the button is on with its own hint.
    void glossaryButtonIsOffWithoutAGlossary_data() {
        QTest::addColumn<QString>("glossary");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("hint");
        // An empty name makes the test skip the write below, so this row covers a value that is
        // absent, not one stored as empty text.
        QTest::newRow("none") << QString() << false << QString("這部影片沒有生字表");
        QTest::newRow("registered") << QString("words.xdb") << true << QString("生字表");
    }
    void glossaryButtonIsOffWithoutAGlossary() {
        QFETCH(QString, glossary);
        QFETCH(bool, enabled);
        QFETCH(QString, hint);
        Registry registry;
        // Removes the whole key, because a Glossary written by an earlier test would survive init
        // and spoil the "none" row. This also removes the subtitles' name, hence the new Register.
        registry.DeleteKey(FilmRegistryKey(FilmKeyOf(Film)));
        Register(test::SubtitlesInFilmsFolder(TAVORA_PLAYWINDOW_FIXTURES_DIR "/steps"));
        if (!glossary.isEmpty()) {
            QVERIFY(registry.OpenKey(FilmRegistryKey(FilmKeyOf(Film)), true));
            registry.WriteString("Glossary", glossary);
        }
        OpenFilm();
        QTRY_VERIFY_WITH_TIMEOUT(session_->MediaControlsEnabled(), kWait);
        auto* button = test::Child<QToolButton>(Play(), "sbnGlossary");
        QCOMPARE(button->isEnabled(), enabled);
        QCOMPARE(button->toolTip(), hint);
        // Makes sure that a disabled glossary button is not just the effect of the whole tool row
        // being off.
        QVERIFY(test::Child<QToolButton>(Play(), "sbnPlay")->isEnabled() ||
                test::Child<QToolButton>(Play(), "sbnPause")->isEnabled());
    }

    // "句末暫停" on, the film played from its start: it stops within a tick and a half after the
    // ends of "One.", "Two." and "Three." (0.8, 1.4 and 2.0 s), held just before each end with
    // that sentence on display, and Play goes on into the next sentence each time.
    void autoPausePausesAtEachSentenceEnd() {
        Register(test::SubtitlesInFilmsFolder(TAVORA_PLAYWINDOW_FIXTURES_DIR "/four"));
        OpenFilm();
        TfrmPlayWindow* window = Play();
        TActiveMovie* movie = window->Movie();
        // Stops and rewinds the film before the pause is turned on, so that the first round starts
        // at 0 whatever was played during opening.
        test::Child<QToolButton>(window, "sbnPause")->click();
        QTRY_COMPARE_WITH_TIMEOUT(movie->CurrentState(), int(TActiveMovie::Paused), kWait);
        movie->SetCurrentPosition(0.0);
        QVERIFY(!test::Child<QAction>(window, "mnuAutoPause")->isChecked());
        test::Child<QAction>(window, "mnuAutoPause")->trigger();
        {
            Registry registry;
            QVERIFY(registry.OpenKey(SettingsKey, false));
            // Triggering the item stores the setting at once, not when the window closes.
            QCOMPARE(registry.TryReadInteger("AutoPause"), std::optional<uint32_t>(1));
        }
        // The furthest the film got while running, read far more often than the tick.
        double reached = 0;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [&] {
            // Only positions of a running film count, because on pausing the film is set back a
            // little. The maximum never falls, which does no harm since the ends grow from round
            // to round.
            if (movie->CurrentState() == TActiveMovie::Running)
                reached = std::max(reached, movie->CurrentPosition());
        });
        poll.start();
        const double ends[] = {0.8, 1.4, 2.0};
        const QByteArray sentences[] = {"One.", "Two.", "Three."};
        for (int i = 0; i < 3; ++i) {
            QVERIFY(test::Child<QToolButton>(window, "sbnPlay")->isEnabled());
            test::Child<QToolButton>(window, "sbnPlay")->click();
            // Waiting for Running first is essential: the film is still paused from the round
            // before, and the wait for Paused would otherwise pass at once.
            QTRY_COMPARE_WITH_TIMEOUT(movie->CurrentState(), int(TActiveMovie::Running), kWait);
            QTRY_COMPARE_WITH_TIMEOUT(movie->CurrentState(), int(TActiveMovie::Paused), kWait);
            // For the first end the range is 0.7 up to 0.95, for the second 1.3 up to 1.55. The
            // ranges do not overlap, so a maximum left from one round cannot satisfy the next.
            QVERIFY2(reached >= ends[i] - 0.1 && reached < ends[i] + 0.15,
                     qPrintable(QString("paused after reaching %1").arg(reached)));
            // The film may have run past the end before it was paused, so this exact position
            // shows that it was set back to just before the end, where the sentence still shows.
            QCOMPARE(movie->CurrentPosition(), ends[i] - TSentenceEndPause::HoldBeforeEnd);
            QCOMPARE(Shown(*window), sentences[i]);
            QTest::qWait(300); // stays paused, on the same sentence
            QCOMPARE(movie->CurrentState(), int(TActiveMovie::Paused));
            QCOMPARE(Shown(*window), sentences[i]);
        }
        test::Child<QToolButton>(window, "sbnPlay")->click();
        QTRY_COMPARE_WITH_TIMEOUT(Shown(*window), QByteArray("Four."), kWait);
        // After the last sentence the film runs out and stops by itself, with no pause at that
        // end.
        QTRY_COMPARE_WITH_TIMEOUT(movie->CurrentState(), int(TActiveMovie::Stopped), kWait);
    }

    // The item sits under the hidden-word settings and starts as stored.
    void autoPauseItemStartsAsStored() {
        {
            Registry registry;
            QVERIFY(registry.OpenKey(SettingsKey, false));
            // Stored before the film is opened, so that the panel finds the value when it is made.
            registry.WriteInteger("AutoPause", 1);
        }
        OpenFilm();
        TSubtitlePanel& panel = *test::Child<TSubtitlePanel>(Play(), "Panel1");
        QVERIFY(test::Child<QAction>(&panel, "mnuAutoPause")->isCheckable());
        QVERIFY(test::Child<QAction>(&panel, "mnuAutoPause")->isChecked());
        QCOMPARE(test::Child<QAction>(&panel, "mnuAutoPause")->text(), QString("句末暫停"));
        const QList<QAction*> items = test::Child<QMenu>(&panel, "PopupMenu2")->actions();
        QCOMPARE(items.indexOf(test::Child<QAction>(&panel, "mnuAutoPause")),
                 items.indexOf(test::Child<QAction>(&panel, "mnuSetHideWord")) + 1);
        // Only when the variable names a file: opens the menu as the tool button does and saves a
        // picture of it. An ordinary run skips this.
        if (qEnvironmentVariableIsSet("TAVORA_MENU_PNG")) {
            Play()->resize(400, Play()->height());
            panel.sbnConsoleClick();
            QTRY_VERIFY(test::Child<QMenu>(&panel, "PopupMenu2")->isVisible());
            QVERIFY(test::Child<QMenu>(&panel, "PopupMenu2")
                        ->grab()
                        .save(qEnvironmentVariable("TAVORA_MENU_PNG")));
            test::Child<QMenu>(&panel, "PopupMenu2")->close();
        }
        test::Child<QAction>(&panel, "mnuAutoPause")->trigger();
        Registry registry;
        QVERIFY(registry.OpenKey(SettingsKey, false));
        // Turning the item off stores a 0. An absent value would read as an empty optional and
        // fail here.
        QCOMPARE(registry.TryReadInteger("AutoPause"), std::optional<uint32_t>(0));
    }

    void errorTexts() {
        const QString indent(14, ' ');
        // Code 613 gets the list of likely causes under the number and text, each cause indented
        // by 14 blanks; 612 below shows the plain form without them.
        QCOMPARE(MovieErrorMessage(613, "bad"),
                 "613, bad\n\n此問題可能是: \n" + indent + "1.此檔案的檔案格式並不正確\n" + indent +
                     "2.你的光碟機並不支援 Video CD 格式\n" + indent +
                     "3.你的光碟機驅動程式太舊, 請更換新版的驅動程式");
        QCOMPARE(MovieErrorMessage(612, "worse"), QString("612, worse"));
    }
};

QTEST_MAIN(PlayWindowTest)
#include "PlayWindowTest.moc"
