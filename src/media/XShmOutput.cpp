/*
 * Shares System V memory with the X server and has the server copy pictures from it into a window.
 * NewPicture makes a segment and records it in segments_; Put marks it as being read, and the
 * completion event taken up in ReadEvents clears the mark. A picture must pass WaitUntilRead
 * before it is drawn in again, and Retire waits in the same way before it detaches the segment.
 */
#include "media/XShmOutput.h"

#include "media/MediaLog.h"

#include <algorithm>
#include <cstdlib>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace tavora {
namespace {

constexpr uint8_t kDepth = 24; // the depth of Qt's opaque windows
constexpr size_t kAlignment = 64;

// Whether the server keeps depth-24 pixels in 32 bits with the low byte first, as
// Format_RGB32 lays them out in memory here.
bool PixelsLikeOurs(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    // The entry for depth 24 decides: a server may also pack such pixels into 24 bits, which would
    // not match our rows.
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats))
        if (formats.data->depth == kDepth)
            return formats.data->bits_per_pixel == 32;
    return false;
}

} // namespace

std::unique_ptr<XShmOutput> XShmOutput::Connect() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even when it fails, and that object must still be
    // released.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!shm || !shm->present || !PixelsLikeOurs(connection)) {
        qCDebug(lcMedia) << "no shared-memory pictures on this X server";
        xcb_disconnect(connection);
        return nullptr;
    }
    // The object owns the connection from here on, so a later return closes it through the
    // destructor.
    std::unique_ptr<XShmOutput> output(new XShmOutput(connection));
    // The server assigns extension event numbers at run time, so the completion event is known
    // only as an offset from the first one.
    output->completionEvent_ = shm->first_event + XCB_SHM_COMPLETION;
    // A server on another machine refuses to attach our memory: find out now.
    const QImage probe = output->NewPicture(QSize(1, 1));
    if (probe.isNull()) {
        qCDebug(lcMedia) << "the X server does not share memory with this program";
        return nullptr;
    }
    output->Retire(probe);
    return output;
}

XShmOutput::XShmOutput(xcb_connection_t* connection) : connection_(connection) {}

XShmOutput::~XShmOutput() {
    // The server detaches the segments and frees the context with the connection.
    xcb_disconnect(connection_);
}

QImage XShmOutput::NewPicture(QSize size) {
    // Rows are rounded up to a multiple of 64 bytes: a width of 100 needs 400 bytes and gets 448.
    const size_t stride = (size_t(size.width()) * 4 + kAlignment - 1) / kAlignment * kAlignment;
    const int id = shmget(IPC_PRIVATE, stride * size_t(size.height()), IPC_CREAT | 0600);
    if (id < 0)
        return {};
    void* pixels = shmat(id, nullptr, 0);
    // shmat reports failure as -1, not as null.
    if (pixels == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return {};
    }
    const xcb_shm_seg_t segment = xcb_generate_id(connection_);
    // The check waits for the server's answer, so a refusal is handled here and does not turn up
    // in ReadEvents.
    xcb_generic_error_t* error = xcb_request_check(
        connection_, xcb_shm_attach_checked(connection_, segment, uint32_t(id), 0));
    // Marked for removal once the server has it: it goes when both we and the server have let
    // go of it, also when this program ends without letting go.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        std::free(error);
        shmdt(pixels);
        return {};
    }
    segments_.push_back({static_cast<const uchar*>(pixels), segment, false});
    // The cleanup function unmaps our side when the last copy of the picture goes, so the pixels
    // stay readable after Retire.
    return QImage(
        static_cast<uchar*>(pixels), size.width(), size.height(), qsizetype(stride),
        QImage::Format_RGB32, [](void* memory) { shmdt(memory); }, pixels);
}

// Finds a segment by the address of its pixels. A copy that shares the memory is found, a deep
// copy is not. The pointer holds only until segments_ changes.
XShmOutput::Segment* XShmOutput::SegmentOf(const QImage& picture) {
    const auto found = std::find_if(segments_.begin(), segments_.end(), [&](const Segment& s) {
        return s.pixels == picture.constBits();
    });
    return found == segments_.end() ? nullptr : &*found;
}

void XShmOutput::Retire(const QImage& picture) {
    WaitUntilRead(picture);
    if (const Segment* segment = SegmentOf(picture)) {
        xcb_shm_detach(connection_, segment->id);
        xcb_flush(connection_);
        segments_.erase(segments_.begin() + (segment - segments_.data()));
    }
}

void XShmOutput::WaitUntilRead(const QImage& picture) {
    ReadEvents(false);
    // A picture without a segment ends the loop at once, so a stranger's picture cannot block.
    while (const Segment* segment = SegmentOf(picture)) {
        if (!segment->beingRead)
            return;
        ReadEvents(true);
    }
}

uint32_t XShmOutput::ContextFor(uint32_t window) {
    // One context is kept and made anew when the window changes, because a context fits only
    // drawables of the same screen and depth.
    if (window != contextWindow_) {
        if (context_)
            xcb_free_gc(connection_, context_);
        context_ = xcb_generate_id(connection_);
        xcb_create_gc(connection_, context_, window, 0, nullptr);
        contextWindow_ = window;
    }
    return context_;
}

void XShmOutput::Put(const QImage& picture, uint32_t window) {
    Segment* segment = SegmentOf(picture);
    if (!segment)
        return;
    // The server needs the row length with its padding: 448 bytes are 112 pixels, of which a
    // picture 100 wide shows the first 100.
    const auto rowPixels = uint16_t(picture.bytesPerLine() / 4);
    const auto width = uint16_t(picture.width());
    const auto height = uint16_t(picture.height());
    // The 1 before the segment asks for a completion event; without it the mark set below would
    // stay and WaitUntilRead would block.
    xcb_shm_put_image(connection_, window, ContextFor(window), rowPixels, height, 0, 0, width,
                      height, 0, 0, kDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, 1, segment->id, 0);
    xcb_flush(connection_);
    segment->beingRead = true;
}

void XShmOutput::Blank(uint32_t window) {
    // The largest rectangle the protocol can express; the server clips it to the window.
    const xcb_rectangle_t everything{0, 0, UINT16_MAX, UINT16_MAX};
    xcb_poly_fill_rectangle(connection_, window, ContextFor(window), 1, &everything);
    xcb_flush(connection_);
}

void XShmOutput::ReadEvents(bool wait) {
    xcb_generic_event_t* event =
        wait ? xcb_wait_for_event(connection_) : xcb_poll_for_event(connection_);
    if (!event && wait) {
        // The connection broke: nothing will be read any more.
        for (Segment& segment : segments_)
            segment.beingRead = false;
        return;
    }
    // Once one event is here the rest are taken without waiting.
    for (; event; event = xcb_poll_for_event(connection_)) {
        // The top bit only tells that another client sent the event, so it is masked off before
        // comparing.
        const uint8_t type = event->response_type & 0x7F;
        if (type == completionEvent_) {
            const auto* done = reinterpret_cast<const xcb_shm_completion_event_t*>(event);
            for (Segment& segment : segments_)
                if (segment.id == done->shmseg)
                    segment.beingRead = false;
        } else if (type == 0) {
            // A put that failed (its window gone) completes never.
            qCDebug(lcMedia) << "X error"
                             << reinterpret_cast<xcb_generic_error_t*>(event)->error_code
                             << "putting a picture";
            // The error is not matched to a segment, so all marks are cleared and no waiter hangs.
            for (Segment& segment : segments_)
                segment.beingRead = false;
        }
        std::free(event);
    }
}

} // namespace tavora
