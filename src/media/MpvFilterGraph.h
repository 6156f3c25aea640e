#pragma once

#include "media/ActiveMovie.h"
#include "media/MpvBasicVideo.h"
#include "media/MpvVideoWindow.h"

#include <optional>

namespace tavora {

// The playback graph of one open film. A film with sound only has neither a video window nor a
// basic video.
class MpvFilterGraph : public TFilterGraph {
public:
    MpvFilterGraph(QWidget* control, mpv_handle* handle, bool hasVideo);

    IVideoWindow* QueryVideoWindow() override;
    IBasicVideo* QueryBasicVideo() override;

private:
    std::optional<MpvVideoWindow> videoWindow_;
    std::optional<MpvBasicVideo> basicVideo_;
};

} // namespace tavora
