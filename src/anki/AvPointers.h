/*
 * One stateless deleter with an overload for each FFmpeg type lets the unique_ptr aliases release
 * their objects through the matching FFmpeg function, on an early return or an exception as well.
 */
#pragma once

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace tavora {

// FFmpeg's objects, freed by their own functions.
struct AvFree {
    // FFmpeg nulls the pointer it is given the address of; here that is only the by-value
    // parameter, since unique_ptr has already let go of its own.
    void operator()(AVCodecContext* p) const { avcodec_free_context(&p); }
    void operator()(AVFrame* p) const { av_frame_free(&p); }
    void operator()(AVPacket* p) const { av_packet_free(&p); }
    void operator()(SwrContext* p) const { swr_free(&p); }
    void operator()(SwsContext* p) const { sws_freeContext(p); }
    void operator()(AVAudioFifo* p) const { av_audio_fifo_free(p); }
};

using CodecPtr = std::unique_ptr<AVCodecContext, AvFree>;
using FramePtr = std::unique_ptr<AVFrame, AvFree>;
using PacketPtr = std::unique_ptr<AVPacket, AvFree>;
using ResamplerPtr = std::unique_ptr<SwrContext, AvFree>;
using ScalerPtr = std::unique_ptr<SwsContext, AvFree>;
using AudioFifoPtr = std::unique_ptr<AVAudioFifo, AvFree>;

} // namespace tavora
