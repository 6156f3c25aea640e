// Frame capture and the picture window on the real playback control (audio "null"), through a
// session with the smallest play window and no console.
#include "core/Capture.h"

#include "PictureWindow.h"
#include "TestSupport.h"
#include "WindowKeys.h"
#include "core/ShowPic.h"
#include "media/ActiveMovie.h"
#include "platform/MessagePump.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <functional>
#include <memory>

using namespace tavora;

namespace {

// Runs the capture code and the picture window against a live playback session and deals with the
// modal dialogs they raise. Such a call blocks in the dialog's own event loop, so a test queues
// its answers beforehand; the timer then fires inside that loop, notes the dialog and answers or
// rejects it. Session, picture window and capture are built anew for each test and torn down in
// reverse order. Afterwards a test looks at the list of dialogs seen, the picture held by the
// window and the files written to the shared temporary folder.
constexpr int kWait = 20000;
const QString Film = QStringLiteral(TAVORA_MEDIA_FIXTURES_DIR "/film.mpg");

// Width, height and bits per pixel of a bitmap file.
struct BmpInfo {
    int width = 0;
    int height = 0;
    int bits = 0;
};

// Reads the header by hand, so the result does not depend on Qt's own bitmap reader. The 54 bytes
// are the 14-byte file header plus the 40-byte info header, with width at offset 18, height at 22
// and depth at 28, little-endian. A file that cannot be opened, is shorter or does not start with
// BM gives zeros, which then fail the caller's comparison.
BmpInfo ReadBmpInfo(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 54 || !bytes.startsWith("BM"))
        return {};
    return {qFromLittleEndian<int32_t>(bytes.constData() + 18),
            qFromLittleEndian<int32_t>(bytes.constData() + 22),
            qFromLittleEndian<uint16_t>(bytes.constData() + 28)};
}

} // namespace

class CaptureTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PlayerSession> session_;
    std::unique_ptr<TfrmShowPicture> picture_;
    // Built from *session_ and *picture_, so it has to be destroyed before either of them.
    std::unique_ptr<FrameCapture> capture_;
    QTemporaryDir dir_;
    QTimer modalWatch_;
    // Used first in, first out, one answer for each dialog. With none left the dialog is rejected,
    // so an unexpected one cannot block the run.
    QList<std::function<void(QWidget*)>> answers_;
    // In order of appearance: message boxes as a prefix with their text, other dialogs by class
    // name.
    QStringList modalsSeen_;
    // The dialog last given an answer. It may stay open for some ticks until its queued close
    // runs, and must not use up a second answer meanwhile. As a QPointer it turns null when the
    // dialog is destroyed, so a later dialog at the same address still counts as new.
    QPointer<QWidget> answered_;

    TActiveMovie* Movie() const { return session_->Movie(); }

    // Called on each tick of modalWatch_. A modal widget that is not visible yet is left for a
    // later tick, so answers meet a dialog that is fully shown.
    void WatchModal() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == answered_)
            return;
        auto* box = qobject_cast<QMessageBox*>(modal);
        modalsSeen_ << (box ? "QMessageBox: " + box->text() : modal->metaObject()->className());
        if (!answers_.isEmpty()) {
            answered_ = modal;
            answers_.takeFirst()(modal);
        } else {
            qobject_cast<QDialog*>(modal)->reject();
        }
    }

    // Answers a file dialog with the name typed, after checking the name it proposed.
    static std::function<void(QWidget*)> FileAnswer(const QString& path,
                                                    const QString& proposed = {}) {
        // Path and name are captured by value, because the lambda runs later, from the timer.
        return [path, proposed](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            auto* fileName = dialog->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(fileName);
            if (!proposed.isEmpty())
                QCOMPARE(fileName->text(), proposed);
            fileName->setText(path);
            // QFileDialog::done() is protected, hence the cast; the call is virtual and still
            // reaches it. Going past accept() matters: accept() would treat an existing folder as
            // a place to enter, while here the typed text is taken as it stands. The call is
            // queued so that WatchModal() returns before the dialog closes.
            QMetaObject::invokeMethod(
                dialog, [dialog] { static_cast<QDialog*>(dialog)->done(QDialog::Accepted); },
                Qt::QueuedConnection);
        };
    }

    // Open() returns before the film is ready, so the wait has two stages: first the session
    // enables the controls, then the control reports that it runs.
    void OpenAndWait() {
        session_->Open(Film);
        QTRY_VERIFY_WITH_TIMEOUT(session_->MediaControlsEnabled(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), int(TActiveMovie::Running), kWait);
    }

    // Pauses before seeking, so that playback cannot carry the position out of the 0.05 s
    // tolerance while it is checked.
    void PauseAt(double seconds) {
        session_->Pause();
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), int(TActiveMovie::Paused), kWait);
        session_->Seek(seconds);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Movie()->CurrentPosition() - seconds) < 0.05, kWait);
    }

    QSize ClientSize() const { return picture_->centralWidget()->size(); }

private slots:
    // Runs once for the whole class. All tests share dir_, so each uses file names of its own.
    void initTestCase() {
        test::UseCLocale();
        QVERIFY(dir_.isValid());
        modalWatch_.setInterval(10);
        connect(&modalWatch_, &QTimer::timeout, this, &CaptureTest::WatchModal);
    }

    void init() {
        session_ = std::make_unique<PlayerSession>(
            [](PlayerSession& session) { return new test::PictureWindow(session); });
        picture_ = std::make_unique<TfrmShowPicture>();
        capture_ = std::make_unique<FrameCapture>(*session_, *picture_, nullptr);
        // A test that failed early may leave answers behind; they must not reach the dialogs of
        // the next one.
        answers_.clear();
        modalsSeen_.clear();
        modalWatch_.start();
    }

    void cleanup() {
        modalWatch_.stop();
        capture_.reset();
        picture_.reset();
        session_.reset();
        PumpMessages();
    }

    void escClosesThePictureWindow() { QVERIFY(test::ClosesOnKey(*picture_, Qt::Key_Escape)); }

    // The two captures differ without a film: the one from the file is silent, the one from the
    // screen raises exactly one box. No answer is queued, so WatchModal() rejects that box.
    void withoutAFilmFileCaptureDoesNothingAndScreenCaptureSays() {
        capture_->CaptureFromFile(true);
        QVERIFY(!picture_->isVisible());
        QVERIFY(modalsSeen_.isEmpty());
        capture_->CaptureFromScreen(true);
        QVERIFY(!picture_->isVisible());
        QCOMPARE(modalsSeen_.size(), 1);
        QVERIFY(modalsSeen_[0].startsWith("QMessageBox: "));
    }

    void fromFileHasTheDecodedSizeWhateverTheWindow() {
        OpenAndWait();
        // The control becomes 320 x 240 while the decoded frame is 160 x 120, so a grab of the
        // shown window would fail the size checks below.
        session_->SetWindowSize(1); // double size: the window is larger than the picture
        QCOMPARE(Movie()->size(), QSize(320, 240));
        capture_->CaptureFromFile(true);
        QTRY_VERIFY(picture_->isVisible());
        QCOMPARE(picture_->Picture().size(), QSize(160, 120));
        QCOMPARE(picture_->Image1->size(), QSize(160, 120));
        QCOMPARE(ClientSize(), QSize(160, 120));
        QCOMPARE(picture_->windowTitle(), QString("抓取的影像"));
        // The test picture is not black: the decoded frame was taken.
        QVERIFY(picture_->Picture().pixelColor(80, 30) != QColor(Qt::black));
        // Playing before, playing after.
        QTRY_COMPARE_WITH_TIMEOUT(Movie()->CurrentState(), int(TActiveMovie::Running), kWait);
    }

    void fromScreenHasTheControlsSizeAndLeavesAPausedFilmPaused() {
        OpenAndWait();
        PauseAt(1.0);
        // The screen shows the frame after the seek once it is decoded and drawn.
        QTRY_VERIFY_WITH_TIMEOUT(Movie()->CurrentFrame().pixelColor(80, 30) != QColor(Qt::black),
                                 kWait);
        capture_->CaptureFromScreen(true);
        QVERIFY(picture_->isVisible());
        QCOMPARE(picture_->Picture().size(), Movie()->size());
        QCOMPARE(ClientSize(), Movie()->size());
        QVERIFY(picture_->Picture().pixelColor(80, 30) != QColor(Qt::black));
        // Lets pending events run first, so that a film restarted by a late event would be
        // noticed.
        PumpMessages();
        QCOMPARE(Movie()->CurrentState(), int(TActiveMovie::Paused));
    }

    void savedCaptureIsATwentyFourBitBitmap() {
        OpenAndWait();
        PauseAt(1.9);
        const QString path = dir_.filePath("frame.bmp");
        answers_ << FileAnswer(path, "1.bmp");
        // With false the capture goes to a save dialog and the picture window stays hidden.
        capture_->CaptureFromFile(false);
        QCOMPARE(modalsSeen_, QStringList{"QFileDialog"});
        QVERIFY(!picture_->isVisible());
        const BmpInfo info = ReadBmpInfo(path);
        QCOMPARE(info.width, 160);
        QCOMPARE(info.height, 120);
        QCOMPARE(info.bits, 24);
        // A second opinion from ImageMagick's identify, which has to be installed and on the path.
        QProcess identify;
        identify.start("identify", {"-format", "%w %h %m", path});
        QVERIFY(identify.waitForFinished(kWait));
        QCOMPARE(identify.exitCode(), 0);
        QCOMPARE(identify.readAllStandardOutput(),
                 QByteArray("160 120 BMP3")); // a Windows 3 bitmap
    }

    void aFileThatCannotBeWrittenIsNamed() {
        OpenAndWait();
        // A folder stands where the file would go: nobody, root included, can write it.
        const QString path = dir_.filePath("taken.bmp");
        QVERIFY(QDir().mkpath(path));
        answers_ << FileAnswer(path);
        capture_->CaptureFromScreen(false);
        // The file dialog took the only answer; the message box that follows finds none and is
        // rejected.
        QCOMPARE(modalsSeen_.size(), 2);
        QVERIFY2(modalsSeen_[1].startsWith("QMessageBox: ") && modalsSeen_[1].contains(path),
                 qPrintable(modalsSeen_[1]));
    }

    void pictureWindowOpensIntoItsImageArea() {
        QCOMPARE(picture_->Image1->size(), QSize(105, 105));
        QImage big(300, 200, QImage::Format_RGB32);
        big.fill(Qt::red);
        const QString bmp = dir_.filePath("big.bmp");
        QVERIFY(big.save(bmp, "BMP"));
        answers_ << FileAnswer(bmp);
        picture_->mnuOpen->trigger();
        QCOMPARE(picture_->Picture().size(), QSize(300, 200));
        // The area keeps its size: the picture is cut at the right and bottom.
        QCOMPARE(picture_->Image1->size(), QSize(105, 105));
        QCOMPARE(ClientSize(), QSize(105, 105));

        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(Qt::blue);
        const QString ico = dir_.filePath("blue.ico");
        QVERIFY(icon.save(ico, "ICO"));
        QVERIFY(picture_->LoadPicture(ico));
        QCOMPARE(picture_->Picture().size(), QSize(32, 32));

        QFile emf(dir_.filePath("drawing.emf"));
        QVERIFY(emf.open(QIODevice::WriteOnly));
        emf.write(QByteArray(64, '\1'));
        emf.close();
        QVERIFY(!picture_->LoadPicture(emf.fileName()));
        // Counts from the start of the test: the open dialog was the first, the refusal of the
        // drawing is the second. The icon was loaded by path and raised none.
        QCOMPARE(modalsSeen_.size(), 2);
        QVERIFY2(modalsSeen_[1].contains(emf.fileName()), qPrintable(modalsSeen_[1]));
        QCOMPARE(picture_->Picture().size(), QSize(32, 32));

        // Saved again as a 24-bit bitmap, whatever it was read from.
        const QString saved = dir_.filePath("again.bmp");
        answers_ << FileAnswer(saved);
        picture_->mnuSave->trigger();
        QCOMPARE(ReadBmpInfo(saved).bits, 24);
        QCOMPARE(ReadBmpInfo(saved).width, 32);
    }

    // A bitmap cut short is refused with its name and the reason; the old picture stays.
    void damagedBitmapIsRefused() {
        QImage red(40, 30, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString good = dir_.filePath("red.bmp");
        QVERIFY(red.save(good, "BMP"));
        QVERIFY(picture_->LoadPicture(good));
        QFile file(good);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        // The cuts drop the last byte, then 120 bytes, which is one row of 40 pixels at 24 bits,
        // then all but the first 60 bytes, which leaves the 54-byte header and 6 bytes of pixels.
        for (const qsizetype cut : {qsizetype(1), qsizetype(120), whole.size() - 60}) {
            const QString damaged = dir_.filePath(QString("cut%1.bmp").arg(cut));
            QFile out(damaged);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(whole.left(whole.size() - cut));
            out.close();
            modalsSeen_.clear();
            QVERIFY(!picture_->LoadPicture(damaged));
            QCOMPARE(modalsSeen_.size(), 1);
            QVERIFY2(modalsSeen_[0].contains(damaged), qPrintable(modalsSeen_[0]));
            QVERIFY2(modalsSeen_[0].contains("檔案已損壞"), qPrintable(modalsSeen_[0]));
            // QImage equality takes the pixel format into account, so the expected picture is
            // converted to the format the window holds.
            QCOMPARE(picture_->Picture(), red.convertToFormat(picture_->Picture().format()));
        }
    }
};

QTEST_MAIN(CaptureTest)
#include "CaptureTest.moc"
