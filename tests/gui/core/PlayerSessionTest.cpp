// The player session on the real playback control (audio "null"), with the smallest play window
// a player can have and no console: what both consoles and the shared dialogs rely on.
#include "core/PlayerSession.h"

#include "PictureWindow.h"
#include "TestSupport.h"
#include "core/SessionPlayWindow.h"
#include "media/ActiveMovie.h"
#include "platform/MessagePump.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace tavora;

namespace {

// Drives the player session directly and checks both what the film does and which signals report
// it. A test starts with a session that has no film, so commands without one and settings made
// before opening can be checked; the others open the film first and wait until it runs. A signal
// spy is made at the point from which its reports should count. Most tests pause the film at a
// known position before a command, so that the position or selection after it can be predicted.
constexpr int kWait = 20000;
const QString Film = QStringLiteral(TAVORA_MEDIA_FIXTURES_DIR "/film.mpg");

} // namespace

class PlayerSessionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PlayerSession> session_;

    TActiveMovie* Movie() const { return session_->Movie(); }

    // The spy is made before Open(), so it cannot miss the report. The last one must say true, in
    // step with what MediaControlsEnabled() returns.
    void OpenAndWait() {
        QSignalSpy enabled(session_.get(), &PlayerSession::MediaControlsEnabledChanged);
        session_->Open(Film);
        QTRY_VERIFY_WITH_TIMEOUT(session_->MediaControlsEnabled(), kWait);
        QCOMPARE(enabled.last().at(0).toBool(), true);
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), int(TActiveMovie::Running), kWait);
    }

    // Paused first and then moved, so the film holds the position while the test goes on.
    void PauseAt(double seconds) {
        session_->Pause();
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), int(TActiveMovie::Paused), kWait);
        session_->Seek(seconds);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - seconds) < 0.05, kWait);
    }

private slots:
    void initTestCase() { test::UseCLocale(); }

    // Opens no film: repeat, volume and the commands without a film are tested on the bare
    // session.
    void init() {
        session_ = std::make_unique<PlayerSession>(
            [](PlayerSession& session) { return new test::PictureWindow(session); });
    }

    void cleanup() {
        session_.reset();
        PumpMessages();
    }

    // With no play window yet, Movie() is null. Commands must then have no effect and send no
    // selection report, a scan must not start its timer, and the reads must give neutral values:
    // stopped, zero, an empty key, no picture.
    void commandsWithoutAFilmDoNothing() {
        QSignalSpy selection(session_.get(), &PlayerSession::SelectionChanged);
        session_->Play();
        session_->Seek(1);
        session_->ScanPress(false);
        session_->MarkSelectionStart();
        session_->CancelSelection();
        session_->SetWindowSize(2);
        QVERIFY(!session_->Movie());
        QVERIFY(!session_->ScanTimer()->isActive());
        QCOMPARE(selection.count(), 0);
        QCOMPARE(session_->FilmKey(), QString());
        QVERIFY(!session_->HasFilm());
        QVERIFY(!session_->HasPicture());
        QCOMPARE(session_->State(), int(TActiveMovie::Stopped));
        QCOMPARE(session_->Duration(), 0.0);
        QCOMPARE(session_->Position(), 0.0);
        QVERIFY(session_->GrabShownPicture(2).isNull());
        QVERIFY(!session_->CurrentImage());
    }

    void readsFollowTheControl() {
        OpenAndWait();
        PauseAt(1.5);
        QVERIFY(session_->HasFilm());
        QCOMPARE(session_->State(), Movie()->CurrentState());
        QCOMPARE(session_->Duration(), Movie()->Duration());
        QCOMPARE(session_->Position(), 1.5);
        session_->SetSelection(0.5, 2.0);
        QCOMPARE(session_->SelectionStart(), 0.5);
        QCOMPARE(session_->SelectionEnd(), 2.0);
        // The decoded frame and the shown picture both have the film's picture.
        QVERIFY(session_->HasPicture());
        std::optional<QByteArray> dib;
        // A decoded frame may not be ready at once after the seek, so the call is repeated. The
        // assignment inside the check keeps the last result for the size test.
        QTRY_VERIFY_WITH_TIMEOUT((dib = session_->CurrentImage()).has_value(), kWait);
        // 40 bytes is the size of the bitmap info header alone, so a longer result holds more than
        // that.
        QVERIFY(dib->size() > 40);
        QCOMPARE(session_->GrabShownPicture(0).size(), Movie()->size());
    }

    void playSpanIsHeardFromItsStartWhereverTheFilmWas() {
        OpenAndWait();
        // Starts before, within and after the span from 1.0 to 1.6. In each case the film must
        // stop exactly at the span's end.
        for (const double from : {0.2, 1.2, 2.5}) {
            PauseAt(from);
            session_->PlaySpan(1.0, 1.6);
            QCOMPARE(session_->SelectionStart(), 1.0);
            QCOMPARE(session_->SelectionEnd(), 1.6);
            QTRY_COMPARE_WITH_TIMEOUT(session_->State(), int(TActiveMovie::Stopped), kWait);
            QCOMPARE(session_->Position(), 1.6);
        }
    }

    // A play count of 0 means repeating and 1 means playing once. The override replaces that count
    // for a while, whatever the repeat setting does.
    void playCountOverrideHoldsAgainstRepeatAndGivesTheCountBack() {
        session_->SetRepeat(true);
        OpenAndWait();
        session_->OverridePlayCount(1);
        QCOMPARE(Movie()->PlayCount(), 1);
        // A second override replaces the first but not the count to be given back, which is still
        // the one from before the first.
        session_->OverridePlayCount(3);
        // The repeat button changes nothing while the override lasts, and is kept for after.
        session_->SetRepeat(false);
        QCOMPARE(Movie()->PlayCount(), 3);
        // The count returned is the 0 that was set before the override began. The SetRepeat(false)
        // made during it does not show here; it takes another call afterwards to get 1.
        session_->EndPlayCountOverride();
        QCOMPARE(Movie()->PlayCount(), 0);
        session_->SetRepeat(false);
        QCOMPARE(Movie()->PlayCount(), 1);
        session_->EndPlayCountOverride(); // none running: nothing changes
        QCOMPARE(Movie()->PlayCount(), 1);
    }

    void filmEndedOnlyWhenTheFilmStopsAtItsEnd() {
        OpenAndWait();
        QSignalSpy ended(session_.get(), &PlayerSession::FilmEnded);
        // A selection that ends before the film's end stops there: not the film's end.
        PauseAt(1.0);
        session_->PlayPassage(1.0, 1.5);
        QTRY_COMPARE_WITH_TIMEOUT(session_->State(), int(TActiveMovie::Stopped), kWait);
        // Gives a late signal the chance to arrive before its absence is checked.
        PumpMessages();
        QCOMPARE(ended.count(), 0);
        // Needed for the next part: with the selection still set, playback would stop at 1.5 and
        // not at the film's end.
        session_->CancelSelection();
        PauseAt(session_->Duration() - 0.5);
        session_->Play();
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kWait);
        QCOMPARE(session_->Position(), session_->Duration());
        // Repeating, the film never stops at its end.
        session_->SetRepeat(true);
        PauseAt(session_->Duration() - 0.5);
        session_->Play();
        // 1.5 s is three times the half second left to play, so the film must have passed its end
        // by now, and the count must still be 1.
        QTest::qWait(1500);
        QCOMPARE(ended.count(), 1);
    }

    void openReportsTheFilmAndPlays() {
        QSignalSpy times(session_.get(), &PlayerSession::FilmTimesKnown);
        QSignalSpy states(session_.get(), &PlayerSession::StateChanged);
        QSignalSpy sizes(session_.get(), &PlayerSession::WindowSizeApplied);
        OpenAndWait();
        // Reported once for the film, as its length followed by the selection, which at first runs
        // from 0 to the length.
        QCOMPARE(times.count(), 1);
        QCOMPARE(times[0].at(0).toDouble(), Movie()->Duration());
        QCOMPARE(times[0].at(1).toDouble(), 0.0);
        QCOMPARE(times[0].at(2).toDouble(), Movie()->Duration());
        QCOMPARE(sizes.count(), 1);
        QCOMPARE(sizes[0].at(0).toInt(), 0);
        // The state report may come after the film is already running, so it is waited for.
        QTRY_VERIFY(!states.isEmpty());
        QCOMPARE(states.last().at(0).toInt(), int(TActiveMovie::Running));
        QVERIFY(session_->PositionTimer()->isActive());
        QCOMPARE(session_->FilmKey(), QString("film.mpg"));
    }

    // Two signals carry the position: PositionJumped follows a seek and gives the position asked
    // for, while PositionRead comes from the timer's handler and gives the one read from the film.
    void seekAndPositionTimerReportThePosition() {
        OpenAndWait();
        QSignalSpy jumped(session_.get(), &PlayerSession::PositionJumped);
        QSignalSpy read(session_.get(), &PlayerSession::PositionRead);
        PauseAt(1.5);
        QCOMPARE(jumped.last().at(0).toDouble(), 1.5);
        session_->PositionTimerTimer();
        QCOMPARE(read.count(), 1);
        QVERIFY(qAbs(read[0].at(0).toDouble() - 1.5) < 0.05);
        session_->Play();
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), int(TActiveMovie::Running), kWait);
    }

    void scanStepsAndSpeedsUpUntilReleased() {
        OpenAndWait();
        PauseAt(0.5);
        session_->ScanPress(false);
        QVERIFY(session_->ScanTimer()->isActive());
        // The press itself moves the film one second, from 0.5 to 1.5.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - 1.5) < 0.05, kWait);
        // Runs the timer's handler by hand instead of waiting for its ticks. The step grows from 1
        // to 3 and the interval reaches 50 ms.
        for (int tick = 0; tick < 5; ++tick)
            session_->ScanTimerTimer();
        QCOMPARE(session_->Scan().Step(), 3);
        QCOMPARE(session_->ScanTimer()->interval(), 50);
        // Forward scanning stops at the end of the film.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - Movie()->Duration()) < 0.05,
                                 kWait);
        // Releasing must undo the speeding up as well as stop the timer, so that the next scan
        // begins slowly again.
        session_->ScanRelease();
        QVERIFY(!session_->ScanTimer()->isActive());
        QCOMPARE(session_->Scan().Step(), 1);
        QCOMPARE(session_->ScanTimer()->interval(), ScanAcceleration::FirstInterval);
        // No events run between press and release, so no tick can come in: the film moves back by
        // the single second of the press.
        session_->ScanPress(true);
        session_->ScanRelease();
        QTRY_VERIFY_WITH_TIMEOUT(
            qAbs(Movie()->CurrentPosition() - (Movie()->Duration() - 1)) < 0.05, kWait);
    }

    void selectionIsMarkedAndCancelled() {
        OpenAndWait();
        QSignalSpy selection(session_.get(), &PlayerSession::SelectionChanged);
        PauseAt(1.0);
        session_->MarkSelectionStart();
        PauseAt(2.0);
        session_->MarkSelectionEnd();
        QCOMPARE(selection.last().at(0).toDouble(), 1.0);
        QCOMPARE(selection.last().at(1).toDouble(), 2.0);
        session_->GoToSelectionStart();
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - 1.0) < 0.05, kWait);
        // Cancelling gives the selection the whole film again, from 0 to its length, and reports
        // that.
        session_->CancelSelection();
        QCOMPARE(selection.last().at(0).toDouble(), 0.0);
        QCOMPARE(selection.last().at(1).toDouble(), Movie()->Duration());
    }

    // However its two positions come, the selection runs from the earlier to the later, and
    // playing it ends at the later one instead of standing still.
    void reversedSelectionPlaysBetweenItsPositions() {
        OpenAndWait();
        // The name is what a failed check prints, as all ways run through the same loop.
        struct Way {
            const char* name;
            std::function<void()> select;
        };
        // Five ways to give the positions 2.0 and 1.0 in the wrong order. Each must leave the
        // selection as 1.0 to 2.0.
        const std::vector<Way> ways = {
            {"end marked before the start",
             [this] {
                 PauseAt(2.0);
                 session_->MarkSelectionStart();
                 // The start is already at 2.0, so an end marked at 1.0 falls before it and the
                 // two have to change places.
                 PauseAt(1.0);
                 session_->MarkSelectionEnd();
             }},
            {"start marked after the end",
             [this] {
                 PauseAt(1.0);
                 session_->MarkSelectionEnd();
                 PauseAt(2.0);
                 session_->MarkSelectionStart();
             }},
            {"selection given end first",
             [this] {
                 PauseAt(0.5);
                 session_->SetSelection(2.0, 1.0);
             }},
            {"passage given end first",
             [this] {
                 PauseAt(0.5);
                 session_->PlayPassage(2.0, 1.0);
             }},
            {"span given end first",
             [this] {
                 PauseAt(0.5);
                 session_->PlaySpan(2.0, 1.0);
             }},
        };
        for (const Way& way : ways) {
            // Clears what the previous way left, so each begins with the whole film selected.
            session_->CancelSelection();
            QSignalSpy selection(session_.get(), &PlayerSession::SelectionChanged);
            way.select();
            QVERIFY2(session_->SelectionStart() == 1.0, way.name);
            QVERIFY2(session_->SelectionEnd() == 2.0, way.name);
            // Reports on the way count too: a listener must not be shown a start after its end,
            // even for a moment.
            for (const QList<QVariant>& shown : selection) {
                QVERIFY2(shown.at(0).toDouble() <= shown.at(1).toDouble(), way.name);
            }
            session_->Play();
            QTRY_COMPARE_WITH_TIMEOUT(session_->State(), int(TActiveMovie::Stopped), kWait);
            QVERIFY2(session_->Position() == 2.0, way.name);
            // Play again runs the selection once more from its start.
            session_->Play();
            // The state is still Stopped from the first run. Without waiting for Running, the next
            // check would pass before the film had moved.
            QTRY_COMPARE_WITH_TIMEOUT(session_->State(), int(TActiveMovie::Running), kWait);
            QTRY_COMPARE_WITH_TIMEOUT(session_->State(), int(TActiveMovie::Stopped), kWait);
            QVERIFY2(session_->Position() == 2.0, way.name);
        }
    }

    // Repeat and volume are set with no film open, so the session has to keep them and apply them
    // on opening. Changes made afterwards must reach the film at once.
    void repeatAndVolumeCarryOverToTheNextFilm() {
        session_->SetRepeat(true);
        session_->SetVolumeStep(3);
        OpenAndWait();
        QCOMPARE(Movie()->PlayCount(), 0);
        QCOMPARE(Movie()->Volume(), PlayerSession::VolumeTable[3]);
        session_->SetRepeat(false);
        QCOMPARE(Movie()->PlayCount(), 1);
        session_->SetVolumeStep(99); // beyond the bar: the loudest step
        // A step of 99 is held at the last one, whose volume is 0, the loudest value of the
        // control.
        QCOMPARE(Movie()->Volume(), 0);
    }

    void closeReleasesTheWindow() {
        OpenAndWait();
        QSignalSpy closing(session_.get(), &PlayerSession::FilmClosing);
        // Turns null when the window is destroyed. That may happen after Close() has returned, so
        // it is waited for below, while the report and the disabled controls are checked at once.
        const QPointer<SessionPlayWindow> window = session_->PlayWindow();
        session_->Close();
        QCOMPARE(closing.count(), 1);
        QVERIFY(!session_->MediaControlsEnabled());
        QVERIFY(!session_->PositionTimer()->isActive());
        QTRY_VERIFY(!window);
        QVERIFY(!session_->Movie());
        // A film opens again after a close.
        OpenAndWait();
    }
};

// Supplies a main() with a QApplication, which the play window and the timers need.
QTEST_MAIN(PlayerSessionTest)
#include "PlayerSessionTest.moc"
