// Lindel's console and play window on the real playback control (audio "null").
#include "vcdplayer/Console.h"

#include "TestSupport.h"
#include "WidgetLookup.h"
#include "core/AddFavor.h"
#include "core/Favorite.h"
#include "core/PlayerSession.h"
#include "core/SessionPlayWindow.h"
#include "core/ShowPic.h"
#include "core/Startup.h"
#include "media/ActiveMovie.h"
#include "media/FullScreenView.h"
#include "platform/MessagePump.h"
#include "platform/Registry.h"
#include "vcdplayer/PlayW.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

using namespace lindel;
using tavora::TActiveMovie;

namespace {

// Upper limit in milliseconds for the QTRY macros, which poll and go on as soon as the condition
// holds, so a long limit costs time only when a test fails.
constexpr int kWait = 20000;
const QString Film = QStringLiteral(TAVORA_MEDIA_FIXTURES_DIR "/film.mpg");
const QString NotAFilm = QStringLiteral(TAVORA_MEDIA_FIXTURES_DIR "/not-a-film.dat");

} // namespace

// Each test function gets a fresh console from init(), built on a registry key that holds nothing
// but options with automatic opening switched off. Tests that need another start replace console_
// themselves. Opening, closing and state changes finish through the event loop, so the tests wait
// with QTRY macros where a result may come later and compare directly where it must hold at once.
class LindelConsoleTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TfrmConsole> console_;

    // Looks the control up by object name in the present console_, so a pointer kept from before
    // console_ is replaced must not be used afterwards.
    template <typename T> T* Find(const QString& name) const {

        return tavora::test::Child<T>(console_.get(), name);
    }

    // Null while no film is open, which ExpectNoFilm() relies on; go through it only after
    // WaitOpened().
    TActiveMovie* Movie() const { return console_->Session().Movie(); }
    // Panel 0 shows the total time, 1 the current time, 2 the start and 3 the end of the
    // selection.
    QString Panel(int i) const { return Find<QLabel>(QString("StatusPanels[%1]").arg(i))->text(); }

    void WaitOpened() {
        // The button is disabled without a film, so waiting for it first keeps the next line from
        // asking a null Movie() for its state.
        QTRY_VERIFY_WITH_TIMEOUT(Find<QToolButton>("sbnPlayWindow")->isEnabled(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), int(TActiveMovie::Running), kWait);
    }

    // Sends the key to the control that has the focus, as the keyboard would.
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Key events go by focus, and focus is dependable only in an active window.
        console_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(console_.get()));
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : console_.get(), key, modifiers);
    }

    // The state after a film was closed. A console that never had a film differs in one label: its
    // panel 1 begins with 目前 instead of 現在, so this check does not fit a newly built console.
    void ExpectNoFilm() {
        QVERIFY(!Movie());
        // The list type is spelled out because tool buttons and sliders are mixed and no common
        // pointer type could be deduced.
        for (QWidget* control : std::initializer_list<QWidget*>{
                 Find<QToolButton>("sbnPlay"), Find<QToolButton>("sbnPause"),
                 Find<QToolButton>("sbnStop"), Find<QToolButton>("sbnPlayWindow"),
                 Find<QToolButton>("sbnCapture"), Find<QSlider>("tbrVolumn"),
                 Find<QSlider>("tbrPosition")})
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        for (QWidget* control : {Find<QToolButton>("sbnOpen"), Find<QToolButton>("sbnAutoOpen"),
                                 Find<QToolButton>("sbnClose"), Find<QToolButton>("sbnOption"),
                                 Find<QToolButton>("sbnHelp"), Find<QToolButton>("sbnAbout")})
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
        QCOMPARE(Panel(0), QString("總計: 00:00:00"));
        QCOMPARE(Panel(1), QString("現在: 00:00:00"));
        QCOMPARE(Find<QSlider>("tbrPosition")->value(), 0);
    }

private slots:
    void initTestCase() { tavora::test::UseCLocale(); }

    void init() {
        tavora::Registry registry;
        // Clears what an earlier test stored before the options are written; both steps must come
        // before the console is built, or it could start with other options.
        registry.DeleteKey("Software\\Tavora");
        // These tests start without a film: no automatic opening.
        PlayerOptions options;
        options.AutoOpen = false;
        SaveOptions(registry, options);
        console_ = std::make_unique<TfrmConsole>();
    }

    void cleanup() {
        // The console goes first, then the messages it left behind are run, so that they do not
        // turn up in the next test.
        console_.reset();
        tavora::PumpMessages();
    }

    void startsWithoutAFilm() {
        QCOMPARE(console_->windowTitle(), QString("Lindel"));
        QCOMPARE(console_->width(), TfrmConsole::ConsoleWidth);
        QCOMPARE(console_->pos(), QPoint(0, 0));
        // Position 3 of a bar that runs from loud at 0 to silent at 10.
        QCOMPARE(Find<QSlider>("tbrVolumn")->value(), 3);
        QCOMPARE(Panel(1), QString("目前: 00:00:00"));
        QCOMPARE(Find<QMenu>("popRate")->actions().size(), 13);
        QVERIFY(Find<QAction>("mnuR100")->isChecked());
        QCOMPARE(Find<QMenu>("popScrSize")->actions().size(), 5);
        QCOMPARE(console_->Options().ScanSpeed, 15);
        // Keys do nothing without a film.
        console_->show();
        // The film keys must cope with a null Movie() and must not create a play window.
        PressKey(Qt::Key_R, Qt::ControlModifier);
        PressKey(Qt::Key_F11);
        QVERIFY(!console_->CurrentPlayWindow());
    }

    // Every button shows a picture of its own and no letters.
    void everyButtonHasItsOwnPicture() {
        // Buttons are found by the prefix of their object names, so a new button needs an sbn name
        // to be covered and the count below raised.
        const QList<QToolButton*> buttons = console_->findChildren<QToolButton*>(
            QRegularExpression("^sbn"), Qt::FindChildrenRecursively);
        QCOMPARE(buttons.size(), 29);
        QHash<QByteArray, QString> pictures;
        for (QToolButton* button : buttons) {
            QVERIFY2(button->text().isEmpty(), qPrintable(button->objectName()));
            // Rendered at one fixed size, so that equal pictures give equal bytes whatever sizes
            // the icons were made from.
            const QImage picture = button->icon().pixmap(20, 20).toImage();
            QVERIFY2(!picture.isNull(), qPrintable(button->objectName()));
            // Copies the pixels, so the key in the table stays valid after the image is gone.
            const QByteArray bits(reinterpret_cast<const char*>(picture.constBits()),
                                  picture.sizeInBytes());
            // The table maps pixels to the first button that had them, which lets the message name
            // both buttons of a matching pair.
            QVERIFY2(!pictures.contains(bits),
                     qPrintable(button->objectName() + " looks like " + pictures.value(bits)));
            pictures.insert(bits, button->objectName());
        }
    }

    void firstRunKeyIsDeletedAtTheFirstShowOnly() {
        tavora::Registry registry;
        QVERIFY(registry.OpenKey("Software\\Tavora\\FirstRun", true));
        registry.CloseKey();
        // A film named on the command line leaves the key for the next start.
        console_ = std::make_unique<TfrmConsole>(Command{Command::Word::OpenFile, Film});
        console_->show();
        WaitOpened();
        // The key outlives a start with a film; only the plain start below may remove it.
        QVERIFY(registry.KeyExists("Software\\Tavora\\FirstRun"));
        console_ = std::make_unique<TfrmConsole>();
        console_->show();
        // The deletion may come after show() has returned, hence the wait.
        QTRY_VERIFY_WITH_TIMEOUT(!registry.KeyExists("Software\\Tavora\\FirstRun"), kWait);
        QVERIFY(!console_->CurrentPlayWindow());
    }

    void commandLineFilmOpensPlaysAndCloses() {
        console_ = std::make_unique<TfrmConsole>(Command{Command::Word::OpenFile, Film});
        console_->show();
        WaitOpened();
        // A QPointer turns null when the window is destroyed, which is how the end of this test
        // sees that closing has deleted it.
        QPointer<tavora::SessionPlayWindow> window = console_->CurrentPlayWindow();
        QCOMPARE(window->windowTitle(), Film);
        // The console's own answer: for the compiler each read of a QPointer may be null.
        QCOMPARE(console_->CurrentPlayWindow()->size(), Movie()->size());
        QVERIFY(console_->PlayWindowFront());
        // The position bar counts whole seconds: the film of about three seconds gives a maximum
        // of 3.
        QCOMPARE(Find<QSlider>("tbrPosition")->maximum(), 3);
        // Position 3 of the bar is the table's -300.
        QCOMPARE(Movie()->Volume(), -300);
        // The hint counts the other way from the bar: 10 minus position 3 is 7.
        QCOMPARE(Find<QSlider>("tbrVolumn")->toolTip(), QString("聲音大小:7"));

        // The buttons mirror the playback state. Running leaves Play off and Pause and Stop on;
        // paused leaves only Pause off; stopped leaves only Play on. Each click is followed by a
        // wait for the button that changes last in the check, since the state change arrives
        // through the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(!Find<QToolButton>("sbnPlay")->isEnabled(), kWait);
        QVERIFY(Find<QToolButton>("sbnPause")->isEnabled());
        QVERIFY(Find<QToolButton>("sbnStop")->isEnabled());

        Find<QToolButton>("sbnPause")->click();
        QTRY_VERIFY_WITH_TIMEOUT(Find<QToolButton>("sbnPlay")->isEnabled(), kWait);
        QVERIFY(!Find<QToolButton>("sbnPause")->isEnabled());
        QVERIFY(Find<QToolButton>("sbnStop")->isEnabled());

        Find<QToolButton>("sbnStop")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!Find<QToolButton>("sbnStop")->isEnabled(), kWait);
        QVERIFY(Find<QToolButton>("sbnPlay")->isEnabled());
        QVERIFY(!Find<QToolButton>("sbnPause")->isEnabled());

        QTRY_COMPARE_WITH_TIMEOUT(Panel(0), QString("總計: 00:00:03"), kWait);
        QCOMPARE(Panel(2), QString("開始: 00:00:00"));
        QCOMPARE(Panel(3), QString("結束: 00:00:03"));
        // The last digit is left out because it depends on how far the film had run.
        QVERIFY(Panel(1).startsWith("現在: 00:00:0"));

        Find<QToolButton>("sbnClose")->click();
        // The window is not deleted inside the click, so its end is waited for before the controls
        // are checked.
        QTRY_VERIFY_WITH_TIMEOUT(!window, kWait);
        ExpectNoFilm();
    }

    void volumeBarFollowsTheTableFromTopToBottom() {
        console_->OpenFilm(Film);
        WaitOpened();
        // The bottom of the bar is silence, -10000, and shows as loudness 0; the top is full
        // volume, 0, and shows as 10.
        Find<QSlider>("tbrVolumn")->setValue(10);
        QCOMPARE(Movie()->Volume(), -10000);
        QCOMPARE(Find<QSlider>("tbrVolumn")->toolTip(), QString("聲音大小:0"));
        Find<QSlider>("tbrVolumn")->setValue(0);
        QCOMPARE(Movie()->Volume(), 0);
        QCOMPARE(Find<QSlider>("tbrVolumn")->toolTip(), QString("聲音大小:10"));
    }

    void rateMenuTicksOnlyTheChosenRate() {
        console_->OpenFilm(Film);
        WaitOpened();
        QAction* rate150 = Find<QAction>("mnuR150");
        QCOMPARE(rate150->text(), QString("150%"));
        // Emits the menu's signal directly, without popping the menu up. That does not toggle the
        // action, so the tick checked below has to come from the console's handler.
        Find<QMenu>("popRate")->triggered(rate150);
        QCOMPARE(Movie()->Rate(), 1.5);
        // Exactly one of the items may be ticked; the 100% item that was ticked at the start must
        // have lost its mark.
        for (QAction* item : Find<QMenu>("popRate")->actions())
            QCOMPARE(item->isChecked(), item == rate150);
    }

    void keysAndScanMoveThePosition() {
        console_->show();
        console_->OpenFilm(Film);
        WaitOpened();
        // Paused, so the position changes only through the keys and buttons and can be compared.
        Find<QToolButton>("sbnPause")->click();
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), int(TActiveMovie::Paused), kWait);
        PressKey(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        // With no selection set, the selection covers the whole film, so its end is the film's end
        // and its start is 0.
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentPosition(), Movie()->SelectionEnd(), kWait);
        PressKey(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentPosition(), 0.0, kWait);
        // Options() hands out the console's own options, so the new step counts from the next
        // scan: 2 seconds on from 0 lands at 2.
        console_->Options().ScanSpeed = 2;
        Find<QToolButton>("sbnRScan")->click();
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - 2) < 0.05, kWait);
        // One step back is a second: from 2 to 1, again give or take 0.05 seconds.
        Find<QToolButton>("sbnPrev")->click();
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - 1) < 0.05, kWait);
    }

    void clickTogglesBetweenConsoleAndPlayWindow() {
        console_->OpenFilm(Film);
        WaitOpened();
        QVERIFY(console_->PlayWindowFront());
        // A left click swaps which window is in front, so two of them restore the start. The right
        // click then brings the console forward from the play window.
        console_->FilmMouseDown(Qt::LeftButton, {});
        QVERIFY(!console_->PlayWindowFront());
        console_->FilmMouseDown(Qt::LeftButton, {});
        QVERIFY(console_->PlayWindowFront());
        console_->FilmMouseDown(Qt::RightButton, {});
        QVERIFY(!console_->PlayWindowFront());
    }

    void closeBoxOfThePlayWindowClosesTheFilm() {
        console_->OpenFilm(Film);
        WaitOpened();
        QPointer<tavora::SessionPlayWindow> window = console_->CurrentPlayWindow();
        // The window's own close box must end in the same state as the console's close button,
        // with the film released and not merely hidden.
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(!window, kWait);
        ExpectNoFilm();
    }

    // The button goes to the film open when it is pressed; a film opened later plays once,
    // with the selection and rate the control opened it with.
    void repeatGoesOnlyToTheFilmOpenWhenPressed() {
        console_->OpenFilm(Film);
        WaitOpened();
        auto* repeat = Find<QToolButton>("sbnRepeat");
        repeat->click();
        QVERIFY(repeat->isChecked());
        QCOMPARE(repeat->toolTip(), QString("取消重覆播放影片"));
        // The pressed button sets the play count to 0, which stands for endless repeat; 1 is a
        // single pass.
        QCOMPARE(Movie()->PlayCount(), 0);
        // Rate and selection are moved away from their defaults, so that values carried over to
        // the next film would show up below.
        Find<QMenu>("popRate")->triggered(Find<QAction>("mnuR200"));
        console_->Session().SetSelection(1.0, 2.0);

        console_->OpenFilm(Film);
        WaitOpened();
        // The button stays down although the new film plays only once: its state and the film's
        // play count may differ here.
        QVERIFY(repeat->isChecked());
        QCOMPARE(Movie()->PlayCount(), 1);
        QCOMPARE(Movie()->Rate(), 1.0);
        QCOMPARE(Movie()->SelectionStart(), 0.0);
        QCOMPARE(Movie()->SelectionEnd(), Movie()->Duration());
        repeat->click();
        QCOMPARE(repeat->toolTip(), QString("重覆播放影片"));
        // The first click releases the button and leaves the count at 1; only the next press makes
        // this film repeat.
        QCOMPARE(Movie()->PlayCount(), 1);
        repeat->click();
        QCOMPARE(Movie()->PlayCount(), 0);
    }

    // Every size of the menu fits the play window to the picture and centres it on the screen.
    void sizeMenuFitsAndCentresThePlayWindow() {
        console_->OpenFilm(Film);
        WaitOpened();
        // A plain pointer is enough, since the film stays open and its play window is kept through
        // the whole loop.
        QWidget* window = console_->CurrentPlayWindow();
        const QSize screen = window->screen()->size();
        for (const char* name :
             {"mnuScrDouble", "mnuScr1of6", "mnuScr1of4", "mnuScr1of2", "mnuScrOrignal"}) {
            // Brings the console to the front before each choice, so the last check of the loop
            // proves that choosing a size raised the play window again.
            console_->FilmMouseDown(Qt::RightButton, {});
            Find<QMenu>("popScrSize")->triggered(Find<QAction>(name));
            QCOMPARE(window->size(), Movie()->size());
            const QRect frame = window->frameGeometry();
            // The frame with its title bar is centred, not the picture inside, and halves are cut
            // off: a screen 1920 wide and a frame 325 wide give 797.5, so the left edge is 797.
            QVERIFY2(frame.left() == int((screen.width() - frame.width()) * 0.5), name);
            QVERIFY2(frame.top() == int((screen.height() - frame.height()) * 0.5), name);
            QVERIFY2(console_->PlayWindowFront(), name);
        }
        // Holds because the original size is the last name in the list; another order would leave
        // another value.
        QCOMPARE(Movie()->MovieWindowSize(), 0);
    }

    void fullScreenPlaysOnAndLeavesThePlayWindowBehind() {
        console_->OpenFilm(Film);
        WaitOpened();
        // Starting from pause shows that going to full screen sets the film running, which a film
        // already playing could not show.
        Find<QToolButton>("sbnPause")->click();
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), int(TActiveMovie::Paused), kWait);
        QVERIFY(console_->PlayWindowFront());
        Find<QToolButton>("sbnFullL")->click();
        QVERIFY(!console_->PlayWindowFront());
        // The full screen view is a window of its own; the control's own full screen mode stays
        // off.
        QVERIFY(!Movie()->FullScreenMode());
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), int(TActiveMovie::Running), kWait);
        tavora::FullScreenView* view = nullptr;
        // The assignment inside the condition is intended: the cast gives null for another window
        // or none, so the wait ends with view pointing at the active full screen view.
        QTRY_VERIFY_WITH_TIMEOUT(
            (view = qobject_cast<tavora::FullScreenView*>(QApplication::activeWindow())), kWait);
        QTest::keyClick(view, Qt::Key_Escape);
        // After Escape there may be no active window at all, depending on the window system, and
        // that counts as having left full screen.
        QTRY_VERIFY_WITH_TIMEOUT(
            !QApplication::activeWindow() ||
                !qobject_cast<tavora::FullScreenView*>(QApplication::activeWindow()),
            kWait);
    }

    // Clearing the selection selects the whole film and leaves the film where and as it was.
    void clearSelectionKeepsPositionAndState() {
        console_->OpenFilm(Film);
        WaitOpened();
        // The first pass clears the selection while paused, the second while running. The second
        // pass begins with the film already paused by the first, so its click on the disabled
        // Pause button changes nothing.
        for (const bool running : {false, true}) {
            Find<QToolButton>("sbnPause")->click();
            QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), int(TActiveMovie::Paused), kWait);
            // The selection buttons take the current position, so each mark is a seek followed by
            // a click. The later seek to 1.5 lies inside the selection from 1 to 2.
            console_->Session().Seek(1.0);
            Find<QToolButton>("sbnSelStart")->click();
            console_->Session().Seek(2.0);
            Find<QToolButton>("sbnSelEnd")->click();
            QCOMPARE(Panel(2), QString("開始: 00:00:01"));
            QCOMPARE(Panel(3), QString("結束: 00:00:02"));
            console_->Session().Seek(1.5);
            if (running) {
                Find<QToolButton>("sbnPlay")->click();
                QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), int(TActiveMovie::Running),
                                          kWait);
            }
            const double position = Movie()->CurrentPosition();
            Find<QToolButton>("sbnSelCancel")->click();
            QCOMPARE(Movie()->SelectionStart(), 0.0);
            QCOMPARE(Movie()->SelectionEnd(), Movie()->Duration());
            QCOMPARE(Panel(2), QString("開始: 00:00:00"));
            QCOMPARE(Panel(3), QString("結束: 00:00:03"));
            // A running film moves on between the two readings, so its position is compared only
            // in the paused pass.
            if (running) {
                QCOMPARE(Movie()->CurrentState(), int(TActiveMovie::Running));
            } else {
                QCOMPARE(Movie()->CurrentState(), int(TActiveMovie::Paused));
                QCOMPARE(Movie()->CurrentPosition(), position);
            }
        }
    }

    // The option chooses the source: the decoded frame keeps the film's size, the screen copy
    // has the play window's.
    void captureFollowsTheOption_data() {
        // The column types must match the QFETCH types in the test, or the fetch fails at run
        // time.
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("screenSized");
        QTest::newRow("from the file") << 0 << false;
        QTest::newRow("from the screen") << 1 << true;
    }
    void captureFollowsTheOption() {
        QFETCH(int, from);
        QFETCH(bool, screenSized);
        console_->Options().CaptureFrom = from;
        console_->Options().CaptureShow = true;
        console_->OpenFilm(Film);
        WaitOpened();
        // Doubling the window makes the two sources tell apart: a film of 320 by 240 shows at 640
        // by 480, so a file capture measures 320 by 240 and a screen capture 640 by 480.
        Find<QMenu>("popScrSize")->triggered(Find<QAction>("mnuScrDouble"));
        const QSize film = Movie()->size() / 2;
        auto* picture = Find<tavora::TfrmShowPicture>("TfrmShowPicture");
        // The picture window exists from the start, hidden, and a capture shows it because
        // CaptureShow is set.
        QVERIFY(!picture->isVisible());
        Find<QToolButton>("sbnCapture")->click();
        QTRY_VERIFY_WITH_TIMEOUT(picture->isVisible(), kWait);
        QCOMPARE(picture->Picture().size(), screenSized ? Movie()->size() : film);
        QCOMPARE(Movie()->CurrentState(), int(TActiveMovie::Running));
    }

    // The built-in favourites file lies beside the program, so the hidden write works; the
    // favourites list shows the user's favourites alone, without images.
    void favouritesOfThisPlayer() {
        const QString ini = QCoreApplication::applicationFilePath() + ".ini";
        QCOMPARE(tavora::Startup.IniFileName, ini);
        QFile::remove(ini);
        // Removes the file on every way out, including a failed check, which returns from the
        // middle of the test.
        const auto removeIni = qScopeGuard([&] { QFile::remove(ini); });
        console_->OpenFilm(Film);
        WaitOpened();
        QStringList boxes;
        QStringList rows;
        QList<bool> images;
        QTimer watch;
        // One watcher serves both kinds of modal window. Each holds up the click that opened it,
        // so the list has to be read and closed from the timer; rejecting it lets sbnFavor's click
        // return.
        connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxes << box->text();
                box->accept();
            } else if (auto* list = qobject_cast<tavora::TfrmFavorites*>(modal)) {
                for (int i = 0; i < list->ltvFavorites->topLevelItemCount(); ++i) {
                    QTreeWidgetItem* row = list->ltvFavorites->topLevelItem(i);
                    rows << row->text(tavora::TfrmFavorites::Description);
                    images << !row->icon(tavora::TfrmFavorites::Description).isNull();
                }
                list->reject();
            }
        });
        // Must run before the first click that can open a modal window.
        watch.start(50);
        Find<QToolButton>("sbnAddFavor")->click();
        auto* add = Find<tavora::TfrmAddFavorites>("TfrmAddFavorites");
        QVERIFY(add->isVisible());
        add->txtDescript->setText("Built");
        // Writes "Built" to the file beside the program and not to the user's favourites; the
        // "Mine" entered next through OK is the only one the list may show.
        add->AddToIniFile();
        QCOMPARE(boxes, QStringList{"Add to ini ok"});
        add->txtDescript->setText("Mine");
        add->btnOk->click();
        Find<QToolButton>("sbnFavor")->click();
        QCOMPARE(rows, QStringList{"Mine"});
        QCOMPARE(images, QList<bool>{false});
    }

    void unreadableFileShowsTheErrorAndLeavesTheConsoleWithoutAFilm() {
        QString shown;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        watch.start(50);
        // The failure is reported through a message box, so the watcher has to be running before
        // the film is opened.
        console_->OpenFilm(NotAFilm);
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), kWait);
        // The text begins with the error number and a comma, followed further on by the possible
        // causes.
        QVERIFY(shown.startsWith("613, "));
        QVERIFY(shown.contains("此問題可能是: "));
        // No empty play window stays behind the message.
        QVERIFY(!console_->CurrentPlayWindow());
        QVERIFY(!Find<QToolButton>("sbnPlay")->isEnabled());
        QVERIFY(Find<QToolButton>("sbnClose")->isEnabled());
        // Closing after a failed open must be harmless and must reset the panels and bars as
        // closing a real film does.
        console_->CloseFilm();
        QTRY_VERIFY_WITH_TIMEOUT(!console_->CurrentPlayWindow(), kWait);
        ExpectNoFilm();
    }
};

QTEST_MAIN(LindelConsoleTest)
#include "ConsoleTest.moc"
