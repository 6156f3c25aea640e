/*
 * Builds both video interfaces or neither at construction, and the queries then only report which.
 */
#include "media/MpvFilterGraph.h"

namespace tavora {

MpvFilterGraph::MpvFilterGraph(QWidget* control, mpv_handle* handle, bool hasVideo) {
    if (!hasVideo)
        return;
    videoWindow_.emplace(control);
    basicVideo_.emplace(handle);
}

// The graph keeps ownership, so the pointer dies with it.
IVideoWindow* MpvFilterGraph::QueryVideoWindow() {
    return videoWindow_ ? &*videoWindow_ : nullptr;
}

IBasicVideo* MpvFilterGraph::QueryBasicVideo() {
    return basicVideo_ ? &*basicVideo_ : nullptr;
}

} // namespace tavora
