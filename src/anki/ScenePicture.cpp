/*
 * Cuts one still from a film and returns it as JPEG bytes. The film is decoded up to the wanted
 * time, and that frame is scaled to full-range 4:2:0 and sent through the mjpeg encoder. Scaling
 * comes before the encoder is opened, because the encoder takes its size from the scaled frame. A
 * film without a picture stream or a decodable frame gives an empty result.
 */
#include "anki/ScenePicture.h"

#include "anki/AvEncoder.h"
#include "anki/FilmDecoder.h"

#include <cmath>

namespace tavora {

namespace {

constexpr AVPixelFormat JpegFormat = AV_PIX_FMT_YUV420P; // in full range, as JPEG has it
constexpr int JpegQuality = 4;                           // FFmpeg's scale, 2 (best) to 31

// The first frame at or after the time, or the film's last before it.
FramePtr FrameAt(FilmDecoder& film, double seconds) {
    film.SeekTo(seconds);
    FramePtr frame(av_frame_alloc());
    FramePtr shown;
    while (film.Next(frame.get())) {
        // Each frame replaces the one before, so the last is still at hand if the film ends too
        // early. The clone shares the pixel buffers instead of copying them.
        shown.reset(av_frame_clone(frame.get()));
        av_frame_unref(frame.get());
        if (film.Seconds(shown.get()) >= seconds)
            break;
    }
    return shown;
}

// Heights of 4:2:0 pictures are even.
int HeightFor(const AVFrame& frame, int width) {
    // An unknown pixel shape has a numerator of 0 and counts as square.
    const AVRational pixel =
        frame.sample_aspect_ratio.num > 0 ? frame.sample_aspect_ratio : AVRational{1, 1};
    // For 720x576 with 16:15 pixels the shape is 768/576 = 1.333, so a width of 480 gives 2 * 180
    // = 360 lines. The floor of 2 keeps a very wide picture from getting no height.
    const double shape = static_cast<double>(frame.width) * av_q2d(pixel) / frame.height;
    return std::max(2, 2 * static_cast<int>(std::lround(width / shape / 2)));
}

FramePtr Scaled(const AVFrame& frame, int width) {
    FramePtr scaled(av_frame_alloc());
    // av_frame_get_buffer works out the buffer from format, width and height, so they are set
    // before it.
    scaled->format = JpegFormat;
    scaled->width = width;
    scaled->height = HeightFor(frame, width);
    if (av_frame_get_buffer(scaled.get(), 0) < 0)
        throw std::bad_alloc();
    const ScalerPtr scaler(
        sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), width,
                       scaled->height, JpegFormat, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scaler)
        throw FilmReadError("the film's picture cannot be scaled");
    // The same matrix on both sides leaves only the range to change: limited-range pictures are
    // stretched to full range. 1 << 16 is 1.0 in fixed point, for unchanged contrast and
    // saturation.
    const int* coefficients = sws_getCoefficients(SWS_CS_DEFAULT);
    const bool fullRange = frame.color_range == AVCOL_RANGE_JPEG;
    sws_setColorspaceDetails(scaler.get(), coefficients, fullRange, coefficients, 1, 0, 1 << 16,
                             1 << 16);
    scaled->color_range = AVCOL_RANGE_JPEG;
    sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, scaled->data,
              scaled->linesize);
    return scaled;
}

} // namespace

QByteArray CutScenePicture(const QString& film, double atSeconds, int width) {
    FilmDecoder decoder(film, AVMEDIA_TYPE_VIDEO);
    if (!decoder.HasStream())
        return {};
    const FramePtr frame = FrameAt(decoder, atSeconds);
    if (!frame)
        return {};
    const FramePtr scaled = Scaled(*frame, width);
    const CodecPtr encoder =
        OpenEncoder("mjpeg", QStringLiteral("JPEG picture"), [&](AVCodecContext* context) {
            context->width = scaled->width;
            context->height = scaled->height;
            context->pix_fmt = JpegFormat;
            context->color_range = AVCOL_RANGE_JPEG;
            context->time_base = {1, 25};
            // Asks for a fixed quality instead of a bit rate. The quality is given in lambda
            // units: 118 * 4 = 472.
            context->flags |= AV_CODEC_FLAG_QSCALE;
            context->global_quality = FF_QP2LAMBDA * JpegQuality;
        });
    // In fixed-quality mode the encoder reads the quality from the frame itself.
    scaled->quality = encoder->global_quality;
    scaled->pts = 0;
    QByteArray jpeg;
    const auto take = [&jpeg](AVPacket* packet) {
        jpeg.append(reinterpret_cast<const char*>(packet->data), packet->size);
    };
    EncodeFrame(encoder.get(), scaled.get(), take);
    // Brings out a packet the encoder may still be holding.
    EncodeFrame(encoder.get(), nullptr, take);
    return jpeg;
}

} // namespace tavora
