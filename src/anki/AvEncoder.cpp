/*
 * Opens FFmpeg encoders by name and runs frames through them, reporting failures as FilmReadError.
 * An encoder from OpenEncoder is fed one frame per EncodeFrame call, which passes the finished
 * packets to the callback.
 */
#include "anki/AvEncoder.h"

#include "anki/FilmDecoder.h"

namespace tavora {

namespace {

[[noreturn]] void Fail(const QString& purpose, const QString& reason) {
    throw FilmReadError(QStringLiteral("%1: %2").arg(purpose, reason).toStdString());
}

} // namespace

CodecPtr OpenEncoder(const char* name, const QString& purpose,
                     const std::function<void(AVCodecContext*)>& configure) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec)
        Fail(purpose, QStringLiteral("FFmpeg has no %1 encoder").arg(QLatin1String(name)));
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context)
        throw std::bad_alloc();
    // Settings such as the format must be in place before avcodec_open2 reads them.
    configure(context.get());
    if (const int error = avcodec_open2(context.get(), codec, nullptr); error < 0)
        Fail(purpose, AvErrorText(error));
    return context;
}

void EncodeFrame(AVCodecContext* encoder, const AVFrame* frame,
                 const std::function<void(AVPacket*)>& take) {
    // A null frame tells the encoder to give out what it still holds.
    if (const int error = avcodec_send_frame(encoder, frame); error < 0)
        Fail(QString::fromLatin1(encoder->codec->name), AvErrorText(error));
    const PacketPtr packet(av_packet_alloc());
    // One frame may yield no packet or several.
    while (avcodec_receive_packet(encoder, packet.get()) == 0) {
        take(packet.get());
        // The packet is reused, so the callback must copy or reference what it wants to keep.
        av_packet_unref(packet.get());
    }
}

} // namespace tavora
