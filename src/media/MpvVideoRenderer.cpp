#include "media/MpvVideoRenderer.h"

#include "platform/StartupTrace.h"

#include <QPainter>
#include <cstdlib>
#include <stdexcept>

namespace tavora {
namespace {

constexpr size_t kAlignment = 64; // what libmpv's software scaler prefers

bool RenderInto(mpv_render_context* context, QSize size, size_t stride, void* pixels) {
    int dimensions[2] = {size.width(), size.height()};
    char format[] = "bgr0"; // the byte order of QImage::Format_RGB32 on little-endian machines
    // This thread does not wait for libmpv to present the frame: there is no display to wait for.
    int block = 0;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, dimensions},
                                 {MPV_RENDER_PARAM_SW_FORMAT, format},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, pixels},
                                 {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    return mpv_render_context_render(context, params) >= 0;
}

} // namespace

MpvVideoRenderer::MpvVideoRenderer(mpv_handle* handle, std::function<void()> onFrame)
    : frameReady_(std::move(onFrame)) {
    char apiType[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, apiType},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (const int error = mpv_render_context_create(&context_, handle, params); error < 0)
        throw std::runtime_error(std::string("libmpv software rendering: ") +
                                 mpv_error_string(error));
    thread_ = std::thread([this] { Run(); });
    mpv_render_context_set_update_callback(context_, &MpvVideoRenderer::Offered, this);
}

MpvVideoRenderer::~MpvVideoRenderer() {
    mpv_render_context_set_update_callback(context_, nullptr, nullptr);
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    mpv_render_context_free(context_);
}

void MpvVideoRenderer::Offered(void* renderer) {
    auto* self = static_cast<MpvVideoRenderer*>(renderer);
    {
        const std::lock_guard lock(self->mutex_);
        self->offered_ = true;
    }
    self->wake_.notify_one();
}

void MpvVideoRenderer::SetSize(QSize filmSize) {
    {
        const std::lock_guard lock(mutex_);
        if (filmSize == size_)
            return;
        size_ = filmSize;
        redraw_ = redraw_ || !filmSize.isEmpty();
    }
    wake_.notify_one();
}

void MpvVideoRenderer::Clear() {
    const std::lock_guard lock(mutex_);
    frame_ = QImage();
    size_ = QSize();
    ++generation_;
}

QImage MpvVideoRenderer::Frame() const {
    const std::lock_guard lock(mutex_);
    return frame_;
}

void MpvVideoRenderer::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || offered_ || redraw_; });
        if (stopping_)
            return;
        const bool redraw = std::exchange(redraw_, false);
        offered_ = false;
        const QSize size = size_;
        const int generation = generation_;
        lock.unlock();

        const bool offered = mpv_render_context_update(context_) & MPV_RENDER_UPDATE_FRAME;
        QImage picture;
        if (size.isEmpty()) {
            if (offered)
                TakeFrame();
        } else if (offered || redraw) {
            picture = Render(size);
        }

        lock.lock();
        if (!picture.isNull() && generation == generation_) {
            frame_ = std::move(picture);
            frameReady_.Post();
        }
    }
}

QImage MpvVideoRenderer::Render(QSize size) {
    const size_t stride = (size_t(size.width()) * 4 + kAlignment - 1) / kAlignment * kAlignment;
    // A new buffer for every picture: one the user-interface thread may still be painting from is
    // never written again.
    auto* pixels =
        static_cast<uchar*>(std::aligned_alloc(kAlignment, stride * size_t(size.height())));
    if (!pixels)
        return {}; // no picture this time; the next frame tries again
    QImage picture(pixels, size.width(), size.height(), qsizetype(stride), QImage::Format_RGB32,
                   &std::free, pixels);
    if (!RenderInto(context_, size, stride, pixels))
        return {};
    // The fourth byte is left undefined by libmpv; Format_RGB32 wants it opaque.
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(pixels + stride * size_t(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    return picture;
}

void MpvVideoRenderer::TakeFrame() {
    // libmpv's video output waits until its frame is taken, and its core with it. Take the frame
    // into a scratch pixel; it is drawn again once the size is known.
    alignas(kAlignment) uint32_t scratch[kAlignment / sizeof(uint32_t)];
    RenderInto(context_, QSize(1, 1), kAlignment, scratch);
}

void MpvVideoRenderer::Paint(QPainter& painter, const QRect& target, const QImage& frame) {
    painter.fillRect(target, Qt::black);
    if (frame.isNull())
        return;
    const QSize shown = frame.size().scaled(target.size(), Qt::KeepAspectRatio);
    const QPoint corner = target.topLeft() + QPoint((target.width() - shown.width()) / 2,
                                                    (target.height() - shown.height()) / 2);
    painter.drawImage(QRect(corner, shown), frame);
    StartupTrace("first-frame");
}

} // namespace tavora
