// Lindel's console and play window on the real playback control (audio "null").
#include "vcdplayer/Console.h"

#include "TestSupport.h"
#include "core/PlayerSession.h"
#include "core/SessionPlayWindow.h"
#include "media/ActiveMovie.h"
#include "platform/MessagePump.h"
#include "platform/Registry.h"
#include "vcdplayer/PlayW.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace lindel;
using tavora::TActiveMovie;

namespace {

constexpr int kWait = 20000;
const QString Film = QStringLiteral(TAVORA_MEDIA_FIXTURES_DIR "/film.mpg");
const QString NotAFilm = QStringLiteral(TAVORA_MEDIA_FIXTURES_DIR "/not-a-film.dat");

} // namespace

class LindelConsoleTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TfrmConsole> console_;

    TActiveMovie* Movie() const { return console_->Session().Movie(); }
    QString Panel(int i) const { return console_->StatusPanels[i]->text(); }

    void WaitOpened() {
        QTRY_VERIFY_WITH_TIMEOUT(console_->sbnPlayWindow->isEnabled(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), int(TActiveMovie::Running), kWait);
    }

    // Sends the key to the control that has the focus, as the keyboard would.
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        console_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(console_.get()));
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : console_.get(), key, modifiers);
    }

    void ExpectNoFilm() {
        QVERIFY(!Movie());
        for (QWidget* control : std::initializer_list<QWidget*>{
                 console_->sbnPlay, console_->sbnPause, console_->sbnStop, console_->sbnPlayWindow,
                 console_->sbnCapture, console_->tbrVolumn, console_->tbrPosition})
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        for (QWidget* control : {console_->sbnOpen, console_->sbnAutoOpen, console_->sbnClose,
                                 console_->sbnOption, console_->sbnHelp, console_->sbnAbout})
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
        QCOMPARE(Panel(0), QString("總計: 00:00:00"));
        QCOMPARE(Panel(1), QString("現在: 00:00:00"));
        QCOMPARE(console_->tbrPosition->value(), 0);
    }

private slots:
    void initTestCase() { tavora::test::UseCLocale(); }

    void init() {
        tavora::Registry registry;
        registry.DeleteKey("Software\\Tavora");
        // These tests start without a film: no automatic opening.
        PlayerOptions options;
        options.AutoOpen = false;
        SaveOptions(registry, options);
        console_ = std::make_unique<TfrmConsole>();
    }

    void cleanup() {
        console_.reset();
        tavora::PumpMessages();
    }

    void startsWithoutAFilm() {
        QCOMPARE(console_->windowTitle(), QString("Lindel"));
        QCOMPARE(console_->width(), TfrmConsole::ConsoleWidth);
        QCOMPARE(console_->pos(), QPoint(0, 0));
        QCOMPARE(console_->tbrVolumn->value(), 3);
        QCOMPARE(Panel(1), QString("目前: 00:00:00"));
        QCOMPARE(console_->RateItems.size(), 13);
        QVERIFY(console_->RateItems[3]->isChecked());
        QCOMPARE(console_->SizeItems.size(), 5);
        QCOMPARE(console_->Options().ScanSpeed, 15);
        // Keys do nothing without a film.
        console_->show();
        PressKey(Qt::Key_R, Qt::ControlModifier);
        PressKey(Qt::Key_F11);
        QVERIFY(!console_->CurrentPlayWindow());
    }

    // Every button shows a picture of its own and no letters.
    void everyButtonHasItsOwnPicture() {
        const QList<QToolButton*> buttons = console_->findChildren<QToolButton*>(
            QRegularExpression("^sbn"), Qt::FindChildrenRecursively);
        QCOMPARE(buttons.size(), 29);
        QHash<QByteArray, QString> pictures;
        for (QToolButton* button : buttons) {
            QVERIFY2(button->text().isEmpty(), qPrintable(button->objectName()));
            const QImage picture = button->icon().pixmap(20, 20).toImage();
            QVERIFY2(!picture.isNull(), qPrintable(button->objectName()));
            const QByteArray bits(reinterpret_cast<const char*>(picture.constBits()),
                                  picture.sizeInBytes());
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
        QVERIFY(registry.KeyExists("Software\\Tavora\\FirstRun"));
        console_ = std::make_unique<TfrmConsole>();
        console_->show();
        QTRY_VERIFY_WITH_TIMEOUT(!registry.KeyExists("Software\\Tavora\\FirstRun"), kWait);
        QVERIFY(!console_->CurrentPlayWindow());
    }

    void commandLineFilmOpensPlaysAndCloses() {
        console_ = std::make_unique<TfrmConsole>(Command{Command::Word::OpenFile, Film});
        console_->show();
        WaitOpened();
        QPointer<tavora::SessionPlayWindow> window = console_->CurrentPlayWindow();
        QCOMPARE(window->windowTitle(), Film);
        // The console's own answer: for the compiler each read of a QPointer may be null.
        QCOMPARE(console_->CurrentPlayWindow()->size(), Movie()->size());
        QVERIFY(console_->PlayWindowFront());
        QCOMPARE(console_->tbrPosition->maximum(), 3);
        // Position 3 of the bar is the table's -300.
        QCOMPARE(Movie()->Volume(), -300);
        QCOMPARE(console_->tbrVolumn->toolTip(), QString("聲音大小:7"));

        QTRY_VERIFY_WITH_TIMEOUT(!console_->sbnPlay->isEnabled(), kWait);
        QVERIFY(console_->sbnPause->isEnabled());
        QVERIFY(console_->sbnStop->isEnabled());

        console_->sbnPause->click();
        QTRY_VERIFY_WITH_TIMEOUT(console_->sbnPlay->isEnabled(), kWait);
        QVERIFY(!console_->sbnPause->isEnabled());
        QVERIFY(console_->sbnStop->isEnabled());

        console_->sbnStop->click();
        QTRY_VERIFY_WITH_TIMEOUT(!console_->sbnStop->isEnabled(), kWait);
        QVERIFY(console_->sbnPlay->isEnabled());
        QVERIFY(!console_->sbnPause->isEnabled());

        QTRY_COMPARE_WITH_TIMEOUT(Panel(0), QString("總計: 00:00:03"), kWait);
        QCOMPARE(Panel(2), QString("開始: 00:00:00"));
        QCOMPARE(Panel(3), QString("結束: 00:00:03"));
        QVERIFY(Panel(1).startsWith("現在: 00:00:0"));

        console_->sbnClose->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window, kWait);
        ExpectNoFilm();
    }

    void volumeBarFollowsTheTableFromTopToBottom() {
        console_->OpenFilm(Film);
        WaitOpened();
        console_->tbrVolumn->setValue(10);
        QCOMPARE(Movie()->Volume(), -10000);
        QCOMPARE(console_->tbrVolumn->toolTip(), QString("聲音大小:0"));
        console_->tbrVolumn->setValue(0);
        QCOMPARE(Movie()->Volume(), 0);
        QCOMPARE(console_->tbrVolumn->toolTip(), QString("聲音大小:10"));
    }

    void rateMenuTicksOnlyTheChosenRate() {
        console_->OpenFilm(Film);
        WaitOpened();
        QAction* rate150 = console_->RateItems[4];
        QCOMPARE(rate150->text(), QString("150%"));
        console_->popRate->triggered(rate150);
        QCOMPARE(Movie()->Rate(), 1.5);
        for (QAction* item : console_->RateItems)
            QCOMPARE(item->isChecked(), item == rate150);
    }

    void keysAndScanMoveThePosition() {
        console_->show();
        console_->OpenFilm(Film);
        WaitOpened();
        console_->sbnPause->click();
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), int(TActiveMovie::Paused), kWait);
        PressKey(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentPosition(), Movie()->SelectionEnd(), kWait);
        PressKey(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentPosition(), 0.0, kWait);
        console_->Options().ScanSpeed = 2;
        console_->sbnRScan->click();
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - 2) < 0.05, kWait);
        console_->sbnPrev->click();
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - 1) < 0.05, kWait);
    }

    void clickTogglesBetweenConsoleAndPlayWindow() {
        console_->OpenFilm(Film);
        WaitOpened();
        QVERIFY(console_->PlayWindowFront());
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
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(!window, kWait);
        ExpectNoFilm();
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
        console_->OpenFilm(NotAFilm);
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), kWait);
        QVERIFY(shown.startsWith("613, "));
        QVERIFY(shown.contains("此問題可能是: "));
        QVERIFY(console_->CurrentPlayWindow());
        QVERIFY(!console_->sbnPlay->isEnabled());
        QVERIFY(console_->sbnClose->isEnabled());
        console_->CloseFilm();
        QTRY_VERIFY_WITH_TIMEOUT(!console_->CurrentPlayWindow(), kWait);
        ExpectNoFilm();
    }
};

QTEST_MAIN(LindelConsoleTest)
#include "ConsoleTest.moc"
