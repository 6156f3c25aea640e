#pragma once

#include "media/UiThreadWake.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mpv/client.h>
#include <mpv/render.h>

class QPainter;

namespace tavora {

// Draws libmpv's video with the software render API into a reused buffer at the film's own size;
// the widgets scale it while painting. The render-update callback only posts `onUpdate` to the
// user-interface thread, which then calls Update.
class MpvVideoRenderer {
public:
    // Throws std::runtime_error when libmpv refuses a software render context.
    MpvVideoRenderer(mpv_handle* handle, std::function<void()> onUpdate);
    ~MpvVideoRenderer();
    MpvVideoRenderer(const MpvVideoRenderer&) = delete;
    MpvVideoRenderer& operator=(const MpvVideoRenderer&) = delete;

    // Renders when libmpv has a new frame (also one that came while the size was still unknown),
    // or always with `redraw`: then libmpv's current frame is drawn again, which catches a frame
    // libmpv stopped offering because the user-interface thread was busy for too long.
    // True when the picture was drawn.
    bool Update(QSize filmSize, bool redraw = false);
    // Forgets the picture (nothing is shown).
    void Clear();
    const QImage& Frame() const { return frame_; }

    // Black, with the frame centred in `target` at the largest size of its proportions.
    static void Paint(QPainter& painter, const QRect& target, const QImage& frame);

private:
    void EnsureBuffer(QSize size);
    bool RenderInto(QSize size, size_t stride, void* pixels);

    UiThreadWake wake_;
    mpv_render_context* context_ = nullptr;
    std::unique_ptr<uchar, decltype(&std::free)> buffer_{nullptr, &std::free};
    QSize bufferSize_;
    size_t stride_ = 0;
    QImage frame_;
    bool missedFrame_ = false;
};

} // namespace tavora
