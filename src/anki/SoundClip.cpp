/*
 * Cuts a span of a film's sound and packs it as an Ogg Opus file in memory. The encoder is opened
 * first, as its format decides what the resampler and the frames must hold. ReadSpan decodes,
 * converts and trims the span into a queue, which evens out the different frame lengths of decoder
 * and encoder. CutSoundClip empties the queue frame by frame into the encoder, whose packets go to
 * OggOutput. Finish comes last, after the encoder is flushed.
 */
#include "anki/SoundClip.h"

#include "anki/AvEncoder.h"
#include "anki/FilmDecoder.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavformat/avformat.h>
}

namespace tavora {

namespace {

constexpr int ClipRate = 48000;
// Interleaved samples of one channel all lie in data[0], which the offset in ReadSpan relies on.
constexpr AVSampleFormat ClipFormat = AV_SAMPLE_FMT_S16;

// The Ogg file the clip is written into, held in memory.
class OggOutput {
public:
    explicit OggOutput(const AVCodecContext* encoder) {
        if (avformat_alloc_output_context2(&format_, nullptr, "ogg", nullptr) < 0 ||
            !(stream_ = avformat_new_stream(format_, nullptr)) ||
            avcodec_parameters_from_context(stream_->codecpar, encoder) < 0 ||
            avio_open_dyn_buf(&format_->pb) < 0)
            throw FilmReadError("the sound clip cannot be written");
        // This is only a request: writing the header may settle on another time base, which is why
        // Write rescales each packet.
        stream_->time_base = encoder->time_base;
        if (const int error = avformat_write_header(format_, nullptr); error < 0)
            throw FilmReadError("the sound clip cannot be written: " +
                                AvErrorText(error).toStdString());
    }
    ~OggOutput() {
        // After Finish pb is null, so this frees the bytes only of a clip that was given up.
        if (format_ && format_->pb) {
            uint8_t* bytes = nullptr;
            avio_close_dyn_buf(format_->pb, &bytes);
            av_free(bytes);
        }
        avformat_free_context(format_);
    }
    OggOutput(const OggOutput&) = delete;
    OggOutput& operator=(const OggOutput&) = delete;

    void Write(AVPacket* packet, AVRational from) {
        av_packet_rescale_ts(packet, from, stream_->time_base);
        packet->stream_index = stream_->index;
        // Takes over the packet's data and leaves the packet blank for its owner.
        av_interleaved_write_frame(format_, packet);
    }

    QByteArray Finish() {
        // The trailer pushes out what the muxer still buffers, so it has to come before the buffer
        // is closed. Finish can be called only once, as pb is gone afterwards.
        av_write_trailer(format_);
        uint8_t* bytes = nullptr;
        const int size = avio_close_dyn_buf(format_->pb, &bytes);
        format_->pb = nullptr;
        // QByteArray makes its own copy, so FFmpeg's bytes can be freed right after.
        QByteArray file(reinterpret_cast<const char*>(bytes), size);
        av_free(bytes);
        return file;
    }

private:
    AVFormatContext* format_ = nullptr;
    AVStream* stream_ = nullptr;
};

ResamplerPtr MakeResampler(const AVCodecContext* decoder, const AVCodecContext* encoder) {
    AVChannelLayout in{};
    // Some streams tell only how many channels they have. The resampler needs a real layout, so
    // the usual one for that number is taken, such as stereo for 2.
    if (decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, decoder->ch_layout.nb_channels);
    else
        av_channel_layout_copy(&in, &decoder->ch_layout);
    AVChannelLayout out{};
    av_channel_layout_copy(&out, &encoder->ch_layout);
    SwrContext* resampler = nullptr;
    const int error =
        swr_alloc_set_opts2(&resampler, &out, encoder->sample_fmt, encoder->sample_rate, &in,
                            decoder->sample_fmt, decoder->sample_rate, 0, nullptr);
    // The resampler has its own copies by now; releasing these before the check covers the throw
    // as well.
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    ResamplerPtr owned(resampler);
    if (error < 0 || swr_init(resampler) < 0)
        throw FilmReadError("the film's sound cannot be converted");
    return owned;
}

FramePtr ClipFrame(const AVCodecContext* encoder, int samples) {
    FramePtr frame(av_frame_alloc());
    frame->format = encoder->sample_fmt;
    frame->sample_rate = encoder->sample_rate;
    frame->nb_samples = samples;
    av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout);
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        throw std::bad_alloc();
    return frame;
}

// The samples of the span, converted to the clip's format, in a queue.
AudioFifoPtr ReadSpan(FilmDecoder& film, const AVCodecContext* encoder, double from, double to) {
    const ResamplerPtr resampler = MakeResampler(film.Codec(), encoder);
    AudioFifoPtr samples(av_audio_fifo_alloc(ClipFormat, 1, ClipRate));
    // The span's length in samples: 2.5 s is 120000.
    const auto wanted = static_cast<int>(std::lround((to - from) * ClipRate));
    const int sampleBytes = av_get_bytes_per_sample(ClipFormat);
    film.SeekTo(from);
    const FramePtr decoded(av_frame_alloc());
    while (av_audio_fifo_size(samples.get()) < wanted && film.Next(decoded.get())) {
        const double at = film.Seconds(decoded.get());
        // Sound that resumes only after the span, behind a gap, does not belong to the clip.
        if (at >= to)
            break;
        // swr_get_out_samples gives an upper bound that includes samples held back in the
        // resampler. At least 1 is asked for, because a frame of no samples cannot get a buffer.
        const FramePtr converted = ClipFrame(
            encoder, std::max(1, swr_get_out_samples(resampler.get(), decoded->nb_samples)));
        const int count =
            swr_convert(resampler.get(), converted->data, converted->nb_samples,
                        const_cast<const uint8_t**>(decoded->extended_data), decoded->nb_samples);
        // Samples before the start are dropped; the clip stops at the span's length.
        const int skip = std::clamp(static_cast<int>(std::lround((from - at) * ClipRate)), 0,
                                    std::max(count, 0));
        // With a span from 10 s and a frame of 1024 samples at 9.99 s, skip is 480 and up to 544
        // are taken. A frame wholly before the span leaves 0, and a failed conversion a negative
        // number; neither is written.
        const int take = std::min(count - skip, wanted - av_audio_fifo_size(samples.get()));
        void* start = converted->data[0] + static_cast<ptrdiff_t>(skip) * sampleBytes;
        if (take > 0 && av_audio_fifo_write(samples.get(), &start, take) < take)
            throw std::bad_alloc();
    }
    return samples;
}

} // namespace

QByteArray CutSoundClip(const QString& film, double fromSeconds, double toSeconds) {
    FilmDecoder decoder(film, AVMEDIA_TYPE_AUDIO);
    if (!decoder.HasStream() || toSeconds <= fromSeconds)
        return {};
    const CodecPtr encoder =
        OpenEncoder("libopus", QStringLiteral("Opus sound"), [](AVCodecContext* context) {
            context->sample_rate = ClipRate;
            context->sample_fmt = ClipFormat;
            context->time_base = {1, ClipRate};
            // About 4 kB for each second of sound.
            context->bit_rate = 32000;
            av_channel_layout_default(&context->ch_layout, 1);
        });
    const AudioFifoPtr samples = ReadSpan(decoder, encoder.get(), fromSeconds, toSeconds);
    // Returning before OggOutput exists gives an empty result instead of a file with headers and
    // no sound.
    if (av_audio_fifo_size(samples.get()) == 0)
        return {};
    OggOutput output(encoder.get());
    const auto write = [&](AVPacket* packet) { output.Write(packet, encoder->time_base); };
    for (int64_t pts = 0; av_audio_fifo_size(samples.get()) > 0;) {
        // Only the last frame may be shorter than frame_size: 2400 queued samples with a
        // frame_size of 960 go out as 960, 960 and 480.
        const FramePtr frame = ClipFrame(
            encoder.get(), std::min(av_audio_fifo_size(samples.get()), encoder->frame_size));
        av_audio_fifo_read(samples.get(), reinterpret_cast<void**>(frame->data), frame->nb_samples);
        // The encoder's time base is one sample, so the running sample count is the time stamp.
        frame->pts = pts;
        pts += frame->nb_samples;
        EncodeFrame(encoder.get(), frame.get(), write);
    }
    // The encoder holds back some sound; its last packets must reach the output before the trailer
    // is written.
    EncodeFrame(encoder.get(), nullptr, write);
    return output.Finish();
}

} // namespace tavora
