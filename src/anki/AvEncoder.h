#pragma once

#include "anki/AvPointers.h"

#include <QString>
#include <functional>

namespace tavora {

// An encoder of FFmpeg's opened with the settings `configure` puts on its context. Throws
// FilmReadError naming `purpose` when the encoder is missing (not built into this FFmpeg) or
// refuses the settings.
CodecPtr OpenEncoder(const char* name, const QString& purpose,
                     const std::function<void(AVCodecContext*)>& configure);

// Feeds the frame (null: the end) to the encoder and hands each packet it gives to `take`.
void EncodeFrame(AVCodecContext* encoder, const AVFrame* frame,
                 const std::function<void(AVPacket*)>& take);

} // namespace tavora
