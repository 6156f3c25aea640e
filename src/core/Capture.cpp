/*
 * Takes a still of the film in one of two ways: from what is shown on the screen, or from the
 * film's current image as a packed DIB. Both pause a running film, get the picture, pass it to
 * Deliver to be shown or saved, and end in Resume, so a film that was already paused stays paused.
 */
#include "core/Capture.h"

#include "core/BitmapFile.h"
#include "core/PlayerSession.h"
#include "core/ShowPic.h"
#include "core/Startup.h"
#include "core/TimeFormat.h"
#include "media/ActiveMovie.h"
#include "platform/MessagePump.h"

#include <QMessageBox>

namespace tavora {

FrameCapture::FrameCapture(PlayerSession& session, TfrmShowPicture& picture, QWidget* parent)
    : session_(session), picture_(picture), parent_(parent) {}

void FrameCapture::CaptureFromScreen(bool showPicture) {
    if (!session_.HasFilm()) {
        QMessageBox::information(parent_, ApplicationTitle, "沒有正在播放的影片, 無法抓取畫面.");
        return;
    }
    const bool wasRunning = session_.State() == TActiveMovie::Running;
    if (wasRunning)
        session_.Pause();
    Deliver(session_.GrabShownPicture(ScreenOffset), showPicture);
    Resume(wasRunning);
}

void FrameCapture::CaptureFromFile(bool showPicture) {
    if (!session_.HasFilm())
        return;
    const bool wasRunning = session_.State() == TActiveMovie::Running;
    if (wasRunning)
        session_.Pause();
    PumpMessages();
    if (!session_.HasPicture()) { // a film with sound only has no picture
        // Each way out after the pause has to call Resume, or the film would stay paused.
        Resume(wasRunning);
        return;
    }
    std::optional<QByteArray> dib;
    // Stops at the first image it gets. Messages are pumped between attempts, so waiting work can
    // finish before the next one.
    for (int attempt = 0; attempt < Attempts && !dib; ++attempt) {
        if (attempt > 0)
            PumpMessages();
        dib = session_.CurrentImage();
    }
    if (!dib) {
        QMessageBox::information(parent_, ApplicationTitle,
                                 QString("抓取圖片時錯誤,請將播放視窗調小") + "\n" +
                                     "或選取從螢幕上抓取圖形後再試一次.");
        Resume(wasRunning);
        return;
    }
    const QImage image = BitmapFile::FromPackedDib(*dib);
    if (!image.isNull())
        Deliver(image, showPicture);
    Resume(wasRunning);
}

void FrameCapture::Deliver(const QImage& image, bool showPicture) {
    if (showPicture) {
        picture_.ShowCapture(image);
        return;
    }
    // The suggested name is the position in whole seconds: 75.9 gives 75.bmp.
    const int seconds = TruncateSeconds(session_.Position());
    SavePictureDialog(parent_, image, QString::number(seconds) + ".bmp");
}

void FrameCapture::Resume(bool wasRunning) {
    // The film may have closed while a dialog was open.
    if (wasRunning)
        session_.Play();
}

} // namespace tavora
