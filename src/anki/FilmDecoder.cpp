/*
 * Opens a film, picks its best stream of one kind and gives out decoded frames with their times.
 * The constructor goes from container to stream to codec, and leaves the codec null when there is
 * no such stream, so HasStream has to be asked before SeekTo or Next. Next feeds packets to the
 * decoder until a frame comes out. SeekTo resets the decoder and the draining flag, so reading can
 * go on elsewhere even after the end.
 */
#include "anki/FilmDecoder.h"

#include "anki/AnkiLog.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace tavora {

namespace {

AvInput OpenInput(const QString& path) {
    try {
        // Any runtime_error of the opener becomes a FilmReadError, so callers have one type to
        // catch.
        return AvInput::OpenFile(path);
    } catch (const std::runtime_error& error) {
        throw FilmReadError(error.what());
    }
}

void Check(int result, const QString& path, const char* what) {
    if (result < 0)
        throw FilmReadError(
            QStringLiteral("%1: %2 (%3)").arg(path, what, AvErrorText(result)).toStdString());
}

} // namespace

FilmDecoder::FilmDecoder(const QString& path, AVMediaType type)
    : input_(OpenInput(path)), packet_(av_packet_alloc()) {
    AVFormatContext* format = input_.get();
    Check(avformat_find_stream_info(format, nullptr), path, "cannot be read");
    // Time stamps need not begin at zero. A start_time of 1400000 is 1.4 s, added when seeking and
    // taken off again in Seconds.
    if (format->start_time != AV_NOPTS_VALUE)
        startSeconds_ = static_cast<double>(format->start_time) / AV_TIME_BASE;
    const AVCodec* decoder = nullptr;
    stream_ = av_find_best_stream(format, type, -1, -1, &decoder, 0);
    if (stream_ == AVERROR_STREAM_NOT_FOUND)
        return;
    Check(stream_, path, "has a stream without a decoder");
    codec_.reset(avcodec_alloc_context3(decoder));
    if (!codec_ || !packet_)
        throw std::bad_alloc();
    Check(avcodec_parameters_to_context(codec_.get(), format->streams[stream_]->codecpar), path,
          "has a stream that cannot be decoded");
    codec_->pkt_timebase = format->streams[stream_]->time_base;
    Check(avcodec_open2(codec_.get(), decoder, nullptr), path,
          "has a stream that cannot be decoded");
}

void FilmDecoder::SeekTo(double seconds) {
    const auto target = static_cast<int64_t>((startSeconds_ + seconds) * AV_TIME_BASE);
    // A film that cannot seek is read from its start; frames before the time are passed over.
    if (av_seek_frame(input_.get(), -1, target, AVSEEK_FLAG_BACKWARD) < 0)
        qCDebug(lcAnki) << "cannot seek to" << seconds << "s; reading on";
    // Frames still buffered from the old place would otherwise come out first.
    avcodec_flush_buffers(codec_.get());
    draining_ = false;
}

bool FilmDecoder::Next(AVFrame* frame) {
    for (;;) {
        const int received = avcodec_receive_frame(codec_.get(), frame);
        if (received == 0)
            return true;
        // EAGAIN means the decoder wants another packet. While draining there are none left, and
        // any other error, the end of the stream included, stops the reading.
        if (received != AVERROR(EAGAIN) || draining_)
            return false;
        if (av_read_frame(input_.get(), packet_.get()) < 0) {
            // The null packet makes the decoder give out the frames it still holds back; the loop
            // goes on to receive them.
            draining_ = true;
            avcodec_send_packet(codec_.get(), nullptr);
            continue;
        }
        if (packet_->stream_index == stream_ &&
            avcodec_send_packet(codec_.get(), packet_.get()) < 0)
            qCDebug(lcAnki) << "a damaged packet is passed over";
        // Needed for packets of other streams too, as each one read holds its own buffer.
        av_packet_unref(packet_.get());
    }
}

double FilmDecoder::Seconds(const AVFrame* frame) const {
    const int64_t stamp =
        frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
    if (stamp == AV_NOPTS_VALUE)
        return 0;
    // A stamp of 216000 in units of 1/90000 s is 2.4 s; with a start of 1.4 s the frame is at 1.0
    // s.
    return static_cast<double>(stamp) * av_q2d(input_.get()->streams[stream_]->time_base) -
           startSeconds_;
}

} // namespace tavora
