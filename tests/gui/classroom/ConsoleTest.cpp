// The classroom console driving the real playback control (audio "null") through its play
// window, on tiny films made by the build.
#include "classroom/Console.h"

#include "TestSupport.h"
#include "WidgetLookup.h"
#include "classroom/Classroom.h"
#include "classroom/ClassroomStartup.h"
#include "classroom/KeptWords.h"
#include "core/AddFavor.h"
#include "core/Discovery.h"
#include "core/Favorite.h"
#include "core/FavouritesStore.h"
#include "core/GoToPos.h"
#include "core/ShowPic.h"
#include "core/Startup.h"
#include "dictionary/Dictionary.h"
#include "media/ActiveMovie.h"
#include "media/MovieSizeRule.h"
#include "notebook/Notebook.h"
#include "platform/MessagePump.h"
#include "platform/Registry.h"
#include "study/ClassroomFilms.h"
#include "study/PlayW.h"
#include "study/SubtitlePanel.h"
#include "study/SubtitleSwitches.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <utility>

using namespace tavora;

namespace {

constexpr int kWait = 20000; // generous: the machine is shared

QString Fixture(const char* name) {
    return QStringLiteral(TAVORA_MEDIA_FIXTURES_DIR "/") + name;
}

// Hidden windows count too: a closed play window remains a top-level widget until it is destroyed,
// and the tests want it gone, not just out of sight.
int PlayWindowCount() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<TfrmPlayWindow*>(widget) != nullptr;
    return count;
}

} // namespace

// Each test gets a console of its own from init, with settings and start-up options reset, and
// cleanup destroys it again. Films are opened through the console and take time to load, so checks
// on the control mostly wait with a time limit. Modal windows are answered by modalWatch_, which
// runs WatchModal inside their event loops. Film selection is replaced by nextChoice_.
class ConsoleTest : public QObject {
    Q_OBJECT

private:
    // Declared before the switches, dictionary and kept words that consoles refer to, so it would
    // be destroyed after them; cleanup resets it while they still exist.
    std::unique_ptr<TfrmConsole> console_;
    // What the replaced film selection returns: set it before the open button is pressed.
    FilmChoice nextChoice_;
    int selections_ = 0;
    QTimer modalWatch_;
    // Serves one window; when empty, the next modal window is simply rejected.
    std::function<void(QWidget*)> onModal_;
    QStringList modalsSeen_; // class name and text of every modal window answered
    // The folder behind drive d:, see initTestCase. It outlives the single test, so a film put
    // there stays until something removes it.
    QTemporaryDir disc_;
    SubtitleSwitches switches_;
    Dictionary dictionary_;
    // Words are not kept here: the notebook would go to a folder of the test's own.
    QTemporaryDir keptFolder_;
    // Needs keptFolder_ to exist already, so it has to stay declared after it.
    KeptWords kept_{keptFolder_.filePath("notebook.db"), QString(), [](const QString&) {}};

    // The old console goes first and its leftover events are processed, so that two consoles never
    // share the start-up state and no late event reaches the new one. A fresh console has
    // FirstShow set, so a test that does not want the opening dialog clears it before show().
    void MakeConsole() {
        console_.reset();
        PumpMessages();
        PrepareStartup(QCoreApplication::applicationFilePath());
        ConsoleParts parts;
        // The console does not know the concrete play window; this factory supplies it together
        // with the test's switches_, which the window then refers to.
        parts.createPlayWindow = [this](PlayerSession& session, PlayWindowHost& host) {
            return new TfrmPlayWindow(session, host, switches_);
        };
        // The real ChooseClassroomFilm still runs and turns the choice into a film or a dialog.
        // Just the selection window inside it is replaced, by a count and a ready answer.
        parts.chooseFilm = [this](QWidget* parent) {
            return ChooseClassroomFilm(parent, [this](QWidget*) {
                ++selections_;
                return nextChoice_;
            });
        };
        parts.startupFilm = &FindStartupFilm;
        console_ = std::make_unique<TfrmConsole>(std::move(parts));
    }

    // Null while no film is open, so tests call it after OpenAndWait.
    TfrmPlayWindow* Play() const {
        return qobject_cast<TfrmPlayWindow*>(console_->CurrentPlayWindow());
    }
    TActiveMovie* Movie() const { return console_->Session().Movie(); }
    template <typename T> T* Find(const QString& name) const {
        return test::Child<T>(console_.get(), name);
    }
    // The position in this list is the size tag, the same number that mnuOrignalClick takes and
    // the size box shows as its index. Reordering the names would break all three together.
    QAction* SizeItem(int tag) const {
        const char* const names[] = {"mnuOrignal", "mnuDouble", "mnu1of16", "mnu1of4", "mnu1of2"};
        return Find<QAction>(names[tag]);
    }
    // The same index finds the item in either speed menu: prefix "mnu" for the main menu, "mnuPop"
    // for the pop-up one.
    QAction* RateItem(const char* prefix, int index) const {
        return Find<QAction>(prefix + QString::number(TfrmConsole::RateTags[index] * 10));
    }

    // Answers the next modal window with the handler (the default one closes it).
    void AnswerModal(std::function<void(QWidget*)> handler = {}) { onModal_ = std::move(handler); }
    // Every modal window is recorded and answered: by the test's handler once, otherwise (or when
    // the handler failed before closing it) rejected, so that no test can hang on one.
    void WatchModal() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Message boxes are told apart by their text, other windows by class name with its
        // namespace, as in "tavora::TfrmSetHide". Tests compare against these exact strings.
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            modalsSeen_ << QString("QMessageBox: ") + box->text();
        else
            modalsSeen_ << modal->metaObject()->className();
        // The handler is taken out before it runs, so it cannot be used again if the timer fires
        // while it is busy or another window opens.
        if (auto handler = std::exchange(onModal_, {}))
            handler(modal);
        // A handler may have closed or destroyed its window. The pointer is therefore just
        // compared, and used again only once it is known to be the active window still.
        if (QApplication::activeModalWidget() == modal) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        }
    }

    // Opening returns before the film is ready. The position bar is enabled once the film has
    // loaded, and playing starts after that, so both are awaited in this order.
    void OpenAndWait(const QString& path) {
        console_->OpenFilm(path);
        QTRY_VERIFY_WITH_TIMEOUT(Find<QSlider>("tbrPosition")->isEnabled(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), int(TActiveMovie::Running), kWait);
    }

    // Pausing comes first, because a running film would move on from the position just set.
    // Seeking is not exact, hence the tolerance of 0.05 seconds here and in the checks that build
    // on it.
    void PauseAt(double seconds) {
        Movie()->Pause();
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), int(TActiveMovie::Paused), kWait);
        Movie()->SetCurrentPosition(seconds);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - seconds) < 0.05, kWait);
    }

    // The film as a classroom disc in drive d: "<disc>/MPEGAV/AVSEQ01.DAT"; returns its key.
    QString PutFilmOnDisc(const char* fixture) {
        QDir(disc_.path()).mkpath("MPEGAV");
        const QString film = disc_.path() + "/MPEGAV/AVSEQ01.DAT";
        // QFile::copy does not overwrite, so a film left by an earlier test has to go first.
        QFile::remove(film);
        QFile::copy(Fixture(fixture), film);
        return FilmKeyOf(film);
    }

    // The callback gets a registry already opened at the film's key. It is not run when opening
    // fails, since QVERIFY returns before it.
    static void RegisterFilm(const QString& key, const std::function<void(Registry&)>& write) {
        Registry registry;
        QVERIFY(registry.OpenKey(FilmRegistryKey(key), true));
        write(registry);
    }

    // Moves the mouse onto the widget from the corner of its window, as the user would: the move
    // from one widget to the other is what brings the leave and enter events.
    static void Hover(QWidget* widget) {
        QWidget* window = widget->window();
        QTest::mouseMove(window->windowHandle(), QPoint(0, 0));
        QTest::mouseMove(window->windowHandle(), widget->mapTo(window, widget->rect().center()));
    }

    // Sends the key to the control that has the focus, as the keyboard would.
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        console_->activateWindow();
        // Keyboard input and shortcuts depend on the active window, so the key is held back until
        // the console is active.
        QVERIFY(QTest::qWaitForWindowActive(console_.get()));
        // With no focused control the key goes to the console itself.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : console_.get(), key, modifiers);
    }

private slots:
    void initTestCase() {
        tavora::test::UseCLocale();
        QVERIFY(disc_.isValid());
        // Makes the temporary folder appear as CD-ROM drive d:. It is set once, before the first
        // console is made.
        qputenv("TAVORA_DRIVES", QString("d=%1:cdrom").arg(disc_.path()).toUtf8());
        // Only prepared here: init starts the watch for each test and cleanup stops it.
        modalWatch_.setInterval(10);
        connect(&modalWatch_, &QTimer::timeout, this, &ConsoleTest::WatchModal);
    }

    void init() {
        // Done before MakeConsole, so that the new console finds no layout saved by an earlier
        // test and starts with the standard one.
        Registry().DeleteKey(SettingsKey);
        // Startup is shared by the whole program, so a mode set by one test would otherwise carry
        // over into the next.
        Startup.ClassroomMode = false;
        Startup.StudyFeatures = false;
        Startup.FilmArgument.clear();
        selections_ = 0;
        modalsSeen_.clear();
        onModal_ = {};
        modalWatch_.start();
        MakeConsole();
        console_->FirstShow = false; // the start-up opening has tests of its own
        console_->show();
        QVERIFY(QTest::qWaitForWindowExposed(console_.get()));
        PumpMessages();
    }

    void cleanup() {
        modalWatch_.stop();
        console_.reset();
        PumpMessages();
        // Play windows may be destroyed some time after the console. Waiting for zero here lets
        // the next test count its own.
        QTRY_COMPARE(PlayWindowCount(), 0);
    }

    void startsWithoutFilm() {
        QCOMPARE(console_->width(), 485);
        QCOMPARE(console_->pos(), QPoint(0, 0));
        QCOMPARE(console_->windowTitle(), QString("Lindel"));
        for (QLabel* label : {Find<QLabel>("lblDuration"), Find<QLabel>("lblPosition"),
                              Find<QLabel>("lblStart"), Find<QLabel>("lblEnd")})
            QCOMPARE(label->text(), QString("00:00:00"));
        QVERIFY(!Find<QToolButton>("sbnPlay")->isEnabled());
        QVERIFY(!Find<QSlider>("tbrPosition")->isEnabled());
        QVERIFY(!Find<QMenu>("mnuRate")->menuAction()->isEnabled());
        QVERIFY(Find<QAction>("mnuOpen")->isEnabled());
        QVERIFY(!console_->Session().PositionTimer()->isActive());
        // With the settings deleted in init, the standard layout is the default.
        QVERIFY(Find<QAction>("mnuStandarPanel")->isChecked());
        // Without a film the playback keys have to do nothing, and above all not create a play
        // window.
        PressKey(Qt::Key_R, Qt::ControlModifier);
        PressKey(Qt::Key_Left, Qt::ControlModifier);
        QVERIFY(!console_->CurrentPlayWindow());
    }

    // Uses a second console, because init cleared FirstShow on the first. The plain player goes
    // straight to the file dialog; the default answer rejects it, and nothing may be open
    // afterwards.
    void firstShowOffersTheFileDialogToThePlainPlayer() {
        console_->close();
        MakeConsole();
        AnswerModal();
        console_->show();
        QTRY_COMPARE_WITH_TIMEOUT(modalsSeen_, QStringList{"QFileDialog"}, kWait);
        QVERIFY(!console_->FirstShow);
        QVERIFY(!console_->CurrentPlayWindow());
    }

    // The fixture is about three seconds long and 160 by 120 pixels. Labels and bar count whole
    // seconds, so both show 3, while the selection starts out as the exact length of the film.
    void openingFillsTheConsole() {
        OpenAndWait(Fixture("film.mpg"));
        QCOMPARE(Play()->windowTitle(), Fixture("film.mpg"));
        QCOMPARE(Find<QLabel>("lblDuration")->text(), QString("00:00:03"));
        QCOMPARE(Find<QLabel>("lblStart")->text(), QString("00:00:00"));
        QCOMPARE(Find<QLabel>("lblEnd")->text(), QString("00:00:03"));
        QCOMPARE(Find<QSlider>("tbrPosition")->maximum(), 3);
        QCOMPARE(Movie()->SelectionEnd(), Movie()->Duration());
        QCOMPARE(Movie()->size(), QSize(160, 120));
        QCOMPARE(Play()->size(), QSize(160, 120)); // "no subtitle panel without study features"
        QCOMPARE(Find<QComboBox>("cmbWindowSize")->currentIndex(), 0);
        QVERIFY(SizeItem(0)->isChecked());
        QVERIFY(console_->Session().PositionTimer()->isActive());
        QVERIFY(!Find<QToolButton>("sbnPlay")->isEnabled());
        QVERIFY(Find<QToolButton>("sbnPause")->isEnabled());
        QVERIFY(Find<QToolButton>("sbnStop")->isEnabled());
        // The play window's timer has nothing to do without loaded subtitles.
        QVERIFY(!test::Child<QTimer>(Play(), "Timer1")->isActive());
    }

    // The steps build on each other: from running to paused, then stopped, then running again.
    // After each, the tool buttons and their pop-up menu items have to agree on what is possible
    // next.
    void playPauseStopFollowTheControl() {
        OpenAndWait(Fixture("film.mpg"));
        struct Step {
            QToolButton* button;
            int state;
            bool play, pause, stop;
        };
        const Step steps[] = {
            {Find<QToolButton>("sbnPause"), TActiveMovie::Paused, true, false, true},
            {Find<QToolButton>("sbnStop"), TActiveMovie::Stopped, true, false, false},
            {Find<QToolButton>("sbnPlay"), TActiveMovie::Running, false, true, true},
        };
        for (const Step& step : steps) {
            QTest::mouseClick(step.button, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), step.state, kWait);
            // The buttons are updated from the control's report, which can come after the state
            // itself has changed, so the first of them is awaited before the rest are compared.
            QTRY_COMPARE_WITH_TIMEOUT(Find<QToolButton>("sbnPlay")->isEnabled(), step.play, kWait);
            QCOMPARE(Find<QAction>("mnuPopPlay")->isEnabled(), step.play);
            QCOMPARE(Find<QToolButton>("sbnPause")->isEnabled(), step.pause);
            QCOMPARE(Find<QAction>("mnuPopPause")->isEnabled(), step.pause);
            QCOMPARE(Find<QToolButton>("sbnStop")->isEnabled(), step.stop);
            QCOMPARE(Find<QAction>("mnuPopStop")->isEnabled(), step.stop);
        }
    }

    // The bar is moved both by the user and by the position timer. If a move from code also
    // sought, the timer would keep pulling the film back to whole seconds; here 0.5 has to survive
    // setting the bar to 2.
    void positionBarSeeksOnlyWhenTheUserMovesIt() {
        OpenAndWait(Fixture("film.mpg"));
        PauseAt(0.5);
        Find<QSlider>("tbrPosition")->setValue(2); // from code: no seek
        PumpMessages();
        QVERIFY(qAbs(Movie()->CurrentPosition() - 0.5) < 0.05);
        Find<QSlider>("tbrPosition")->setFocus();
        QTest::keyClick(Find<QSlider>("tbrPosition"), Qt::Key_End); // the user: to the last second
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - 3.0) < 0.05, kWait);
        Find<QSlider>("tbrPosition")->setSliderPosition(1); // a drag
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - 1.0) < 0.05, kWait);
        // The timer's handler is called directly, so the check does not depend on when the timer
        // fires.
        console_->Session().PositionTimerTimer();
        QCOMPARE(Find<QSlider>("tbrPosition")->value(), 1);
        QCOMPARE(Find<QLabel>("lblPosition")->text(), QString("00:00:01"));
    }

    void scanningMovesOneSecondPerClick_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<int>("mouseButton");
        QTest::addColumn<double>("to");
        // A click moves one second: 1.0 becomes 2.0 and 1.5 becomes 0.5. The last two rows would
        // reach 3.5 and -0.6 and have to stop at the film's ends, 3.0 and 0.0.
        QTest::newRow("next") << 1.0 << false << int(Qt::LeftButton) << 2.0;
        QTest::newRow("prev, right button") << 1.5 << true << int(Qt::RightButton) << 0.5;
        QTest::newRow("next stops at the end") << 2.5 << false << int(Qt::LeftButton) << 3.0;
        QTest::newRow("prev stops at 0") << 0.4 << true << int(Qt::LeftButton) << 0.0;
    }
    void scanningMovesOneSecondPerClick() {
        QFETCH(double, from);
        QFETCH(bool, backward);
        QFETCH(int, mouseButton);
        QFETCH(double, to);
        console_->mnuAdvancePanelClick();
        OpenAndWait(Fixture("film.mpg"));
        PauseAt(from);
        QToolButton* button =
            backward ? Find<QToolButton>("sbnPrev") : Find<QToolButton>("sbnNext");
        // Press and release are sent apart so that the scan timer can be seen running in between.
        // The release comes at once, so the single step from the press is all that happens.
        QTest::mousePress(button, Qt::MouseButton(mouseButton));
        QVERIFY(console_->Session().ScanTimer()->isActive());
        QTest::mouseRelease(button, Qt::MouseButton(mouseButton));
        QVERIFY(!console_->Session().ScanTimer()->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - to) < 0.05, kWait);
        QCOMPARE(console_->Session().Scan().Step(), 1);
    }

    void quickDoubleClickScansTwice() {
        console_->mnuAdvancePanelClick();
        OpenAndWait(Fixture("film.mpg"));
        PauseAt(0.5);
        // The window system turns the second press into a double click.
        QWidget* button = Find<QToolButton>("sbnNext");
        // Sent to the window and not to the button, so that the double click takes the way a real
        // one does. Two steps from 0.5 make 2.5; if the second press were lost, the film would
        // stand at 1.5.
        QTest::mouseDClick(console_->windowHandle(), Qt::LeftButton, {},
                           button->mapTo(console_.get(), button->rect().center()));
        QVERIFY(!console_->Session().ScanTimer()->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - 2.5) < 0.05, kWait);
    }

    void scanningSpeedsUpWhileHeld() {
        OpenAndWait(Fixture("film.mpg"));
        PauseAt(0);
        // False means forward.
        console_->Session().ScanPress(false);
        const struct {
            int tick, interval, step;
        } expected[] = {{2, 200, 1}, {3, 100, 1}, {5, 50, 3}, {9, 50, 3}, {10, 10, 10}};
        int tick = 0;
        for (const auto& e : expected) {
            while (tick < e.tick) {
                // Calling the handler by hand fixes the number of ticks, which a real timer on a
                // busy machine would not.
                console_->Session().ScanTimerTimer();
                ++tick;
            }
            QCOMPARE(console_->Session().ScanTimer()->interval(), e.interval);
            QCOMPARE(console_->Session().Scan().Step(), e.step);
        }
        // So many steps lead well past a three-second film, so the position has to stop at its
        // end.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - Movie()->Duration()) < 0.05,
                                 kWait);
        // Letting go puts speed, step and count back, so that the next press starts slowly again.
        console_->Session().ScanRelease();
        QCOMPARE(console_->Session().ScanTimer()->interval(), 200);
        QCOMPARE(console_->Session().Scan().Step(), 1);
        QCOMPARE(console_->Session().Scan().Ticks(), 0);
    }

    // The selection keeps fractions while the labels cut them off: 1.2 shows as 1 second and 2.6
    // as 2, not 3. The advanced layout is needed because sbnFirst is hidden in the others.
    void selectionButtons() {
        console_->mnuAdvancePanelClick();
        OpenAndWait(Fixture("film.mpg"));
        PauseAt(1.2);
        QTest::mouseClick(Find<QToolButton>("sbnSelectionStart"), Qt::LeftButton);
        QCOMPARE(Find<QLabel>("lblStart")->text(), QString("00:00:01"));
        PauseAt(2.6);
        QTest::mouseClick(Find<QToolButton>("sbnSelectionEnd"), Qt::LeftButton);
        QCOMPARE(Find<QLabel>("lblEnd")->text(), QString("00:00:02"));
        QVERIFY(qAbs(Movie()->SelectionStart() - 1.2) < 0.05);
        QVERIFY(qAbs(Movie()->SelectionEnd() - 2.6) < 0.05);
        // Goes to the start of the selection, 1.2, and not to the start of the film.
        QTest::mouseClick(Find<QToolButton>("sbnFirst"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - 1.2) < 0.05, kWait);
        // Cancelling does not empty the selection but widens it to the whole film again.
        QTest::mouseClick(Find<QToolButton>("sbnSelectionCancel"), Qt::LeftButton);
        QCOMPARE(Movie()->SelectionStart(), 0.0);
        QCOMPARE(Movie()->SelectionEnd(), Movie()->Duration());
        QCOMPARE(Find<QLabel>("lblStart")->text(), QString("00:00:00"));
        QCOMPARE(Find<QLabel>("lblEnd")->text(), QString("00:00:03"));
    }

    // With Shift the arrows jump to the ends, without it they move one second: 3.0 at the end, 2.0
    // after Ctrl+Left, then 0. Each position is awaited, since the next key starts from it.
    void keysDriveTheFilm() {
        OpenAndWait(Fixture("film.mpg"));
        PressKey(Qt::Key_P, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), int(TActiveMovie::Paused), kWait);
        PressKey(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - 3.0) < 0.05, kWait);
        PressKey(Qt::Key_Left, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - 2.0) < 0.05, kWait);
        PressKey(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY_WITH_TIMEOUT(Movie()->CurrentPosition() < 0.05, kWait);
        PressKey(Qt::Key_R, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), int(TActiveMovie::Running), kWait);
    }

    void speedMenusAgree() {
        OpenAndWait(Fixture("film.mpg"));
        // Sets the speed from the pop-up side; the main menu has to show the same single check
        // mark. Index 1 is half speed and index 12 is ten times.
        console_->PopRateItemClick(1);
        QCOMPARE(Movie()->Rate(), 0.5);
        for (int i = 0; i < TfrmConsole::RateCount; ++i) {
            QCOMPARE(RateItem("mnu", i)->isChecked(), i == 1);
            QCOMPARE(RateItem("mnuPop", i)->isChecked(), i == 1);
        }
        RateItem("mnu", 12)->trigger();
        QCOMPARE(Movie()->Rate(), 10.0);
        QVERIFY(RateItem("mnu", 12)->isChecked());
        QVERIFY(!RateItem("mnu", 1)->isChecked());
        // Stands for opening the pop-up menu. Its marks have to be right by the time it shows,
        // after a change made in the main menu.
        emit Find<QMenu>("pupRate")->aboutToShow();
        QVERIFY(RateItem("mnuPop", 12)->isChecked());
        QVERIFY(!RateItem("mnuPop", 1)->isChecked());
    }

    void volumeBarSetsTheControl() {
        // Set while no film is open, to show that the next control takes over the bar's value.
        Find<QSlider>("tbrVolumn")->setValue(3);
        OpenAndWait(Fixture("film.mpg"));
        QCOMPARE(Movie()->Volume(), -1500); // "the bar's volume applies to a new film"
        // Both ends of the table and two steps between them; the bar position is the index into
        // VolumeTable.
        const int positions[] = {0, 1, 6, 10};
        for (const int position : positions) {
            Find<QSlider>("tbrVolumn")->setValue(position);
            QCOMPARE(Movie()->Volume(), PlayerSession::VolumeTable[position]);
        }
        // Another volume bar (a study window's) moves the console's with it.
        console_->Session().SetVolumeStep(4);
        QCOMPARE(Find<QSlider>("tbrVolumn")->value(), 4);
        QCOMPARE(Movie()->Volume(), PlayerSession::VolumeTable[4]);
    }

    // PlayCount is 1 for playing once and 0 with repeat on. The setting belongs to the console, so
    // the new control of the second film has to receive it.
    void repeatCarriesOverToTheNextFilm() {
        OpenAndWait(Fixture("film.mpg"));
        QCOMPARE(Movie()->PlayCount(), 1);
        QTest::mouseClick(Find<QToolButton>("sbnRepeat"), Qt::LeftButton);
        QCOMPARE(Movie()->PlayCount(), 0);
        console_->CloseFilm();
        OpenAndWait(Fixture("film.avi"));
        QCOMPARE(Movie()->PlayCount(), 0);
        QTest::mouseClick(Find<QToolButton>("sbnRepeat"), Qt::LeftButton);
        QCOMPARE(Movie()->PlayCount(), 1);
    }

    void layouts_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("info");
        QTest::addColumn<int>("fullScreenLeft"); // -1: hidden
        QTest::addColumn<int>("firstLeft");
        QTest::addColumn<int>("captureLeft");
        QTest::addColumn<int>("goToLeft");
        QTest::addColumn<int>("imageLeft");
        QTest::addColumn<int>("positionLeft");
        // Each number is the x position expected in that layout, with -1 for a control that the
        // layout hides. The two layouts with info also show Panel8.
        QTest::newRow("basic") << 0 << false << -1 << -1 << -1 << -1 << 105 << 0;
        QTest::newRow("standard") << 1 << true << 105 << -1 << 0 << -1 << 160 << 25;
        QTest::newRow("advanced") << 2 << true << 210 << 105 << 0 << 100 << 320 << 125;
    }
    void layouts() {
        QFETCH(int, kind);
        QFETCH(bool, info);
        QFETCH(int, fullScreenLeft);
        QFETCH(int, firstLeft);
        QFETCH(int, captureLeft);
        QFETCH(int, goToLeft);
        QFETCH(int, imageLeft);
        QFETCH(int, positionLeft);
        const int width = console_->width();
        // The basic layout is chosen first to measure its height, against which the others are
        // compared: 37 pixels more with the info panel, none without. The width has to stay the
        // same.
        console_->mnuBasicPanelClick();
        const int basicHeight = console_->height();
        const std::function<void()> handlers[] = {[&] { console_->mnuBasicPanelClick(); },
                                                  [&] { console_->mnuStandarPanelClick(); },
                                                  [&] { console_->mnuAdvancePanelClick(); }};
        handlers[kind]();
        PumpMessages();
        // Gives the same -1 for hidden as the table. isVisibleTo asks about the widget's own state
        // within the console, whether or not the console itself is on screen.
        auto left = [&](QWidget* widget) {
            return widget->isVisibleTo(console_.get()) ? widget->x() : -1;
        };
        QCOMPARE(Find<QFrame>("Panel8")->isVisibleTo(console_.get()), info);
        QCOMPARE(console_->height() - basicHeight, info ? 37 : 0);
        QCOMPARE(console_->width(), width);
        QCOMPARE(left(Find<QToolButton>("sbnRate")), 75);
        QCOMPARE(left(Find<QToolButton>("sbnFullScreen")), fullScreenLeft);
        // Repeat sits 25 pixels right of full screen: 130 in the standard layout, 235 in the
        // advanced one.
        QCOMPARE(left(Find<QToolButton>("sbnRepeat")),
                 fullScreenLeft < 0 ? -1 : fullScreenLeft + 25);
        QCOMPARE(left(Find<QToolButton>("sbnFirst")), firstLeft);
        QCOMPARE(left(Find<QToolButton>("sbnAddBookMark")), firstLeft < 0 ? -1 : 290);
        QCOMPARE(left(Find<QToolButton>("sbnCapture")), captureLeft);
        QCOMPARE(left(Find<QToolButton>("sbnGoTo")), goToLeft);
        QCOMPARE(left(Find<QLabel>("Image1")), imageLeft);
        QCOMPARE(left(Find<QSlider>("tbrPosition")), positionLeft);
        // QRect::right() is one less than the true edge, hence the 1. The bar has to fill the tool
        // bar up to 5 pixels from its end, wherever it starts.
        QCOMPARE(Find<QSlider>("tbrPosition")->geometry().right() + 1,
                 Find<QFrame>("ToolBar3")->width() - 5);
        QCOMPARE(Find<QAction>("mnuBasicPanel")->isChecked(), kind == 0);
        QCOMPARE(Find<QAction>("mnuStandarPanel")->isChecked(), kind == 1);
        QCOMPARE(Find<QAction>("mnuAdvancePanel")->isChecked(), kind == 2);
    }

    void layoutIsKeptBetweenRuns() {
        // Nothing is written before the console closes; the key that init deleted is still missing
        // here.
        QVERIFY(!Registry().KeyExists(SettingsKey));
        console_->close();
        Registry registry;
        QVERIFY(registry.OpenKey(SettingsKey, false));
        QCOMPARE(registry.ReadInteger("Panel"), 1u);

        // A second and a third console stand for later runs of the program: one saves the basic
        // layout on closing, the other has to come up with it.
        MakeConsole();
        console_->mnuBasicPanelClick();
        console_->close();
        MakeConsole();
        QVERIFY(Find<QAction>("mnuBasicPanel")->isChecked());
        QVERIFY(!Find<QFrame>("Panel8")->isVisibleTo(console_.get()));
        QVERIFY(!Startup.StudyFeatures); // "plain player"
        QVERIFY(!Find<QAction>("mnuPrint")->isVisible());
    }

    void windowSizes_data() {
        QTest::addColumn<int>("tag");
        for (int tag = 0; tag < 5; ++tag)
            QTest::newRow(qPrintable(QString::number(tag))) << tag;
    }
    void windowSizes() {
        QFETCH(int, tag);
        OpenAndWait(Fixture("film.mpg"));
        const QSize screen = Play()->screen()->size();
        console_->mnuOrignalClick(tag);
        // The expected size comes from the same rule the program uses, fed with the fixture's own
        // size and the real screen. The test thus checks that window, control, menu and size box
        // follow the rule, not the rule itself.
        const QSize movie = MovieSizeRule::SizeFor(tag, QSize(160, 120), screen);
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->size(), movie, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(Play()->size(), movie, kWait);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(SizeItem(i)->isChecked(), i == tag);
        QCOMPARE(Find<QComboBox>("cmbWindowSize")->currentIndex(), tag);
        // The frame is taken with its borders, so the title bar has to be on the screen too.
        const QRect frame = Play()->frameGeometry();
        QVERIFY(QRect(QPoint(0, 0), screen).contains(frame));
    }

    void largerSizeNearTheCornerMovesOnScreen() {
        OpenAndWait(Fixture("film.mpg"));
        const QSize screen = Play()->screen()->size();
        // Here the original 160 by 120 pixels still fit, with 10 to spare, but the larger size
        // does not. The window has to move left and not merely be cut off by the screen edge.
        Play()->move(screen.width() - 170, screen.height() - 130);
        console_->mnuOrignalClick(4);
        QTRY_VERIFY_WITH_TIMEOUT(QRect(QPoint(0, 0), screen).contains(Play()->frameGeometry()),
                                 kWait);
        QVERIFY(Play()->x() < screen.width() - 170);
    }

    void hintsOfTheConsoleAndItsPlayWindowGoToTheStatusBar() {
        // Set before opening, because the play window is created for the film and has its panel
        // from then on.
        Startup.StudyFeatures = true; // the play window has its subtitle panel
        OpenAndWait(Fixture("film.mpg"));
        Hover(Find<QToolButton>("sbnPlay"));
        QCOMPARE(Find<QStatusBar>("StatusBar1")->currentMessage(), QString("播放(Ctrl+R)"));
        // The panel has no hint of its own, so moving onto it has to clear the message of the
        // button just left.
        Hover(Find<QFrame>("Panel8"));
        QCOMPARE(Find<QStatusBar>("StatusBar1")->currentMessage(), QString());
        Play()->resize(400, Play()->height()); // wide enough for the whole tool row
        Hover(test::Child<QToolButton>(Play(), "sbnHideWord"));
        QCOMPARE(Find<QStatusBar>("StatusBar1")->currentMessage(), QString("部份隱藏單字"));
    }

    // Keeping words from the options menu: the notebook item works only meanwhile, its window
    // is one and goes when keeping does; a notebook that cannot be opened leaves keeping off.
    void keepingWordsFromTheOptionsMenu() {
        Startup.ClassroomMode = true; // the items are the classroom's
        // Replaces the plain console from init by one made of the classroom's own parts; the mode
        // has to be set before it is built.
        console_ =
            std::make_unique<TfrmConsole>(ClassroomConsoleParts(switches_, dictionary_, kept_));
        InstallKeptWords(*console_, dictionary_, kept_);
        auto* keep = Find<QAction>("mnuKeepWords");
        auto* notebook = Find<QAction>("mnuNotebook");
        QCOMPARE(keep->text(), QString("記住查過的單字"));
        QVERIFY(!keep->isChecked());
        QVERIFY(!notebook->isEnabled());

        keep->trigger();
        QVERIFY(kept_.IsOn());
        QVERIFY(keep->isChecked());
        QVERIFY(notebook->isEnabled());
        QVERIFY(Find<QAction>("mnuUnderlineUnknown")->isEnabled());
        // Triggered twice: the second time has to bring back the window already there and not make
        // another.
        notebook->trigger();
        notebook->trigger();
        QCOMPARE(console_->findChildren<TfrmNotebook*>().size(), 1);
        QVERIFY(console_->findChild<TfrmNotebook*>()->isVisible());

        // Switching off has to remove the notebook window at once, as the notebook behind it is no
        // longer open.
        keep->trigger();
        QVERIFY(!kept_.IsOn());
        QVERIFY(console_->findChildren<TfrmNotebook*>().isEmpty());
        QVERIFY(!notebook->isEnabled());

        // Done while keeping is off, so that nobody has the file open. 4096 bytes of "x" are no
        // database, so opening has to fail, and the item may not stay checked although the user
        // just triggered it.
        QFile damaged(keptFolder_.filePath("notebook.db"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(4096, 'x'));
        damaged.close();
        keep->trigger();
        QVERIFY(!kept_.IsOn());
        QVERIFY(!keep->isChecked());
    }

    void hiddenItemOpensTheHiddenWordSettings() {
        console_ =
            std::make_unique<TfrmConsole>(ClassroomConsoleParts(switches_, dictionary_, kept_));
        QAction* item = nullptr;
        // The item sits in no menu and its name is not relied on, so it is searched for by its
        // text.
        for (QAction* action : console_->findChildren<QAction*>()) {
            if (action->text() == "設定單字隱藏比例(&P)")
                item = action;
        }
        QVERIFY(item);
        QVERIFY(!item->isVisible());
        QVERIFY(item->associatedObjects().isEmpty()); // in no menu
        QWidget* parent = nullptr;
        // The handler just notes the parent and leaves the window open; WatchModal then rejects
        // it, which lets trigger() return.
        AnswerModal([&parent](QWidget* modal) { parent = modal->parentWidget(); });
        item->trigger();
        QCOMPARE(modalsSeen_, QStringList{"tavora::TfrmSetHide"});
        QCOMPARE(parent, console_.get());
    }

    void closeFilmReleasesThePlayWindow() {
        OpenAndWait(Fixture("film.mpg"));
        console_->CloseFilm();
        QVERIFY(!Find<QSlider>("tbrPosition")->isEnabled());
        QVERIFY(!console_->Session().PositionTimer()->isActive());
        // The controls are switched off at once, but the play window may be destroyed a little
        // later, so only this check waits.
        QTRY_VERIFY(!console_->CurrentPlayWindow());
        QCOMPARE(PlayWindowCount(), 0);
        console_->sbnPlayClick(); // nothing to play: no effect
    }

    // After a close the console shows no film: times and bar at zero, every button that needs a
    // film disabled, whatever the film was doing when it closed.
    void closedFilmLeavesNothingShown_data() {
        QTest::addColumn<int>("state");
        QTest::newRow("running") << int(TActiveMovie::Running);
        QTest::newRow("paused") << int(TActiveMovie::Paused);
        QTest::newRow("stopped") << int(TActiveMovie::Stopped);
    }
    void closedFilmLeavesNothingShown() {
        QFETCH(int, state);
        OpenAndWait(Fixture("film.mpg"));
        // A position of 1.5 and a selection of 1 to 2 seconds fill the labels with values other
        // than zero. Without them, a reset that never happened would go unnoticed.
        PauseAt(1.5);
        console_->Session().SetSelection(1.0, 2.0);
        console_->sbnSelectionStartClick();
        if (state == TActiveMovie::Running)
            console_->sbnPlayClick();
        else if (state == TActiveMovie::Stopped)
            console_->sbnStopClick();
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), state, kWait);
        // Brings the labels up to date by hand; the next line makes sure there really is something
        // to clear.
        console_->Session().PositionTimerTimer();
        QVERIFY(Find<QLabel>("lblDuration")->text() != "00:00:00");
        console_->CloseFilm();
        QTRY_VERIFY(!console_->CurrentPlayWindow());
        // Late events from the closing control are let through first, as they could fill labels or
        // enable buttons again.
        PumpMessages();
        for (const char* label : {"lblDuration", "lblPosition", "lblStart", "lblEnd"})
            QCOMPARE(Find<QLabel>(label)->text(), QString("00:00:00"));
        QCOMPARE(Find<QSlider>("tbrPosition")->value(), 0);
        for (const char* button : {"sbnPlay", "sbnPause", "sbnStop", "sbnFirst", "sbnLast",
                                   "sbnSelectionStart", "sbnCapture", "sbnRepeat"})
            QVERIFY2(!Find<QToolButton>(button)->isEnabled(), button);
        QVERIFY(!Find<QAction>("mnuPopPlay")->isEnabled());
    }

    // Closing the window by its own button has to end in the same state as CloseFilm.
    void closingThePlayWindowClosesTheFilm() {
        OpenAndWait(Fixture("film.mpg"));
        Play()->close();
        QVERIFY(!Find<QToolButton>("sbnPlay")->isEnabled());
        QTRY_VERIFY(!console_->CurrentPlayWindow());
    }

    void badFileShowsTheControlsError() {
        AnswerModal();
        console_->OpenFilm(Fixture("not-a-film.dat"));
        // Exactly one message: the error may not be reported a second time. The play window is
        // still there afterwards and has to be closed like that of a good film.
        QTRY_COMPARE_WITH_TIMEOUT(modalsSeen_.size(), 1, kWait);
        QVERIFY2(modalsSeen_.first().startsWith("QMessageBox: 613, "), qPrintable(modalsSeen_[0]));
        QVERIFY(modalsSeen_.first().contains("此問題可能是"));
        QVERIFY(!Find<QSlider>("tbrPosition")->isEnabled());
        console_->CloseFilm();
        QTRY_VERIFY(!console_->CurrentPlayWindow());
    }

    void classroomReadsTheFilmsSettings_data() {
        QTest::addColumn<bool>("goodTypes");
        QTest::newRow("values of their types") << true;
        QTest::newRow("values of other types") << false;
    }
    void classroomReadsTheFilmsSettings() {
        QFETCH(bool, goodTypes);
        Startup.ClassroomMode = true;
        const QString key = FilmKeyOf(Fixture("film.mpg"));
        // Written before the film opens, since the play window takes its settings over at that
        // time.
        RegisterFilm(key, [&](Registry& registry) {
            if (goodTypes) {
                registry.WriteString("Title", "Demo");
                registry.WriteString("Glossary", "demo.xdb");
                registry.WriteInteger("GNo", 3);
                registry.WriteString("SubTitle", "subtitle\\missing\\X");
            } else {
                // Values of another type than expected have to count as missing: the title falls
                // back to the file's path, the chapter to -1 and the glossary to an empty name.
                registry.WriteInteger("Title", 1);
                registry.WriteInteger("Glossary", 2);
                registry.WriteString("GNo", "3");
                registry.WriteBinaryData("SubTitle", "x");
            }
        });
        OpenAndWait(Fixture("film.mpg"));
        QCOMPARE(Play()->FilmKey(), key);
        QCOMPARE(Play()->windowTitle(), goodTypes ? QString("Tavora - Demo") : Fixture("film.mpg"));
        QCOMPARE(Play()->Film.GlossaryChapter, goodTypes ? 3 : -1);
        QCOMPARE(Play()->Film.GlossaryFile, goodTypes ? QString("demo.xdb") : QString());
        QVERIFY(!Play()->SubtitlesLoaded); // "missing subtitle files: the film plays without"
        QVERIFY(!test::Child<QTimer>(Play(), "Timer1")->isActive());
    }

    void filmSelectionCancelOpensNothing() {
        Startup.ClassroomMode = true;
        // Cancel differs from Browse: it ends the command, with no file dialog to follow.
        nextChoice_ = {FilmChoice::Cancel, {}, {}};
        AnswerModal();
        console_->sbnOpenClick();
        QCOMPARE(selections_, 1);
        QVERIFY(modalsSeen_.isEmpty()); // "no file dialog"
        QVERIFY(!console_->CurrentPlayWindow());
    }

    void filmSelectionBrowseOffersTheFileDialog_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("film") << "film.mpg";
        // A ripped disc opens as the disc: its film plays.
        QTest::newRow("Video CD image") << "vcd.cue";
    }
    void filmSelectionBrowseOffersTheFileDialog() {
        QFETCH(QString, file);
        Startup.ClassroomMode = true;
        nextChoice_ = {FilmChoice::Browse, {}, {}};
        QStringList filters;
        bool caseSensitive = true;
        // The lambda fills local variables by reference; this works because sbnOpenClick does not
        // return before the dialog is closed. If one of its checks fails, the dialog stays open
        // and WatchModal rejects it.
        AnswerModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            filters = dialog->nameFilters();
            caseSensitive = dialog->filter() & QDir::CaseSensitive;
            // Typed as a user would: selectFile() depends on the folder having been read.
            auto* fileName = dialog->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(fileName);
            fileName->setText(Fixture(qPrintable(file)));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        console_->sbnOpenClick();
        QCOMPARE(filters.size(), 9);
        QVERIFY(filters[0].startsWith("Video CD(*.dat)"));
        QVERIFY(filters[1].startsWith("MPEG-1 (*.mpg; *.mpeg; *.mpv; *.mp2; *.mpa)"));
        QVERIFY(filters[7].startsWith("Video CD disc images (*.cue; *.bin; *.nrg; *.iso)"));
        QVERIFY(filters[8].startsWith("All Files(*.*)"));
        // File names on discs often come in capitals, so "*.dat" has to find "AVSEQ01.DAT" too.
        QVERIFY(!caseSensitive);
        QTRY_VERIFY_WITH_TIMEOUT(Find<QSlider>("tbrPosition")->isEnabled(), kWait);
        // For the disc image the control keeps the name of the .cue file that was chosen, not that
        // of a track inside it.
        QCOMPARE(Movie()->FileName(), Fixture(qPrintable(file)));
    }

    void chosenFilmOnTheDiscReplacesTheOpenOne() {
        Startup.ClassroomMode = true;
        OpenAndWait(Fixture("film.mpg"));
        const QString key = PutFilmOnDisc("vcd.dat");
        // The key is given in lower case on purpose: a film chosen from the selection has to be
        // found on the disc whatever the letter case.
        nextChoice_ = {FilmChoice::Ok, "Disc film", key.toLower()};
        console_->sbnOpenClick();
        QTRY_VERIFY_WITH_TIMEOUT(Find<QSlider>("tbrPosition")->isEnabled(), kWait);
        QVERIFY(Movie()->FileName().endsWith("MPEGAV/AVSEQ01.DAT"));
        // The old film's window may go a little later than the new one comes, so the count is
        // awaited.
        QTRY_COMPARE(PlayWindowCount(), 1);
        QVERIFY(modalsSeen_.isEmpty());
    }

    void chosenFilmMissingAsksForTheDisc() {
        Startup.ClassroomMode = true;
        OpenAndWait(Fixture("film.mpg"));
        // No film on the disc has this key, so the console asks for the disc by the film's title.
        // Cancelling has to leave the open film untouched: it may be closed only once the new one
        // is found.
        nextChoice_ = {FilmChoice::Ok, "Lost film", "LOST.DAT99"};
        AnswerModal([](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            box->button(QMessageBox::Cancel)->click();
        });
        console_->sbnOpenClick();
        QCOMPARE(modalsSeen_, QStringList{"QMessageBox: 請放入 Lost film 光碟片"});
        QVERIFY(Find<QSlider>("tbrPosition")->isEnabled()); // "the open film stays open"
        QCOMPARE(Movie()->FileName(), Fixture("film.mpg"));
    }

    void startupOpen_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("onDisc");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("opens");
        // A film opens at start-up when its key has a registered title and the film is in the
        // drive. With the title alone the disc is asked for; without a title nothing happens, and
        // no dialog appears either.
        QTest::newRow("film on the disc") << ""
                                          << "Demo" << true << false << true;
        QTest::newRow("film key without a title") << ""
                                                  << "" << false << false << false;
        QTest::newRow("titled film not on the disc") << ""
                                                     << "Demo" << false << true << false;
        QTest::newRow("key without a dot") << "NODOT"
                                           << "" << false << false << false;
        QTest::newRow("key in another letter case") << "avseq01.dat"
                                                    << "" << true << false << false;
    }
    void startupOpen() {
        QFETCH(QString, argument);
        QFETCH(QString, title);
        QFETCH(bool, onDisc);
        QFETCH(bool, asks);
        QFETCH(bool, opens);
        Startup.ClassroomMode = true;
        QDir(disc_.path() + "/MPEGAV").removeRecursively();
        // The film is put on the disc even for the rows that want none, because its key is worked
        // out from the file. It is taken away again afterwards.
        const QString key = PutFilmOnDisc("vcd.dat");
        if (!onDisc)
            QDir(disc_.path() + "/MPEGAV").removeRecursively();
        // "AVSEQ01.DAT" has 11 characters, so mid(11) is the rest of the key behind the file name.
        // A row's argument thus replaces the name alone, as "NODOT" or "avseq01.dat" followed by
        // the same ending.
        Startup.FilmArgument = argument.isEmpty() ? key : argument + key.mid(11);
        if (!title.isEmpty())
            RegisterFilm(Startup.FilmArgument, [&](Registry& r) { r.WriteString("Title", title); });
        // Message boxes are cancelled here. Any other window would be rejected by WatchModal, and
        // still be counted in modalsSeen_.
        AnswerModal([](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                box->button(QMessageBox::Cancel)->click();
        });
        console_->StartupOpen();
        QCOMPARE(modalsSeen_.size(), asks ? 1 : 0);
        if (opens)
            QTRY_VERIFY_WITH_TIMEOUT(Find<QSlider>("tbrPosition")->isEnabled(), kWait);
        else
            QVERIFY(!console_->CurrentPlayWindow());
    }

    void favouriteAndGoToCommandsNeedAFilmAndCloseWithIt() {
        // With no film open both commands have to stay without effect and open no window.
        Find<QAction>("mnuAddBookMark")->trigger();
        Find<QAction>("mnuOBookMark")->trigger();
        QVERIFY(!Find<TfrmAddFavorites>("TfrmAddFavorites")->isVisible());
        QVERIFY(modalsSeen_.isEmpty());
        OpenAndWait(Fixture("film.mpg"));
        Registry registry;
        // Stored under the open film's key, so the passage is in the list when the dialog opens.
        // Its 1.5 and 2.5 seconds show as 1 and 2 in the labels.
        FavouritesStore(registry, {}, console_->Session().FilmKey()).AddUser({1.5, 2.5, "Mine"});
        // F9: the favourites dialog; the chosen passage shows in the selection labels.
        AnswerModal([](QWidget* modal) {
            auto* list = qobject_cast<TfrmFavorites*>(modal);
            QVERIFY(list);
            list->ltvFavorites->setCurrentItem(list->ltvFavorites->topLevelItem(0));
            list->bbnOk->click();
        });
        PressKey(Qt::Key_F9, Qt::NoModifier);
        QCOMPARE(modalsSeen_, QStringList{"tavora::TfrmFavorites"});
        QCOMPARE(Find<QLabel>("lblStart")->text(), QString("00:00:01"));
        QCOMPARE(Find<QLabel>("lblEnd")->text(), QString("00:00:02"));
        PressKey(Qt::Key_F8, Qt::NoModifier);
        QVERIFY(Find<TfrmAddFavorites>("TfrmAddFavorites")->isVisible());
        Find<QToolButton>("sbnGoTo")->click();
        QVERIFY(Find<TfrmGoTo>("TfrmGoTo")->isVisible());
        // Both windows work on the open film, so they have to disappear with it.
        console_->CloseFilm();
        QVERIFY(!Find<TfrmAddFavorites>("TfrmAddFavorites")->isVisible());
        QVERIFY(!Find<TfrmGoTo>("TfrmGoTo")->isVisible());
    }

    void captureFollowsTheOptionMenu() {
        QVERIFY(Find<QAction>("mnuFromFile")->isChecked() &&
                Find<QAction>("mnuShowPicture")->isChecked());
        OpenAndWait(Fixture("film.mpg"));
        // Doubling the window makes the two sources tell apart: a picture from the file keeps the
        // film's 160 by 120, one from the screen has the shown 320 by 240.
        SizeItem(1)->trigger();
        PressKey(Qt::Key_F10, Qt::NoModifier);
        QTRY_VERIFY(Find<TfrmShowPicture>("TfrmShowPicture")->isVisible());
        QCOMPARE(Find<TfrmShowPicture>("TfrmShowPicture")->Picture().size(), QSize(160, 120));
        Find<QAction>("mnuFromScreen")->trigger();
        QVERIFY(!Find<QAction>("mnuFromFile")->isChecked());
        Find<QToolButton>("sbnCapture")->click();
        QCOMPARE(Find<TfrmShowPicture>("TfrmShowPicture")->Picture().size(), Movie()->size());
        QCOMPARE(Movie()->size(), QSize(320, 240));
        // Without the picture window, the save dialog is offered.
        Find<QAction>("mnuShowPicture")->trigger();
        Find<QToolButton>("sbnCapture")->click();
        QCOMPARE(modalsSeen_, QStringList{"QFileDialog"});
        // The list still holds the save dialog, so the about window comes second. The brackets
        // around the expected list keep its comma from splitting the macro's arguments.
        Find<QAction>("mnuAbout")->trigger();
        QCOMPARE(modalsSeen_, (QStringList{"QFileDialog", "tavora::TfrmAbout"}));
    }
};

QTEST_MAIN(ConsoleTest)
#include "ConsoleTest.moc"
