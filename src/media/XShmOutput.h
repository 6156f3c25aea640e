#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace tavora {

// Puts pictures on an X window through the MIT shared-memory extension, on an X connection of its
// own: libmpv draws straight into memory the X server reads, and no picture passes through the
// user-interface thread or Qt's window buffer, as with mpv's own x11 output. Painting each frame
// through Qt cost a copy of the picture and a round trip to the X server per frame, whose price
// changed from one start to the next with where the threads happened to run.
//
// Threads: made on the user-interface thread, then used by one thread at a time (the render
// thread). A picture it hands out may be kept by any thread; its memory stays until the last
// copy of it is gone.
class XShmOutput {
public:
    // Null when there is no X server to reach through $DISPLAY, or it cannot share memory with us
    // (a remote display), or its pixels are not the 32-bit ones pictures are drawn in.
    static std::unique_ptr<XShmOutput> Connect();
    ~XShmOutput();
    XShmOutput(const XShmOutput&) = delete;
    XShmOutput& operator=(const XShmOutput&) = delete;

    // A picture (Format_RGB32) in memory shared with the X server; null when none is left.
    QImage NewPicture(QSize size);
    // The X server lets go of a picture that will not be put again.
    void Retire(const QImage& picture);
    // Waits until the X server has read the picture put last, so that it may be drawn in again.
    void WaitUntilRead(const QImage& picture);
    // Puts the picture at the window's top left corner. Does nothing for a picture not made here.
    void Put(const QImage& picture, uint32_t window);
    // Paints the whole window black.
    void Blank(uint32_t window);

private:
    struct Segment {
        const uchar* pixels;
        uint32_t id;
        bool beingRead;
    };

    explicit XShmOutput(xcb_connection_t* connection);
    Segment* SegmentOf(const QImage& picture);
    // The graphics context for drawing in the window (its foreground black, X's default).
    uint32_t ContextFor(uint32_t window);
    // Reads what the X server sent; with `wait`, waits for one event first.
    void ReadEvents(bool wait);

    xcb_connection_t* connection_;
    uint8_t completionEvent_ = 0;
    uint32_t context_ = 0; // the graphics context, made for `contextWindow_`
    uint32_t contextWindow_ = 0;
    std::vector<Segment> segments_;
};

} // namespace tavora
