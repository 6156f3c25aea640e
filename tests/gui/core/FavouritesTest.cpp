// The favourites and go-to dialogs on the real playback control (audio "null"), driven through a
// session with the smallest play window and no console, as both players use them.
#include "PictureWindow.h"
#include "TestSupport.h"
#include "core/AddFavor.h"
#include "core/Favorite.h"
#include "core/FavouritesStore.h"
#include "core/GoToPos.h"
#include "core/Startup.h"
#include "media/ActiveMovie.h"
#include "platform/MessagePump.h"
#include "platform/Registry.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

using namespace tavora;

namespace {

// Works the favourites, add-favourite and go-to dialogs over a film that is really open, and
// checks both the film and what was stored. Each test begins with an empty registry key, no ini
// file and a newly opened, running film. The test builds a dialog on the session and uses its
// widgets, then reads the film's state from the control and the favourites from a newly made
// store. Built-in favourites come from the ini file and the user's own from the registry, and many
// checks are about keeping the two apart. Exact positions are compared mostly on a paused film.
constexpr int kWait = 20000;
const QString Film = QStringLiteral(TAVORA_MEDIA_FIXTURES_DIR "/film.mpg");
// Has to equal what PictureWindow::FilmKey() returns, or the tests would look under another film
// than the dialogs do.
const QString FilmKey = QStringLiteral("film.mpg");

// Gives the texts in row order, so that one comparison checks both content and order.
QStringList Descriptions(const QTreeWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        texts << list.topLevelItem(i)->text(TfrmFavorites::Description);
    return texts;
}

} // namespace

class FavouritesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PlayerSession> session_;
    QTemporaryDir dir_;
    Registry registry_;

    TActiveMovie* Movie() const { return session_->Movie(); }
    // Makes a new store on each call, so a check does not see state held by a dialog. It takes the
    // ini path at the time of the call, so a test that changes Startup.IniFileName must do so
    // beforehand.
    FavouritesStore Store() { return FavouritesStore(registry_, Startup.IniFileName, FilmKey); }

    void OpenAndWait() {
        session_->Open(Film);
        QTRY_VERIFY_WITH_TIMEOUT(session_->MediaControlsEnabled(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), int(TActiveMovie::Running), kWait);
    }

    // The film must stand still before the seek, or it would run past the position being waited
    // for.
    void PauseAt(double seconds) {
        session_->Pause();
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), int(TActiveMovie::Paused), kWait);
        session_->Seek(seconds);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - seconds) < 0.05, kWait);
    }

    // Opening with WriteOnly drops the old content. The file is closed when the function returns,
    // so a dialog built after the call reads the whole text.
    void WriteIni(const QByteArray& text) {
        QFile file(Startup.IniFileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Chooses the row and presses OK, as the user would.
    static void Choose(TfrmFavorites& dialog, int row) {
        // Making a row current also selects it. OK without a selected row leaves the film's
        // selection as it is, which deleteRenumbersByListPosition() checks.
        dialog.ltvFavorites->setCurrentItem(dialog.ltvFavorites->topLevelItem(row));
        dialog.bbnOk->click();
    }

private slots:
    void initTestCase() {
        test::UseCLocale();
        QVERIFY(dir_.isValid());
    }

    void init() {
        registry_.DeleteKey("Software\\Tavora");
        // Reset first, then the path: in this order the path in the temporary folder is the one
        // that stays. Both come before the session exists.
        Startup.Reset();
        Startup.IniFileName = dir_.path() + "/Tavora.ini";
        QFile::remove(Startup.IniFileName);
        session_ = std::make_unique<PlayerSession>(
            [](PlayerSession& session) { return new test::PictureWindow(session); });
        OpenAndWait();
    }

    // The dialogs are locals of the test methods, so they are gone before the session they were
    // built on.
    void cleanup() {
        session_.reset();
        PumpMessages();
    }

    // Follows one favourite all the way: typed in the add dialog, written to the store, listed by
    // the other dialog and chosen there as the film's selection.
    void addedFavouriteIsListedAndPlayedAsSelection() {
        PauseAt(0.5);
        TfrmAddFavorites add(*session_);
        add.show();
        QVERIFY(add.isAncestorOf(add.rbnAuto) && add.rbnAuto->isChecked());
        QVERIFY(add.Timer1->isActive());
        QCOMPARE(add.Start(), 0.5);
        // The end follows the film once a second.
        PauseAt(2.25);
        // Calls the timer's handler directly instead of waiting a second. The end becomes 2.25
        // while the seconds box shows 2, so the exact value is not taken back from the box.
        add.Timer1Timer();
        QCOMPARE(add.End(), 2.25);
        QCOMPARE(add.sedToS->value(), 2);
        add.txtDescript->setText("Hello");
        add.btnOk->click();
        QVERIFY(!add.isVisible());
        QVERIFY(!add.Timer1->isActive());
        // Confirmed means written: another registry sees it at once.
        QCOMPARE(Store().User(), (std::vector<Favourite>{{0.5, 2.25, "Hello"}}));

        // Set up before the choice, as choosing must report the new selection exactly once.
        QSignalSpy selection(session_.get(), &PlayerSession::SelectionChanged);
        TfrmFavorites list(*session_);
        QCOMPARE(Descriptions(*list.ltvFavorites), QStringList{"Hello"});
        QTreeWidgetItem* row = list.ltvFavorites->topLevelItem(0);
        QCOMPARE(row->text(TfrmFavorites::StartShown), QString("00:00:00"));
        QCOMPARE(row->text(TfrmFavorites::EndShown), QString("00:00:02"));
        QCOMPARE(row->text(TfrmFavorites::EndExact), QString("2.25"));
        // The visible columns show whole seconds, 2.25 as 00:00:02, so the exact end is kept in a
        // hidden column.
        QVERIFY(list.ltvFavorites->isColumnHidden(TfrmFavorites::EndExact));
        Choose(list, 0);
        QCOMPARE(list.result(), int(QDialog::Accepted));
        QCOMPARE(Movie()->SelectionStart(), 0.5);
        QCOMPARE(Movie()->SelectionEnd(), 2.25);
        QCOMPARE(selection.count(), 1);
        QCOMPARE(selection[0].at(0).toDouble(), 0.5);
        QCOMPARE(selection[0].at(1).toDouble(), 2.25);
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), int(TActiveMovie::Running), kWait);
        // The film is running again and has moved on, so only a lower bound can be checked.
        QVERIFY(Movie()->CurrentPosition() >= 0.5 - 0.05);
    }

    // Wherever the film stands, before, inside or after the passage, a chosen favourite is
    // heard from its start to its end.
    void favouritePassagePlaysFromItsStart_data() {
        // The three positions lie before, within and after the passage from 1.0 to 1.6.
        QTest::addColumn<double>("from");
        QTest::newRow("before") << 0.2;
        QTest::newRow("inside") << 1.3;
        QTest::newRow("after") << 2.5;
    }
    void favouritePassagePlaysFromItsStart() {
        QFETCH(double, from);
        Store().AddUser({1.0, 1.6, "passage"});
        PauseAt(from);
        TfrmFavorites list(*session_);
        // Made after PauseAt(), so the first move it records comes from the choice and not from
        // the test's own seek.
        QSignalSpy moves(Movie(), &TActiveMovie::OnPositionChange);
        Choose(list, 0);
        // Compared without waiting: the click has to set position and state before it returns.
        QCOMPARE(Movie()->CurrentPosition(), 1.0);
        QCOMPARE(Movie()->CurrentState(), int(TActiveMovie::Running));
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), int(TActiveMovie::Stopped), kWait);
        QCOMPARE(Movie()->CurrentPosition(), 1.6);
        // The film jumped to the passage's start before it ran.
        QVERIFY(!moves.isEmpty());
        // The signal's second argument is the position moved to.
        QCOMPARE(moves.at(0).at(1).toDouble(), 1.0);
    }

    // Takes one dialog through its manual, automatic and no-end modes, then stores a point and
    // chooses it from the list.
    void endModes() {
        PauseAt(1.0);
        TfrmAddFavorites add(*session_);
        add.show();
        // Manual: the film shows the chosen end, held at the film's length.
        add.rbnManual->click();
        QVERIFY(!add.Timer1->isActive());
        add.sedToS->setValue(2);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - 2.0) < 0.05, kWait);
        QCOMPARE(add.End(), 2.0);
        add.sedToS->setValue(59);
        QCOMPARE(add.End(), Movie()->Duration());
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - Movie()->Duration()) < 0.05,
                                 kWait);
        // Automatic again: changes of the boxes no longer seek.
        add.rbnAuto->click();
        QVERIFY(add.Timer1->isActive());
        PauseAt(0.5);
        add.sedToS->setValue(1);
        QCOMPARE(Movie()->CurrentPosition(), 0.5);
        // No end: a point of the film, which only moves the position when chosen.
        add.rbnNo->click();
        QVERIFY(!add.Timer1->isActive());
        // The start is still 1.0, where the film stood when the dialog was built, although the
        // film has since been at 2.0, at its end and at 0.5. The point is therefore stored as 1.0
        // to 1.0.
        QCOMPARE(add.End(), add.Start());
        add.btnOk->click();
        QCOMPARE(Store().User(), (std::vector<Favourite>{{1.0, 1.0, ""}}));

        QSignalSpy selection(session_.get(), &PlayerSession::SelectionChanged);
        // Kept for comparison: choosing a point must move the position only, with the selection
        // untouched and no report of a change.
        const double selectionEnd = Movie()->SelectionEnd();
        TfrmFavorites list(*session_);
        Choose(list, 0);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - 1.0) < 0.05, kWait);
        QCOMPARE(Movie()->CurrentState(), int(TActiveMovie::Paused));
        QCOMPARE(Movie()->SelectionEnd(), selectionEnd);
        QCOMPARE(selection.count(), 0);
    }

    // A start typed into its boxes is the favourite's start; the pair is stored earlier first.
    void typedStartIsStored_data() {
        QTest::addColumn<int>("typedStart"); // seconds typed, -1 for none
        QTest::addColumn<bool>("noEnd");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        // Without typing the start stays at 0.5, although its box can show only whole seconds.
        QTest::newRow("untouched keeps the exact position") << -1 << false << 0.5 << 2.25;
        QTest::newRow("typed before the end") << 1 << false << 1.0 << 2.25;
        QTest::newRow("typed after the end") << 2 << false << 2.0 << 2.25;
        // A start of 3.0 lies after the end at 2.25, so the two change places and 2.25 to 3.0 is
        // stored.
        QTest::newRow("typed beyond the end") << 3 << false << 2.25 << 3.0;
        // 50 is held at the film's length and then lies after 2.25, so the length becomes the end.
        // The -1.0 stands for that length.
        QTest::newRow("typed beyond the film") << 50 << false << 2.25 << -1.0;
        QTest::newRow("no end follows the typed start") << 2 << true << 2.0 << 2.0;
    }
    void typedStartIsStored() {
        QFETCH(int, typedStart);
        QFETCH(bool, noEnd);
        QFETCH(double, from);
        QFETCH(double, to);
        // The length cannot be put in the table, because the data function runs before init() has
        // opened the film.
        if (to < 0)
            to = Movie()->Duration();
        PauseAt(0.5);
        TfrmAddFavorites add(*session_);
        add.show();
        PauseAt(2.25);
        // The dialog took its start at 0.5; this call takes the end at 2.25, so the two differ
        // before anything is typed.
        add.Timer1Timer();
        // No end is chosen before the start is typed, so that row checks that the end follows a
        // later change of the start.
        if (noEnd)
            add.rbnNo->click();
        if (typedStart >= 0)
            add.sedFromS->setValue(typedStart);
        add.btnOk->click();
        QCOMPARE(Store().User(), (std::vector<Favourite>{{from, to, ""}}));
    }

    // Two built-in rows come first in the list and the user's three after them. Deleting u1 shows
    // which rows may go, what is selected afterwards and how the remaining ones are numbered once
    // OK writes them.
    void deleteRenumbersByListPosition() {
        WriteIni("[film.mpg]\r\nFavorites1=Built one, 0, 1\r\nFavorites2=Built two, 1, 2\r\n");
        FavouritesStore store = Store();
        for (const char* text : {"u1", "u2", "u3"})
            store.AddUser({0.25, 0.75, text});

        TfrmFavorites list(*session_);
        QCOMPARE(Descriptions(*list.ltvFavorites),
                 (QStringList{"Built one", "Built two", "u1", "u2", "u3"}));
        list.ltvFavorites->setCurrentItem(list.ltvFavorites->topLevelItem(1));
        QVERIFY(!list.bbnDelete->isEnabled());
        list.ltvFavorites->setCurrentItem(list.ltvFavorites->topLevelItem(2));
        QVERIFY(list.bbnDelete->isEnabled());
        list.bbnDelete->click();
        QCOMPARE(Descriptions(*list.ltvFavorites),
                 (QStringList{"Built one", "Built two", "u2", "u3"}));
        // No row takes the place of the deleted one, so OK below has nothing to play and only
        // saves the deletion.
        QVERIFY(!list.bbnDelete->isEnabled());
        QVERIFY(list.ltvFavorites->selectedItems().isEmpty());
        const double selectionEnd = Movie()->SelectionEnd();
        list.bbnOk->click();
        QCOMPARE(Movie()->SelectionEnd(), selectionEnd);
        // The numbers are places in the whole list, with built-in rows counted: after two of
        // those, u2 and u3 become 3 and 4.
        QCOMPARE(registry_.GetKeyNames(store.FavouritesKey()), (QStringList{"3", "4"}));
        // Numbers 1 and 2 are now unused, and the next favourite gets the lower one.
        QCOMPARE(store.AddUser({0, 0, "next"}), 1);
        // Built-in rows stay in the ini file, untouched.
        QCOMPARE(store.BuiltIn().size(), size_t(2));
    }

    // Deleting changes only the list until OK is pressed. BitBtn2 rejects the dialog, so the store
    // still holds the row for the next one.
    void cancelKeepsDeletedFavourites() {
        FavouritesStore store = Store();
        store.AddUser({0.25, 0.75, "kept"});
        TfrmFavorites list(*session_);
        list.ltvFavorites->setCurrentItem(list.ltvFavorites->topLevelItem(0));
        list.bbnDelete->click();
        QCOMPARE(list.ltvFavorites->topLevelItemCount(), 0);
        list.BitBtn2->click();
        QCOMPARE(list.result(), int(QDialog::Rejected));
        // The temporary dialog lives until the whole expression has been evaluated, so its list
        // can be read here.
        QCOMPARE(Descriptions(*TfrmFavorites(*session_).ltvFavorites), QStringList{"kept"});
    }

    void builtInRowPlaysButIsNeverDeleted() {
        // The section name is in capitals while the key is film.mpg: the lookup must ignore case.
        WriteIni("[FILM.MPG]\r\nFavorites1=Built, 0.5, 1.5\r\n");
        TfrmFavorites list(*session_);
        list.ltvFavorites->setCurrentItem(list.ltvFavorites->topLevelItem(0));
        // The delete button is disabled on a built-in row, so the handler is called directly to
        // check that it refuses the row itself.
        list.bbnDeleteClick();
        QCOMPARE(list.ltvFavorites->topLevelItemCount(), 1);
        // A double click chooses the row.
        QTreeWidgetItem* row = list.ltvFavorites->topLevelItem(0);
        emit list.ltvFavorites->itemDoubleClicked(row, 0);
        QCOMPARE(list.result(), int(QDialog::Accepted));
        QCOMPARE(Movie()->SelectionStart(), 0.5);
        QCOMPARE(Movie()->SelectionEnd(), 1.5);
        // OK must not create the registry key when the user has no favourites.
        QVERIFY(!registry_.KeyExists(Store().FavouritesKey()));
    }

    // With no row to choose, OK must leave the selection alone and write nothing, not even an
    // empty key.
    void emptyListAndOkChangeNothing() {
        const double selectionEnd = Movie()->SelectionEnd();
        TfrmFavorites list(*session_);
        QCOMPARE(list.ltvFavorites->topLevelItemCount(), 0);
        list.bbnOk->click();
        QVERIFY(!registry_.KeyExists(Store().FavouritesKey()));
        QCOMPARE(Movie()->SelectionEnd(), selectionEnd);
    }

    void hiddenActionAddsToTheIniFile() {
        PauseAt(1.5);
        TfrmAddFavorites add(*session_);
        add.show();
        add.rbnNo->click();
        add.txtDescript->setText("Scene");
        QString message;
        // Scheduled ahead because the mouse press below blocks in the message box. The shot fires
        // inside the box's event loop, keeps the text and closes the box.
        QTimer::singleShot(0, this, [&message] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            message = box->text();
            box->accept();
        });
        // A plain right click does nothing.
        QTest::mouseClick(add.lblFrom, Qt::RightButton);
        // Only a press is sent: the action belongs to the right button going down on the label
        // with Ctrl and Alt held.
        QTest::mousePress(add.lblFrom, Qt::RightButton, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(message, QString("Add to ini ok"));
        QVERIFY(add.isVisible());
        // No end was chosen, so the favourite is the point 1.5 to 1.5. It appears among the
        // built-in ones and not among the user's.
        QCOMPARE(Store().BuiltIn(), (std::vector<Favourite>{{1.5, 1.5, "Scene"}}));
        QVERIFY(Store().User().empty());
    }

    // The message has to name the ini path and the reason. Nothing may be left behind, neither the
    // file nor an entry in the registry in its place.
    void hiddenActionSaysWhyTheIniFileCannotBeWritten() {
        // The installed program folder is not the user's: the built-in favourites there cannot
        // be written.
        Startup.IniFileName = dir_.path() + "/read-only/Tavora.ini";
        PauseAt(1.5);
        TfrmAddFavorites add(*session_);
        add.show();
        QString message;
        QTimer::singleShot(0, this, [&message] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            message = box->text();
            box->accept();
        });
        QTest::mousePress(add.lblFrom, Qt::RightButton, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY2(message.startsWith("Add to ini failed: " + Startup.IniFileName),
                 qPrintable(message));
        QVERIFY2(message.contains("cannot be written there"), qPrintable(message));
        QVERIFY(!QFileInfo::exists(Startup.IniFileName));
        QVERIFY(!registry_.KeyExists(Store().FavouritesKey()));
    }

    // Both dialogs depend on the open film, so closing it must hide them and stop the timer that
    // reads its position.
    void dialogsCloseWithTheFilm() {
        TfrmAddFavorites add(*session_);
        TfrmGoTo goTo(*session_);
        add.show();
        goTo.show();
        session_->Close();
        QVERIFY(!add.isVisible());
        QVERIFY(!add.Timer1->isActive());
        QVERIFY(!goTo.isVisible());
    }

    void goToSeeksAsTheUserTypes() {
        PauseAt(1.75);
        TfrmGoTo goTo(*session_);
        QCOMPARE(goTo.windowTitle(), QString("到"));
        goTo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&goTo));
        // Showing never seeks.
        QCOMPARE(goTo.sedS->value(), 1);
        QCOMPARE(goTo.sedM->value(), 0);
        PumpMessages();
        // The boxes show 1.75 as 1 second. Had filling them caused a seek, the film would now
        // stand at 1.0.
        QCOMPARE(Movie()->CurrentPosition(), 1.75);
        // Each keystroke seeks; an emptied box counts as 0.
        goTo.sedS->setFocus();
        goTo.sedS->selectAll();
        // The selected 1 is removed, and the empty box sends the film to 0.
        QTest::keyClick(goTo.sedS, Qt::Key_Backspace);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition()) < 0.05, kWait);
        QTest::keyClick(goTo.sedS, Qt::Key_2);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - 2.0) < 0.05, kWait);
        // Beyond the film: the position stays; correcting it seeks again.
        QTest::keyClick(goTo.sedS, Qt::Key_5);
        PumpMessages();
        QVERIFY(qAbs(Movie()->CurrentPosition() - 2.0) < 0.05);
        // The first Backspace takes the 5 and the second the 2, so that the 1 stands alone.
        QTest::keyClick(goTo.sedS, Qt::Key_Backspace);
        QTest::keyClick(goTo.sedS, Qt::Key_Backspace);
        QTest::keyClick(goTo.sedS, Qt::Key_1);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - 1.0) < 0.05, kWait);
        QCOMPARE(goTo.sedH->maximum(), 2);
        goTo.BitBtn1->click();
        QVERIFY(!goTo.isVisible());
    }
};

QTEST_MAIN(FavouritesTest)
#include "FavouritesTest.moc"
