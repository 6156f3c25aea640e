#pragma once

#include "media/UiThreadWake.h"
#include "media/XShmOutput.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <array>
#include <condition_variable>
#include <functional>
#include <mpv/client.h>
#include <mpv/render.h>
#include <mutex>
#include <thread>

class QPainter;

namespace tavora {

// Draws libmpv's video with the software render API. Either the widgets paint its pictures,
// scaled, or (on an X server) it puts them on the control's window itself, drawn at the window's
// size, and no picture passes through the user-interface thread. Drawing runs on a thread of its
// own: libmpv's video output waits for each frame to be taken, and libmpv answers no other call
// meanwhile, so a frame left for a busy user-interface thread (or one waiting on libmpv) stalled
// both for up to 200 ms.
//
// Threads: the public functions run on the user-interface thread. The render thread (Run) takes
// and draws libmpv's frames; besides the members under `mutex_` it touches only its own members,
// `context_` (created before it starts and freed after it ends), libmpv's render calls and the
// X output, which the user-interface thread hands it once under the lock and never touches
// again. libmpv's render update callback (Offered) runs on a thread of libmpv's and only takes
// the lock to raise `offered_`. The picture goes to the user-interface thread under the lock; when
// the widgets paint it, frameReady_ posts "a picture is ready" to it.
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
    // Puts the pictures on this X window from now on, and returns true; or, for window 0 or
    // where the X server cannot take them so, leaves them to the widgets and returns false.
    bool PresentIn(uint32_t window);
    // The window given to PresentIn was uncovered: puts the picture again (black without one),
    // and a picture put from now on is seen.
    void WindowExposed();
    // Forgets the picture and its size (nothing is shown until the next film's size is set).
    void Clear();
    // The last picture drawn; null when there is none.
    QImage Frame() const;
    // How many pictures were drawn since the film's size was set (frames libmpv offered).
    int64_t FramesDrawn() const;
    // How many of libmpv's frames were put on the window given to PresentIn while it showed.
    int64_t FramesPresented() const;

    // Black, with the frame centred in `target` at the largest size of its proportions.
    static void Paint(QPainter& painter, const QRect& target, const QImage& frame);

private:
    static void Offered(void* renderer);
    void Run();
    QImage Render(QSize size, XShmOutput* output);
    QImage& PictureToDrawIn(QSize size, XShmOutput* output);
    // Lets go of a picture (the X server too, when it is one of `output`'s).
    static void Forget(QImage& picture, XShmOutput* output);
    void TakeFrame();

    UiThreadWake frameReady_;
    mpv_render_context* context_ = nullptr;

    // The render thread's own: the pictures it draws in, in turn (one on show, one perhaps still
    // being painted or read by the X server, one to draw in), so that steady play allocates
    // nothing; whether they are the X server's shared ones; and whether libmpv fills the alpha
    // byte itself, which spares a pass over every picture.
    std::array<QImage, 3> pictures_;
    size_t nextReplaced_ = 0;
    bool picturesShared_ = false;
    bool alphaFilled_ = true;
    bool outputTried_ = false; // the user-interface thread's: Connect is tried once

    // Guards every member below it but the thread; wake_ tells the render thread one changed.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool offered_ = false;
    bool redraw_ = false;
    bool exposed_ = false; // the window wants its picture again
    bool stopping_ = false;
    QSize size_;
    std::unique_ptr<XShmOutput> output_; // set once, then used by the render thread only
    uint32_t window_ = 0;
    bool windowShown_ = false; // exposed once: the pictures put are seen
    int64_t presented_ = 0;
    int generation_ = 0; // raised by Clear, so that a picture drawn before it is dropped
    QImage frame_;
    int64_t drawn_ = 0;
    std::thread thread_; // last: starts once everything it uses is there
};

} // namespace tavora
