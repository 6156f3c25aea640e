#pragma once

#include "media/ActiveMovie.h"

#include <mpv/client.h>

namespace tavora {

// The basic video of a film with a picture: the decoded frame now shown, at the film's own size,
// as a packed DIB taken with libmpv's "screenshot-raw" (no subtitles or on-screen display).
class MpvBasicVideo : public IBasicVideo {
public:
    explicit MpvBasicVideo(mpv_handle* handle);

    bool GetCurrentImage(int32_t* bufferSize, char* buffer) override;

private:
    QByteArray TakeDib() const;

    mpv_handle* handle_;
};

} // namespace tavora
