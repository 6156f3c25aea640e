#pragma once

#include "media/UiThreadWake.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <condition_variable>
#include <functional>
#include <mpv/client.h>
#include <mpv/render.h>
#include <mutex>
#include <thread>

class QPainter;

namespace tavora {

// Draws libmpv's video with the software render API at the film's own size; the widgets scale the
// picture while painting. Drawing runs on a thread of its own: libmpv's video output waits for
// each frame to be taken, and libmpv answers no other call meanwhile, so a frame left for a busy
// user-interface thread (or one waiting on libmpv) stalled both for up to 200 ms.
class MpvVideoRenderer {
public:
    // `onFrame` runs on the creating (user-interface) thread after a new picture is ready.
    // Throws std::runtime_error when libmpv refuses a software render context.
    MpvVideoRenderer(mpv_handle* handle, std::function<void()> onFrame);
    ~MpvVideoRenderer();
    MpvVideoRenderer(const MpvVideoRenderer&) = delete;
    MpvVideoRenderer& operator=(const MpvVideoRenderer&) = delete;

    // The size pictures are drawn at. While it is empty (the film's size is not known yet)
    // frames are taken from libmpv but not drawn; a new size draws the current frame again.
    void SetSize(QSize filmSize);
    // Forgets the picture and its size (nothing is shown until the next film's size is set).
    void Clear();
    // The last picture drawn; null when there is none.
    QImage Frame() const;

    // Black, with the frame centred in `target` at the largest size of its proportions.
    static void Paint(QPainter& painter, const QRect& target, const QImage& frame);

private:
    static void Offered(void* renderer);
    void Run();
    QImage Render(QSize size);
    void TakeFrame();

    UiThreadWake frameReady_;
    mpv_render_context* context_ = nullptr;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool offered_ = false;
    bool redraw_ = false;
    bool stopping_ = false;
    QSize size_;
    int generation_ = 0; // raised by Clear, so that a picture drawn before it is dropped
    QImage frame_;
    std::thread thread_; // last: starts once everything it uses is there
};

} // namespace tavora
