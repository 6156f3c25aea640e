#pragma once

#include <QImage>

class QWidget;

namespace tavora {

class PlayerSession;
class TfrmShowPicture;

// Grabs the picture of the film being played, from the screen or from the decoder, and shows it
// in the picture window or offers to save it. A running film pauses meanwhile and then goes on.
class FrameCapture {
public:
    static constexpr int ScreenOffset = 2; // pixels in from the control's left and top edges
    static constexpr int Attempts = 10;

    FrameCapture(PlayerSession& session, TfrmShowPicture& picture, QWidget* parent);

    // The control's window as the user sees it (overlays included); a message without a film.
    void CaptureFromScreen(bool showPicture);
    // The decoded frame at the film's own size; nothing without a film or a picture.
    void CaptureFromFile(bool showPicture);

private:
    void Deliver(const QImage& image, bool showPicture);
    void Resume(bool wasRunning);

    PlayerSession& session_;
    TfrmShowPicture& picture_;
    QWidget* parent_;
};

} // namespace tavora
