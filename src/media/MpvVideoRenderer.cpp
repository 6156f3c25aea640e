#include "media/MpvVideoRenderer.h"

#include "platform/StartupTrace.h"

#include <QPainter>
#include <stdexcept>

namespace tavora {
namespace {

constexpr size_t kAlignment = 64; // what libmpv's software scaler prefers

} // namespace

MpvVideoRenderer::MpvVideoRenderer(mpv_handle* handle, std::function<void()> onUpdate)
    : wake_(std::move(onUpdate)) {
    char apiType[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, apiType},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (const int error = mpv_render_context_create(&context_, handle, params); error < 0)
        throw std::runtime_error(std::string("libmpv software rendering: ") +
                                 mpv_error_string(error));
    mpv_render_context_set_update_callback(context_, &UiThreadWake::Callback, &wake_);
}

MpvVideoRenderer::~MpvVideoRenderer() {
    mpv_render_context_set_update_callback(context_, nullptr, nullptr);
    mpv_render_context_free(context_);
}

void MpvVideoRenderer::EnsureBuffer(QSize size) {
    if (size == bufferSize_)
        return;
    stride_ = (size_t(size.width()) * 4 + kAlignment - 1) / kAlignment * kAlignment;
    buffer_.reset(
        static_cast<uchar*>(std::aligned_alloc(kAlignment, stride_ * size_t(size.height()))));
    if (!buffer_)
        throw std::bad_alloc();
    bufferSize_ = size;
    frame_ = QImage(buffer_.get(), size.width(), size.height(), qsizetype(stride_),
                    QImage::Format_RGB32);
}

bool MpvVideoRenderer::RenderInto(QSize size, size_t stride, void* pixels) {
    int dimensions[2] = {size.width(), size.height()};
    char format[] = "bgr0"; // the byte order of QImage::Format_RGB32 on little-endian machines
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, dimensions},
                                 {MPV_RENDER_PARAM_SW_FORMAT, format},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, pixels},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    return mpv_render_context_render(context_, params) >= 0;
}

bool MpvVideoRenderer::Update(QSize filmSize, bool redraw) {
    const bool offered = mpv_render_context_update(context_) & MPV_RENDER_UPDATE_FRAME;
    missedFrame_ = offered || missedFrame_ || redraw;
    if (!missedFrame_)
        return false;
    if (filmSize.isEmpty()) {
        // libmpv's video output waits until its frame is taken, and its core with it. Take the
        // frame into a scratch pixel; it is drawn again once the size is known.
        if (offered) {
            alignas(kAlignment) uint32_t scratch[kAlignment / sizeof(uint32_t)];
            RenderInto(QSize(1, 1), kAlignment, scratch);
        }
        return false;
    }
    missedFrame_ = false;
    EnsureBuffer(filmSize);
    if (!RenderInto(filmSize, stride_, buffer_.get()))
        return false;
    // The fourth byte is left undefined by libmpv; Format_RGB32 wants it opaque.
    for (int y = 0; y < filmSize.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(buffer_.get() + stride_ * size_t(y));
        for (int x = 0; x < filmSize.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    return true;
}

void MpvVideoRenderer::Clear() {
    frame_ = QImage();
    bufferSize_ = QSize();
    buffer_.reset();
    missedFrame_ = false;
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
