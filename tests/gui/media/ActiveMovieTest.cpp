// The playback control with the real engine (audio output "null"), playing tiny films made by
// the build.
#include "media/ActiveMovie.h"

#include "TestSupport.h"
#include "media/PackedDib.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <memory>
#include <vector>

using tavora::TActiveMovie;

namespace {

// In milliseconds, and only an upper limit: the QTRY macros go on as soon as their condition
// holds, so a long limit costs time only when a test fails.
constexpr int kWait = 20000; // generous: the machine is shared

// The name may lead on into an image, as in "vcd.cue/MPEGAV/AVSEQ02.DAT", so the result is not
// always a path that exists on disk.
QString Fixture(const char* name) {
    return QStringLiteral(TAVORA_MEDIA_FIXTURES_DIR "/") + name;
}

// Mean absolute difference of two pictures of the same size, per colour channel.
double MeanDifference(const QImage& a, const QImage& b) {
    // Loops over the size of `a` and reads `b` at the same places, so `b` must not be smaller.
    // Null pictures give 0/0, which is NaN and fails each "less than" check made on the result.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    // Dividing by the three channels too keeps the result on the 0 to 255 scale: pictures that
    // differ by 6 in red alone give 6 / 3 = 2.
    return sum / (3.0 * a.width() * a.height());
}

// A null picture counts as black, because the loops never run. Waiting for !AllBlack therefore
// also waits for a picture to exist.
bool AllBlack(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0)
                return false;
    // The mask above drops the alpha byte, so opaque and transparent black are equal here.
    return true;
}

} // namespace

// Qt Test runs each private slot as a test, once for each row of its "_data" slot, with init()
// before and cleanup() after every run. No film, selection or rate is carried from one row to the
// next.
class ActiveMovieTest : public QObject {
    Q_OBJECT

private:
    // Handlers are connected to this control's signals, so they go away with it in cleanup(); a
    // lambda that refers to a test's local variables is not called after that control is gone.
    std::unique_ptr<TActiveMovie> movie_;

    // Opens a film and waits until it has opened and started by itself.
    void Open(const char* name) { OpenPath(Fixture(name)); }
    void OpenPath(const QString& path) {
        // The spy has to exist before the file is given, or an early report could be missed.
        QSignalSpy opened(movie_.get(), &TActiveMovie::OnOpenComplete);
        movie_->SetFileName(path);
        // On failure the QTRY macros return from this helper only: the calling test is marked as
        // failed but still runs its next lines.
        QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(movie_->CurrentState(), int(TActiveMovie::Running), kWait);
    }

    // Paused at `seconds` with the picture of that moment drawn.
    void PauseAt(double seconds) {
        movie_->Pause();
        // Taken after Pause, as the picture that the seek has to replace. The target must
        // therefore show something else than the current picture, or the wait below runs into its
        // limit.
        const QImage before = movie_->CurrentFrame();
        movie_->SetCurrentPosition(seconds);
        // Any change ends the wait, so this may be a frame on the way to the target. Tests that
        // compare picture contents wait further, with SettledFrame() or a QTRY check.
        QTRY_VERIFY_WITH_TIMEOUT(movie_->CurrentFrame() != before, kWait);
    }

    // The picture once it has stopped changing: a seek may show a frame on its way.
    QImage SettledFrame() {
        QImage last = movie_->CurrentFrame();
        // Two equal pictures 100 ms apart count as settled. After 50 rounds, about 5 seconds, the
        // last picture is returned anyway, so the caller's comparison decides. Only useful while
        // paused, as a running film keeps changing.
        for (int i = 0; i < 50; ++i) {
            QTest::qWait(100);
            const QImage now = movie_->CurrentFrame();
            if (now == last)
                break;
            last = now;
        }
        return last;
    }

private slots:
    void init() {
        movie_ = std::make_unique<TActiveMovie>();
        movie_->show();
    }
    void cleanup() { movie_.reset(); }

    void isAvailable() { QVERIFY(TActiveMovie::IsAvailable()); }

    // A file loaded ahead of its control goes to the next control made: nothing of it shows or is
    // reported before that control is given a file, and then the control opens what it is given.
    void preloadGoesToTheNextControl_data() {
        QTest::addColumn<bool>("preload");
        QTest::addColumn<QString>("given");
        QTest::addColumn<double>("duration");
        // The preloaded file is film.mpg wherever `preload` is true; `given` is what the control
        // is asked to open afterwards.
        QTest::newRow("the preloaded file") << true << "film.mpg" << 3.0;
        QTest::newRow("another file") << true << "vcd.dat" << 2.0;
        // The engine of the start-up check, with what it reported before any control was there.
        QTest::newRow("nothing preloaded") << false << "film.mpg" << 3.0;
    }
    void preloadGoesToTheNextControl() {
        QFETCH(bool, preload);
        QFETCH(QString, given);
        QFETCH(double, duration);
        // init() has already made a control. It must go first, so that the preload happens while
        // there is none and the control made below is the next one.
        movie_.reset();
        if (preload)
            TActiveMovie::Preload(Fixture("film.mpg"));
        QVERIFY(TActiveMovie::IsAvailable());
        QTest::qWait(300); // the engine reads the file meanwhile

        movie_ = std::make_unique<TActiveMovie>();
        movie_->show();
        QSignalSpy opened(movie_.get(), &TActiveMovie::OnOpenComplete);
        QSignalSpy states(movie_.get(), &TActiveMovie::OnStateChange);
        // Runs the event loop, so that a report wrongly passed on from the preloaded file would
        // have arrived before the counts are checked.
        QTest::qWait(300);
        QCOMPARE(opened.count(), 0);
        QCOMPARE(states.count(), 0);
        QCOMPARE(movie_->FileName(), QString());
        QVERIFY(AllBlack(movie_->CurrentFrame()));

        movie_->SetFileName(Fixture(given.toUtf8().constData()));
        QCOMPARE(opened.count(), 0); // reported from the event loop, as for any file
        QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kWait);
        QCOMPARE(movie_->FileName(), Fixture(given.toUtf8().constData()));
        // The lengths tell the files apart: if the preloaded 3-second film were kept in the row
        // that asks for vcd.dat, this would read about 3.0 instead of 2.0, far beyond the 0.3
        // allowed.
        QVERIFY2(std::abs(movie_->Duration() - duration) < 0.3,
                 qPrintable(QString::number(movie_->Duration())));
        QTRY_COMPARE_WITH_TIMEOUT(movie_->CurrentState(), int(TActiveMovie::Running), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!AllBlack(movie_->CurrentFrame()), kWait);
        // Counted again once the film plays: a late second report, for instance for the preloaded
        // file, would make it 2.
        QCOMPARE(opened.count(), 1);
    }

    void opensAndStartsByItself_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("duration");
        QTest::addColumn<bool>("hasPicture");
        QTest::newRow("MPEG-1") << "film.mpg" << 3.0 << true;
        QTest::newRow("Video CD RIFF CDXA") << "vcd.dat" << 2.0 << true;
        // The path goes on inside the image: the part after vcd.cue names a track in it.
        QTest::newRow("track of a Video CD image") << "vcd.cue/MPEGAV/AVSEQ02.DAT" << 2.0 << true;
        QTest::newRow("whole Video CD image") << "vcd.bin" << 2.0 << true;
        QTest::newRow("AVI") << "film.avi" << 3.0 << true;
        QTest::newRow("QuickTime") << "film.mov" << 3.0 << true;
        QTest::newRow("Wave") << "tone.wav" << 2.0 << false;
        QTest::newRow("AU") << "tone.au" << 2.0 << false;
        QTest::newRow("AIFF") << "tone.aiff" << 2.0 << false;
    }
    void opensAndStartsByItself() {
        QFETCH(QString, file);
        QFETCH(double, duration);
        QFETCH(bool, hasPicture);
        QSignalSpy states(movie_.get(), &TActiveMovie::OnStateChange);
        // Stopped is 0, so a start value of 0 would let the check below pass even if the handler
        // never ran; -1 is no state.
        int stateAtOpen = -1;
        double durationAtOpen = -1;
        // State and length are read inside the handler, because Open() returns only when the film
        // is running and the stopped moment has passed.
        connect(movie_.get(), &TActiveMovie::OnOpenComplete, this, [&] {
            stateAtOpen = movie_->CurrentState();
            durationAtOpen = movie_->Duration();
        });
        Open(file.toUtf8().constData());

        QCOMPARE(stateAtOpen, int(TActiveMovie::Stopped));
        QVERIFY2(std::abs(durationAtOpen - duration) < 0.3,
                 qPrintable(QString::number(durationAtOpen)));
        QCOMPARE(movie_->SelectionStart(), 0.0);
        QCOMPARE(movie_->SelectionEnd(), movie_->Duration());
        // The single change is the automatic start, Stopped to Running; opening by itself reports
        // no change of state.
        QCOMPARE(states.count(), 1);
        QCOMPARE(states.at(0).at(0).toInt(), int(TActiveMovie::Stopped));
        QCOMPARE(states.at(0).at(1).toInt(), int(TActiveMovie::Running));
        QVERIFY(movie_->FilterGraph());
        // A sound has a filter graph but neither video interface, so callers have to check both
        // pointers before use.
        QCOMPARE(movie_->FilterGraph()->QueryVideoWindow() != nullptr, hasPicture);
        QCOMPARE(movie_->FilterGraph()->QueryBasicVideo() != nullptr, hasPicture);
        if (hasPicture)
            QTRY_VERIFY_WITH_TIMEOUT(!AllBlack(movie_->CurrentFrame()), kWait);
    }

    void noAutoStartWhenOpenHandlerPauses() {
        // A Pause made inside the open handler has to win over the automatic start that otherwise
        // follows the report.
        connect(movie_.get(), &TActiveMovie::OnOpenComplete, this, [&] { movie_->Pause(); });
        QSignalSpy opened(movie_.get(), &TActiveMovie::OnOpenComplete);
        movie_->SetFileName(Fixture("film.mpg"));
        QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kWait);
        QCOMPARE(movie_->CurrentState(), int(TActiveMovie::Paused));
    }

    void stateChanges() {
        Open("film.mpg");
        // Made after Open(), so that the change of the automatic start is not among those counted.
        QSignalSpy states(movie_.get(), &TActiveMovie::OnStateChange);
        movie_->Pause();
        movie_->Stop();
        movie_->Run();
        movie_->Run(); // already running: no change
        // Pairs of old and new state, with 0 stopped, 1 paused and 2 running. They are compared
        // without waiting, so each call must report its change before it returns.
        const std::vector<std::pair<int, int>> expected = {{2, 1}, {1, 0}, {0, 2}};
        QCOMPARE(states.count(), int(expected.size()));
        for (int i = 0; i < states.count(); ++i) {
            QCOMPARE(states.at(i).at(0).toInt(), expected[size_t(i)].first);
            QCOMPARE(states.at(i).at(1).toInt(), expected[size_t(i)].second);
            QCOMPARE(states.at(i).at(1).toInt() == 2, i == 2);
        }
    }

    void seekReadsBackAndPictureFollows_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("target");
        // At 25 frames a second 2.34 s is 58.5 frames, between the frames at 2.32 and 2.36.
        // Reading back 2.34 shows that the position is the one asked for and not rounded to a
        // frame.
        QTest::newRow("paused") << int(TActiveMovie::Paused) << "film.mpg" << 2.34;
        QTest::newRow("stopped") << int(TActiveMovie::Stopped) << "film.mpg" << 2.34;
        QTest::newRow("running") << int(TActiveMovie::Running) << "film.mpg" << 2.34;
        // Seeking inside an image reads the sectors at the new place.
        QTest::newRow("paused in an image")
            << int(TActiveMovie::Paused) << "vcd.cue/MPEGAV/AVSEQ01.DAT" << 1.5;
    }
    void seekReadsBackAndPictureFollows() {
        QFETCH(int, state);
        QFETCH(QString, file);
        QFETCH(double, target);
        Open(file.toUtf8().constData());
        // Gives each row a known picture to start from, well away from the target.
        PauseAt(0.2);
        if (state == TActiveMovie::Stopped)
            movie_->Stop();
        if (state == TActiveMovie::Running)
            movie_->Run();
        QSignalSpy moves(movie_.get(), &TActiveMovie::OnPositionChange);
        const QImage before = movie_->CurrentFrame();

        movie_->SetCurrentPosition(target);
        // Checked before the event loop runs again, so even a running film must still read the
        // exact target. The second argument of the signal is the new position.
        QCOMPARE(movie_->CurrentPosition(), target);
        QCOMPARE(moves.count(), 1);
        QCOMPARE(moves.at(0).at(1).toDouble(), target);
        QTRY_VERIFY_WITH_TIMEOUT(movie_->CurrentFrame() != before, kWait);
        QCOMPARE(movie_->CurrentState(), state);
        // A running film has moved on during the wait for the picture, so only a film that stands
        // still can be compared again.
        if (state != TActiveMovie::Running)
            QCOMPARE(movie_->CurrentPosition(), target);
    }

    // The fixture film has 25 frames a second; a sound has no frames.
    void frameDurationComesFromTheFrameRate() {
        QCOMPARE(movie_->FrameDuration(), 0.0);
        Open("film.mpg");
        QCOMPARE(movie_->FrameDuration(), 1 / 25.0);
        Open("tone.wav");
        // The second film replaces the first in the same control, so this also shows that the 0.04
        // s of the film before is not kept.
        QCOMPARE(movie_->FrameDuration(), 0.0);
    }

    void seekIsClampedToTheFilm() {
        Open("film.mpg");
        // Paused, so that play does not move the position between the seek and the reading.
        movie_->Pause();
        movie_->SetCurrentPosition(100);
        QCOMPARE(movie_->CurrentPosition(), movie_->Duration());
        movie_->SetCurrentPosition(-5);
        QCOMPARE(movie_->CurrentPosition(), 0.0);
    }

    void seekWithoutFilmIsRefused() {
        QVERIFY_THROWS_EXCEPTION(std::logic_error, movie_->SetCurrentPosition(1));
    }

    void selectionEndStopsThere() {
        Open("film.mpg");
        movie_->Pause();
        movie_->SetSelectionStart(0.5);
        movie_->SetSelectionEnd(1.3);
        movie_->SetCurrentPosition(0.5);
        movie_->Run();
        QTRY_COMPARE_WITH_TIMEOUT(movie_->CurrentState(), int(TActiveMovie::Stopped), kWait);
        // The exact end of the selection, although 1.3 s lies between the frames at 1.28 and 1.32.
        QCOMPARE(movie_->CurrentPosition(), 1.3);
        // Running again from the end starts the selection over.
        QSignalSpy moves(movie_.get(), &TActiveMovie::OnPositionChange);
        movie_->Run();
        // No wait: the jump back to 0.5 is reported within Run() itself.
        QCOMPARE(moves.count(), 1);
        QCOMPARE(moves.at(0).at(1).toDouble(), 0.5);
    }

    // Stop rewinds to the selection's start wherever the film stood, so that the next Run plays
    // the selection from its start.
    void stopRewindsToTheSelectionStart_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<bool>("running");
        // Only the first element names std::pair; the list takes its type from it and the bare
        // braces are converted to that type. Each of the four places gives two rows, eight in all.
        for (const auto& [name, from] :
             {std::pair{"before", 0.2}, {"inside", 1.1}, {"at the end", 1.4}, {"after", 2.0}}) {
            QTest::addRow("%s, paused", name) << from << false;
            QTest::addRow("%s, running", name) << from << true;
        }
    }
    void stopRewindsToTheSelectionStart() {
        QFETCH(double, from);
        QFETCH(bool, running);
        Open("film.mpg");
        // Comes before the selection is set, so that 0.2 and 2.0 are reached freely and then lie
        // outside 0.8 to 1.4.
        PauseAt(from);
        movie_->SetSelectionStart(0.8);
        movie_->SetSelectionEnd(1.4);
        if (running)
            movie_->Run();
        movie_->Stop();
        QCOMPARE(movie_->CurrentState(), int(TActiveMovie::Stopped));
        // Read without a wait: the rewind is part of Stop(). A film that reaches its end by itself
        // stays there instead, as the last check of the position shows.
        QCOMPARE(movie_->CurrentPosition(), 0.8);
        QSignalSpy moves(movie_.get(), &TActiveMovie::OnPositionChange);
        movie_->Run();
        QCOMPARE(movie_->CurrentPosition(), 0.8);
        QTRY_COMPARE_WITH_TIMEOUT(movie_->CurrentState(), int(TActiveMovie::Stopped), kWait);
        QCOMPARE(movie_->CurrentPosition(), 1.4);
        for (const auto& move : moves)
            QVERIFY(move.at(1).toDouble() >= 0.8);
    }

    void playCountRepeatsTheSelection_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("once") << 1;
        QTest::newRow("twice") << 2;
        QTest::newRow("three times") << 3;
    }
    void playCountRepeatsTheSelection() {
        QFETCH(int, count);
        Open("film.mpg");
        movie_->Stop();
        movie_->SetSelectionStart(1.0);
        movie_->SetSelectionEnd(1.4);
        movie_->SetPlayCount(count);
        // The seek to the start is made before the spy exists; otherwise it would be counted as a
        // restart.
        movie_->SetCurrentPosition(1.0);
        QSignalSpy moves(movie_.get(), &TActiveMovie::OnPositionChange);
        movie_->Run();
        QTRY_COMPARE_WITH_TIMEOUT(movie_->CurrentState(), int(TActiveMovie::Stopped), kWait);
        int restarts = 0;
        for (const auto& move : moves)
            restarts += move.at(1).toDouble() == 1.0 ? 1 : 0;
        // The first pass begins where the film already stands and makes no move to 1.0, so three
        // plays give two restarts and one play gives none.
        QCOMPARE(restarts, count - 1);
        QCOMPARE(movie_->CurrentPosition(), 1.4);
    }

    void playCountZeroRepeatsWithoutEnd() {
        Open("film.mpg");
        movie_->Stop();
        movie_->SetSelectionStart(1.0);
        movie_->SetSelectionEnd(1.3);
        movie_->SetPlayCount(0);
        movie_->SetCurrentPosition(1.0);
        QSignalSpy moves(movie_.get(), &TActiveMovie::OnPositionChange);
        movie_->Run();
        // Zero means repeat for ever, not play nothing: after at least four reported moves the
        // film must still be running.
        QTRY_VERIFY_WITH_TIMEOUT(moves.count() >= 4, kWait);
        QCOMPARE(movie_->CurrentState(), int(TActiveMovie::Running));
    }

    void filmEndReadsDuration_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("film") << "film.mpg";
        QTest::newRow("sound only") << "tone.wav";
    }
    void filmEndReadsDuration() {
        QFETCH(QString, file);
        Open(file.toUtf8().constData());
        QSignalSpy states(movie_.get(), &TActiveMovie::OnStateChange);
        // Half a second before the end keeps the test short while the end is still reached by
        // playing.
        movie_->SetCurrentPosition(movie_->Duration() - 0.5);
        QTRY_COMPARE_WITH_TIMEOUT(movie_->CurrentState(), int(TActiveMovie::Stopped), kWait);
        QCOMPARE(movie_->CurrentPosition(), movie_->Duration());
        QCOMPARE(states.count(), 1);
        QVERIFY(movie_->FilterGraph()); // the file stays open at its end
    }

    void seekToTheEndWhileRunningStops() {
        Open("film.mpg");
        // Nothing is left to play from here, so the control has to reach Stopped by itself. That
        // may take a turn of the event loop, hence the wait.
        movie_->SetCurrentPosition(movie_->Duration());
        QTRY_COMPARE_WITH_TIMEOUT(movie_->CurrentState(), int(TActiveMovie::Stopped), kWait);
        QCOMPARE(movie_->CurrentPosition(), movie_->Duration());
    }

    void rateAndVolumeWrites() {
        Open("tone.wav");
        movie_->SetRate(2.5);
        QCOMPARE(movie_->Rate(), 2.5);
        // A refused value throws and leaves the old one in force, which the next check reads back.
        // The same holds for the two volumes below, each one step outside -10000 to 0.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, movie_->SetRate(0));
        QCOMPARE(movie_->Rate(), 2.5);
        movie_->SetVolume(-1800);
        QCOMPARE(movie_->Volume(), -1800);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, movie_->SetVolume(1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, movie_->SetVolume(-10001));
        QCOMPARE(movie_->Volume(), -1800);
        // A quick rate still stops at the end.
        movie_->SetRate(10);
        QTRY_COMPARE_WITH_TIMEOUT(movie_->CurrentState(), int(TActiveMovie::Stopped), kWait);
        QCOMPARE(movie_->CurrentPosition(), movie_->Duration());
    }

    void movieWindowSizes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("screenShare"); // 0: a multiple of the film's size instead
        QTest::addColumn<int>("factor");
        QTest::newRow("film size") << 0 << 0.0 << 1;
        QTest::newRow("double") << 1 << 0.0 << 2;
        // Shares are of the screen's area, not of its width: a sixteenth of the area is about a
        // quarter of the screen along each side.
        QTest::newRow("sixteenth of the screen") << 2 << 1.0 / 16 << 0;
        QTest::newRow("quarter of the screen") << 3 << 1.0 / 4 << 0;
        QTest::newRow("half of the screen") << 4 << 1.0 / 2 << 0;
    }
    void movieWindowSizes() {
        QFETCH(int, mode);
        QFETCH(double, screenShare);
        QFETCH(int, factor);
        Open("film.mpg");
        movie_->SetMovieWindowSize(mode);
        QCOMPARE(movie_->MovieWindowSize(), mode);
        const QSize size = movie_->size();
        if (factor) {
            // The fixture film is 160x120, so mode 1 must give exactly 320x240.
            QCOMPARE(size, QSize(160, 120) * factor);
            return;
        }
        const QSize screen = movie_->screen()->geometry().size();
        // For half of a 1920x1080 screen this is 1036800 pixels; at the film's 4:3 that is
        // 1176x882, or 1037232 pixels, off by 0.04 percent. The 2 percent allowed leaves room for
        // rounding to whole pixels.
        const double wantedArea = double(screen.width()) * screen.height() * screenShare;
        QVERIFY2(std::abs(size.width() * size.height() / wantedArea - 1) < 0.02,
                 qPrintable(QString::number(size.width())));
        // The shape comes from the film and not from the screen, which is often wider.
        QVERIFY(std::abs(double(size.width()) / size.height() - 4.0 / 3) < 0.02);
    }

    void movieWindowSizeRefusesUnknownModes() {
        // One past the last mode, 4. The refusal leaves the default mode 0 in place.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, movie_->SetMovieWindowSize(5));
        QCOMPARE(movie_->MovieWindowSize(), 0);
    }

    void soundOnlyKeepsTheControlSize() {
        // A sound has no picture size to double, so mode 1 must leave this size as it is.
        movie_->resize(200, 50);
        Open("tone.wav");
        movie_->SetMovieWindowSize(1);
        QCOMPARE(movie_->size(), QSize(200, 50));
        QVERIFY(AllBlack(movie_->CurrentFrame()));
    }

    void unplayableFileRaisesError613_data() {
        QTest::addColumn<QString>("file");
        // These rows hold whole paths, because the test hands them to SetFileName() directly:
        // Open() would wait for an OnOpenComplete that must not come.
        QTest::newRow("not a film") << Fixture("not-a-film.dat");
        QTest::newRow("missing") << Fixture("no-such-film.mpg");
        QTest::newRow("missing in an image") << Fixture("vcd.cue/MPEGAV/AVSEQ09.DAT");
        QTest::newRow("file of a data CD image") << Fixture("data.iso/README.TXT");
        QTest::newRow("data CD image without a film") << Fixture("data.iso");
    }
    void unplayableFileRaisesError613() {
        QFETCH(QString, file);
        QSignalSpy opened(movie_.get(), &TActiveMovie::OnOpenComplete);
        int code = 0;
        QString description;
        connect(movie_.get(), &TActiveMovie::OnError, this,
                [&](int16_t scode, const QString& text, const QString&, bool&) {
                    code = scode;
                    description = text;
                });
        movie_->SetFileName(file);
        QTRY_COMPARE_WITH_TIMEOUT(code, 613, kWait);
        QVERIFY(!description.isEmpty());
        QCOMPARE(opened.count(), 0);
        QVERIFY(!movie_->FilterGraph());
        QCOMPARE(movie_->CurrentState(), int(TActiveMovie::Stopped));
        movie_->Run(); // nothing to run
        QCOMPARE(movie_->CurrentState(), int(TActiveMovie::Stopped));
    }

    void currentImageIsTheShownFrame() {
        Open("film.mpg");
        PauseAt(1.5);
        tavora::IBasicVideo* video = movie_->FilterGraph()->QueryBasicVideo();
        QVERIFY(video);
        int32_t size = 0;
        // Without a buffer the call only fills in the size needed: the header and 160 * 120 pixels
        // of 4 bytes, 76800 bytes.
        QVERIFY(video->GetCurrentImage(&size, nullptr));
        QCOMPARE(size, tavora::PackedDib::HeaderSize + 160 * 120 * 4);

        std::vector<char> buffer(static_cast<size_t>(size));
        // One byte short has to make the call fail instead of giving a cut-off picture.
        int32_t tooSmall = size - 1;
        QVERIFY(!video->GetCurrentImage(&tooSmall, buffer.data()));
        // The size goes in and comes out through the same variable, so it is set afresh for each
        // call. QByteArray copies the bytes, so a later call that refills the buffer does not
        // change an earlier result.
        const auto currentImage = [&] {
            int32_t bytes = int32_t(buffer.size());
            return video->GetCurrentImage(&bytes, buffer.data()) ? QByteArray(buffer.data(), bytes)
                                                                 : QByteArray();
        };
        const QByteArray dib = currentImage();
        QCOMPARE(qFromLittleEndian<qint32>(dib.constData()), 40);      // BITMAPINFOHEADER
        QCOMPARE(qFromLittleEndian<qint32>(dib.constData() + 4), 160); // width
        QCOMPARE(qFromLittleEndian<qint32>(dib.constData() + 8), 120); // height, rows bottom-up
        QCOMPARE(tavora::PackedDib::ToImage(dib).size(), QSize(160, 120));

        // Once the seek has settled, the control shows the same frame at the film's size;
        // the two scalers differ slightly.
        QCOMPARE(movie_->size(), QSize(160, 120));
        // The whole expression is evaluated again on each try, so both pictures are fetched anew
        // until they agree.
        QTRY_VERIFY_WITH_TIMEOUT(
            MeanDifference(tavora::PackedDib::ToImage(currentImage()), movie_->CurrentFrame()) < 8,
            kWait);
        const QImage image = tavora::PackedDib::ToImage(currentImage());
        const QImage shown = movie_->CurrentFrame();
        // mirrored() turns the picture upside down. A small difference alone could come from a
        // picture that looks alike both ways; if the true one differs by 3, the flipped one must
        // differ by more than 12, which proves the row order.
        QVERIFY(MeanDifference(image, shown.mirrored()) > 4 * MeanDifference(image, shown));
    }

    // The control draws pictures only; the classroom shows subtitles itself, and SRT files that
    // stand beside a learner's film must not appear over the picture a second time.
    void subtitleFilesBesideTheFilmAreNotDrawn() {
        Open("film.mpg");
        PauseAt(1.5);
        // Later compared with another opening of the same film, so it must be the final frame of
        // the seek and not one on its way.
        const QImage plain = SettledFrame();

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QFile::copy(Fixture("film.mpg"), dir.filePath("film.mpg")));
        QFile srt(dir.filePath("film.srt"));
        QVERIFY(srt.open(QIODevice::WriteOnly));
        // The subtitle lasts from 0 to 3 s, so it covers the paused moment at 1.5 s. Two lines of
        // wide letters change enough pixels to show in an average over the whole picture.
        srt.write("1\n00:00:00,000 --> 00:00:03,000\nWWWWWWWW WWWWWWWW\nWWWWWWWW WWWWWWWW\n");
        // Closing writes out the buffered text; the copy made next could otherwise be empty.
        srt.close();
        // A second file with a language tag in its name, as players commonly look for both forms
        // beside a film.
        QVERIFY(QFile::copy(dir.filePath("film.srt"), dir.filePath("film.en.srt")));
        OpenPath(dir.filePath("film.mpg"));
        PauseAt(1.5);
        // Once the seek has settled, the same picture; a subtitle would stay drawn over it.
        QTRY_VERIFY_WITH_TIMEOUT(MeanDifference(plain, movie_->CurrentFrame()) < 2, kWait);
    }

    void emptyFileNameCloses() {
        Open("film.mpg");
        // Waits for a real picture first, so that the black one after closing proves that it was
        // cleared.
        QTRY_VERIFY_WITH_TIMEOUT(!AllBlack(movie_->CurrentFrame()), kWait);
        QSignalSpy states(movie_.get(), &TActiveMovie::OnStateChange);
        movie_->SetFileName(QString());
        // Closing takes effect within the call, so none of these checks waits.
        QCOMPARE(movie_->FileName(), QString());
        QVERIFY(!movie_->FilterGraph());
        QCOMPARE(movie_->Duration(), 0.0);
        QCOMPARE(movie_->CurrentState(), int(TActiveMovie::Stopped));
        QCOMPARE(states.count(), 1);
        QVERIFY(AllBlack(movie_->CurrentFrame()));
        // Another film opens afterwards.
        Open("tone.wav");
    }

    void fullScreenUntilLeft_data() {
        QTest::addColumn<bool>("byDoubleClick");
        QTest::newRow("Esc") << false;
        QTest::newRow("double click") << true;
    }
    void fullScreenUntilLeft() {
        QFETCH(bool, byDoubleClick);
        Open("film.mpg");
        movie_->Pause();
        // The mode is taken up by the next Run(), which opens the window. Switching it off
        // straight afterwards must not close that window; it only keeps later runs from opening
        // one.
        movie_->SetFullScreenMode(true);
        movie_->Run();
        movie_->SetFullScreenMode(false);
        QWidget* full = movie_->FullScreenWindow();
        QVERIFY(full);
        QVERIFY(full->isVisible());
        QCOMPARE(full->geometry(), movie_->screen()->geometry());
        QCOMPARE(movie_->CurrentState(), int(TActiveMovie::Running));
        if (byDoubleClick)
            QTest::mouseDClick(full, Qt::LeftButton);
        else
            QTest::keyClick(full, Qt::Key_Escape);
        // The window may go away in a later turn of the event loop, so the control is asked again
        // and `full` is not used any more.
        QTRY_VERIFY_WITH_TIMEOUT(!movie_->FullScreenWindow(), kWait);
        QCOMPARE(movie_->CurrentState(), int(TActiveMovie::Running));
        movie_->Pause();
        // This Run() would open the window again if leaving it, or the switch above, had left the
        // mode on.
        movie_->Run(); // full-screen mode is off again
        QVERIFY(!movie_->FullScreenWindow());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Has to follow the QApplication: on Unix its constructor takes over the user's locale and
    // would undo a choice made earlier. This order is why main() is written out instead of using
    // QTEST_MAIN.
    tavora::test::UseCLocale();
    ActiveMovieTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ActiveMovieTest.moc"
