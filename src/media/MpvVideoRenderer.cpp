#include "media/MpvVideoRenderer.h"

#include "media/MediaLog.h"
#include "platform/StartupTrace.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace tavora {
namespace {

constexpr size_t kAlignment = 64; // what libmpv's software scaler prefers

bool RenderInto(mpv_render_context* context, QSize size, size_t stride, void* pixels,
                const char* format) {
    int dimensions[2] = {size.width(), size.height()};
    // This thread does not wait for libmpv to present the frame: there is no display to wait for.
    int block = 0;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, dimensions},
                                 {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>(format)},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, pixels},
                                 {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    return mpv_render_context_render(context, params) >= 0;
}

// The byte orders of QImage::Format_RGB32 on little-endian machines. libmpv fills the fourth
// byte of "bgra" with opaque alpha, as Format_RGB32 wants; "bgr0" leaves it undefined, to be made
// opaque by a pass of our own.
constexpr const char* kOpaqueFormat = "bgra";
constexpr const char* kUndefinedAlphaFormat = "bgr0";

// libmpv clears what holds no video (the picture before the first frame, bars around a film of
// other proportions) to zero, alpha included; such pictures show at the edges of their rows.
bool EdgesOpaque(const QImage& picture) {
    const int last = picture.width() - 1;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        if (qAlpha(row[0]) != 0xFF || qAlpha(row[last]) != 0xFF)
            return false;
    }
    return true;
}

void MakeOpaque(QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] |= 0xFF000000u;
    }
}

QImage NewPicture(QSize size) {
    const size_t stride = (size_t(size.width()) * 4 + kAlignment - 1) / kAlignment * kAlignment;
    auto* pixels =
        static_cast<uchar*>(std::aligned_alloc(kAlignment, stride * size_t(size.height())));
    if (!pixels)
        return {};
    return QImage(pixels, size.width(), size.height(), qsizetype(stride), QImage::Format_RGB32,
                  &std::free, pixels);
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
    drawn_ = 0;
    presented_ = 0;
    ++generation_;
}

QImage MpvVideoRenderer::Frame() const {
    const std::lock_guard lock(mutex_);
    return frame_;
}

int64_t MpvVideoRenderer::FramesDrawn() const {
    const std::lock_guard lock(mutex_);
    return drawn_;
}

bool MpvVideoRenderer::PresentIn(uint32_t window) {
    std::unique_ptr<XShmOutput> output;
    if (window && !std::exchange(outputTried_, true))
        output = XShmOutput::Connect();
    {
        const std::lock_guard lock(mutex_);
        if (output)
            output_ = std::move(output);
        if (!output_)
            window = 0;
        if (window == window_)
            return window != 0;
        window_ = window;
        windowShown_ = false;
        redraw_ = true;
    }
    wake_.notify_one();
    return window != 0;
}

void MpvVideoRenderer::WindowExposed() {
    {
        const std::lock_guard lock(mutex_);
        if (!window_)
            return;
        windowShown_ = true;
        exposed_ = true;
    }
    wake_.notify_one();
}

int64_t MpvVideoRenderer::FramesPresented() const {
    const std::lock_guard lock(mutex_);
    return presented_;
}

void MpvVideoRenderer::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || offered_ || redraw_ || exposed_; });
        if (stopping_)
            return;
        const bool exposed = std::exchange(exposed_, false);
        const bool redraw = std::exchange(redraw_, false) || exposed;
        offered_ = false;
        const QSize size = size_;
        const int generation = generation_;
        const uint32_t window = window_;
        XShmOutput* output = window ? output_.get() : nullptr;
        lock.unlock();

        const bool offered = mpv_render_context_update(context_) & MPV_RENDER_UPDATE_FRAME;
        QImage picture;
        if (size.isEmpty()) {
            if (offered)
                TakeFrame();
        } else if (offered || redraw) {
            picture = Render(size, output);
        }
        if (output && !picture.isNull())
            output->Put(picture, window);
        else if (output && exposed)
            output->Blank(window);

        lock.lock();
        if (!picture.isNull() && generation == generation_) {
            frame_ = std::move(picture);
            ++drawn_;
            if (!output) {
                frameReady_.Post();
            } else if (windowShown_ && window == window_) {
                presented_ += offered ? 1 : 0; // a picture put again is not another one shown
                StartupTrace("first-frame");
            }
        }
    }
}

QImage MpvVideoRenderer::Render(QSize size, XShmOutput* output) {
    QImage& picture = PictureToDrawIn(size, output);
    if (picture.isNull())
        return {}; // no memory this time; the next frame tries again
    // bits() copies nothing: no one else holds this picture.
    uchar* pixels = picture.bits();
    const auto stride = size_t(picture.bytesPerLine());
    if (alphaFilled_ && !RenderInto(context_, size, stride, pixels, kOpaqueFormat)) {
        qCDebug(lcMedia) << "libmpv does not draw" << kOpaqueFormat;
        alphaFilled_ = false;
    }
    if (!alphaFilled_ && !RenderInto(context_, size, stride, pixels, kUndefinedAlphaFormat))
        return {};
    // The X server takes no notice of the alpha byte.
    if (!output && (!alphaFilled_ || !EdgesOpaque(picture)))
        MakeOpaque(picture);
    return picture;
}

// A picture is written again only when no one else holds it: not the one on show, nor one the
// user-interface thread is still painting from or keeps (a capture), nor one the X server is
// still reading.
QImage& MpvVideoRenderer::PictureToDrawIn(QSize size, XShmOutput* output) {
    if (picturesShared_ != (output != nullptr)) {
        for (QImage& picture : pictures_)
            Forget(picture, picturesShared_ ? output_.get() : nullptr);
        picturesShared_ = output != nullptr;
    }
    // Pictures of another size (the window was resized) are not drawn in again: kept, they would
    // hold their memory to the end.
    for (QImage& picture : pictures_)
        if (picture.size() != size)
            Forget(picture, output);
    for (QImage& picture : pictures_) {
        if (!picture.isNull() && picture.isDetached()) {
            if (output)
                output->WaitUntilRead(picture);
            return picture;
        }
    }
    const auto empty = std::find_if(pictures_.begin(), pictures_.end(),
                                    [](const QImage& picture) { return picture.isNull(); });
    QImage& place = empty != pictures_.end() ? *empty : pictures_[nextReplaced_];
    if (empty == pictures_.end()) {
        nextReplaced_ = (nextReplaced_ + 1) % pictures_.size();
        Forget(place, output);
    }
    place = output ? output->NewPicture(size) : NewPicture(size);
    return place;
}

void MpvVideoRenderer::Forget(QImage& picture, XShmOutput* output) {
    if (output && !picture.isNull())
        output->Retire(picture);
    picture = QImage();
}

void MpvVideoRenderer::TakeFrame() {
    // libmpv's video output waits until its frame is taken, and its core with it. Take the frame
    // into a scratch pixel; it is drawn again once the size is known.
    alignas(kAlignment) uint32_t scratch[kAlignment / sizeof(uint32_t)];
    RenderInto(context_, QSize(1, 1), kAlignment, scratch, kUndefinedAlphaFormat);
}

void MpvVideoRenderer::Paint(QPainter& painter, const QRect& target, const QImage& frame) {
    if (frame.isNull()) {
        painter.fillRect(target, Qt::black);
        return;
    }
    const QSize shown = frame.size().scaled(target.size(), Qt::KeepAspectRatio);
    const QPoint corner = target.topLeft() + QPoint((target.width() - shown.width()) / 2,
                                                    (target.height() - shown.height()) / 2);
    const QRect picture(corner, shown);
    // Only the bars are filled: the opaque picture covers the rest, and filling under it too
    // would write every pixel of every frame twice.
    for (const QRect& bar : QRegion(target).subtracted(picture))
        painter.fillRect(bar, Qt::black);
    painter.drawImage(picture, frame);
    StartupTrace("first-frame");
}

} // namespace tavora
