#include "core/Capture.h"

#include "core/BitmapFile.h"
#include "core/PlayerSession.h"
#include "core/ShowPic.h"
#include "core/Startup.h"
#include "core/TimeFormat.h"
#include "media/ActiveMovie.h"
#include "platform/MessagePump.h"

#include <QMessageBox>
#include <QPainter>

namespace tavora {

FrameCapture::FrameCapture(PlayerSession& session, TfrmShowPicture& picture, QWidget* parent)
    : session_(session), picture_(picture), parent_(parent) {}

QImage FrameCapture::GrabScreen(SessionPlayWindow& window, TActiveMovie& movie) {
    const QRect area(movie.mapTo(&window, QPoint(ScreenOffset, ScreenOffset)), movie.size());
    // What lies beyond the window's edge stays black, as an uncovered screen would give nothing.
    QImage image(movie.size(), QImage::Format_RGB888);
    image.fill(Qt::black);
    QPainter painter(&image);
    QPixmap shown = window.grab(area & window.rect());
    shown.setDevicePixelRatio(1);
    painter.drawPixmap(0, 0, shown);
    return image;
}

void FrameCapture::CaptureFromScreen(bool showPicture) {
    SessionPlayWindow* window = session_.PlayWindow();
    TActiveMovie* movie = session_.Movie();
    if (!window || !movie) {
        QMessageBox::information(parent_, ApplicationTitle, "沒有正在播放的影片, 無法抓取畫面.");
        return;
    }
    const bool wasRunning = movie->CurrentState() == TActiveMovie::Running;
    if (wasRunning)
        movie->Pause();
    // The grab paints the window itself, so what it copies is the picture now shown.
    window->raise();
    window->repaint();
    Deliver(GrabScreen(*window, *movie), showPicture);
    Resume(wasRunning);
}

void FrameCapture::CaptureFromFile(bool showPicture) {
    TActiveMovie* movie = session_.Movie();
    TFilterGraph* graph = movie ? movie->FilterGraph() : nullptr;
    if (!graph)
        return;
    const bool wasRunning = movie->CurrentState() == TActiveMovie::Running;
    if (wasRunning)
        movie->Pause();
    PumpMessages();
    IBasicVideo* video = graph->QueryBasicVideo();
    if (!video) { // a film with sound only has no picture
        Resume(wasRunning);
        return;
    }
    int32_t size = 0;
    bool known = false;
    for (int attempt = 0; attempt < Attempts && !known; ++attempt) {
        if (attempt > 0)
            PumpMessages();
        known = video->GetCurrentImage(&size, nullptr);
    }
    if (!known) {
        QMessageBox::information(parent_, ApplicationTitle,
                                 QString("抓取圖片時錯誤,請將播放視窗調小") + "\n" +
                                     "或選取從螢幕上抓取圖形後再試一次.");
        Resume(wasRunning);
        return;
    }
    QByteArray dib(size, '\0');
    QImage image;
    if (video->GetCurrentImage(&size, dib.data()))
        image = BitmapFile::FromPackedDib(dib.left(size));
    if (!image.isNull())
        Deliver(image, showPicture);
    Resume(wasRunning);
}

void FrameCapture::Deliver(const QImage& image, bool showPicture) {
    if (showPicture) {
        picture_.ShowCapture(image);
        return;
    }
    const TActiveMovie* movie = session_.Movie();
    const int seconds = movie ? TruncateSeconds(movie->CurrentPosition()) : 0;
    SavePictureDialog(parent_, image, QString::number(seconds) + ".bmp");
}

void FrameCapture::Resume(bool wasRunning) {
    // The film may have closed while a dialog was open.
    if (TActiveMovie* movie = session_.Movie(); movie && wasRunning)
        movie->Run();
}

} // namespace tavora
