/*
 * Turns a subtitle text or one subtitle stream of a film into a list of SrtCue by way of FFmpeg.
 * ReadText and ReadTrack each open an AvInput, settle on a stream and hand both to
 * SubtitleDecoder, whose constructor opens the codec and whose Cues reads packets to the end,
 * decodes those of its stream, then sorts the cues and closes open ends. Reading moves the demuxer
 * forward, so a decoder serves for one pass. FormatOf stands apart: it probes a text for the
 * demuxer name that ReadText takes.
 */
#include "filmimport/AvSubtitleReader.h"

#include "filmimport/AssText.h"
#include "filmimport/AvInput.h"
#include "filmimport/FilmImportLog.h"
#include "filmimport/SrtReader.h"

#include <algorithm>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace tavora {
namespace {

// A cue without a duration lasts to the next one, or this long after the last.
constexpr double OpenEndSeconds = 2.0;
// A longer text is judged by its first MiB alone.
constexpr qsizetype ProbeBytes = 1 << 20;

// FFmpeg's free functions take the address of a pointer to null it; here that is the parameter, a
// copy, which is why the call fits a deleter.
struct CodecContextFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using CodecContext = std::unique_ptr<AVCodecContext, CodecContextFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;

// Keeps the format as a bare pointer and the name as a reference, so the caller's AvInput and name
// must outlive it.
class SubtitleDecoder {
public:
    // `origin`: the film time the player counts as 0 (it starts its clock at the film's start).
    SubtitleDecoder(AVFormatContext* format, int stream, const QString& name, double origin = 0)
        : format_(format), stream_(format->streams[stream]), name_(name), origin_(origin) {
        const AVCodec* codec = avcodec_find_decoder(stream_->codecpar->codec_id);
        if (!codec)
            Fail(QStringLiteral("no decoder for subtitles of type %1")
                     .arg(QString::fromLatin1(avcodec_get_name(stream_->codecpar->codec_id))));
        context_.reset(avcodec_alloc_context3(codec));
        if (!context_)
            throw std::bad_alloc();
        // Must come before avcodec_open2: the copied parameters include the codec's extradata,
        // where a format such as ASS keeps its header.
        Check(avcodec_parameters_to_context(context_.get(), stream_->codecpar));
        // Lets the decoder turn packet times, which count in stream ticks, into its own units.
        context_->pkt_timebase = stream_->time_base;
        Check(avcodec_open2(context_.get(), codec, nullptr));
        // Spares the demuxer from handing out a film's video and audio packets. Cues still
        // compares the stream index, as discarding is only a request to the demuxer.
        for (unsigned i = 0; i < format_->nb_streams; ++i)
            if (format_->streams[i] != stream_)
                format_->streams[i]->discard = AVDISCARD_ALL;
    }

    QList<SrtCue> Cues() {
        const Packet packet(av_packet_alloc());
        if (!packet)
            throw std::bad_alloc();
        QList<SrtCue> cues;
        int read = 0;
        while ((read = av_read_frame(format_, packet.get())) >= 0) {
            // One packet is reused for the whole loop, so its data is released after each turn,
            // also when Decode throws.
            const std::unique_ptr<AVPacket, decltype(&av_packet_unref)> unref(packet.get(),
                                                                              &av_packet_unref);
            if (packet->stream_index == stream_->index)
                Decode(*packet, cues);
        }
        // av_read_frame returns a negative code at the end as well as on failure; just AVERROR_EOF
        // means everything was read.
        if (read != AVERROR_EOF)
            Fail(QStringLiteral("cannot be read to the end: %1").arg(AvErrorText(read)));
        // Refused cues are tolerated as long as one other cue came out; otherwise the first
        // problem becomes the error. Without any problem an empty list is returned.
        if (cues.isEmpty() && !firstError_.isEmpty())
            Fail(firstError_);
        CloseOpenEnds(cues);
        return cues;
    }

private:
    // Appends at most one cue per packet: a packet that fails, yields nothing or holds no visible
    // text adds none.
    void Decode(AVPacket& packet, QList<SrtCue>& cues) {
        AVSubtitle subtitle{};
        int got = 0;
        const int error = avcodec_decode_subtitle2(context_.get(), &subtitle, &got, &packet);
        // Some decoders refuse a cue that only clears the screen (SAMI's "&nbsp;"); a file of
        // which no cue decodes is refused as a whole.
        if (error < 0) {
            const QString problem = QStringLiteral("the cue at %1 s cannot be decoded: %2")
                                        .arg(Seconds(packet.pts), 0, 'f', 3)
                                        .arg(AvErrorText(error));
            qCInfo(lcFilmImport).noquote() << name_ << problem;
            if (firstError_.isEmpty())
                firstError_ = problem;
            return;
        }
        if (!got)
            return;
        const std::unique_ptr<AVSubtitle, decltype(&avsubtitle_free)> free(&subtitle,
                                                                           &avsubtitle_free);
        SrtCue cue;
        // Falls back to the decoding time when the packet has no presentation time; with neither,
        // Seconds gives 0.
        const int64_t pts = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
        // With an origin of 1.4 s a packet at 12.5 s is shown at 11.1 s; one from before the
        // origin is moved to 0.
        const double at = std::max(0.0, Seconds(pts) - origin_);
        cue.start = at + subtitle.start_display_time / 1000.0;
        // The packet's duration wins, then the decoder's display time in milliseconds, unless that
        // is UINT32_MAX, which stands for no known end. Failing both, the end equals the start,
        // the mark by which CloseOpenEnds finds the cue.
        cue.end = packet.duration > 0 ? at + Seconds(packet.duration)
                  : subtitle.end_display_time > subtitle.start_display_time &&
                          subtitle.end_display_time != UINT32_MAX
                      ? at + subtitle.end_display_time / 1000.0
                      : cue.start;
        // Bitmap rectangles match neither branch, so a cue made of pictures ends up without lines
        // and is dropped below.
        for (unsigned i = 0; i < subtitle.num_rects; ++i) {
            const AVSubtitleRect& rect = *subtitle.rects[i];
            if (rect.type == SUBTITLE_ASS && rect.ass)
                cue.lines += AssText::Lines(QString::fromUtf8(rect.ass));
            else if (rect.type == SUBTITLE_TEXT && rect.text)
                cue.lines += QString::fromUtf8(rect.text).split(QLatin1Char('\n'));
        }
        cue.lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
        if (cue.lines.isEmpty())
            return;
        // Tested before appending, so exactly MaxCues cues are still accepted.
        if (cues.size() == MaxCues)
            Fail(QStringLiteral("holds more than %1 cues").arg(MaxCues));
        cue.number = static_cast<int>(cues.size()) + 1;
        cues.append(cue);
    }

    // Needs the sort first, as an open cue looks only at its direct neighbour. Open cues at 5 and
    // 8 s end at 8 and, if the second is last, 10 s. When the neighbour starts at the same time,
    // the fixed length applies too, since ending there would leave the cue with no duration.
    static void CloseOpenEnds(QList<SrtCue>& cues) {
        std::stable_sort(cues.begin(), cues.end(),
                         [](const SrtCue& a, const SrtCue& b) { return a.start < b.start; });
        for (qsizetype i = 0; i < cues.size(); ++i) {
            if (cues[i].end > cues[i].start)
                continue;
            const bool next = i + 1 < cues.size() && cues[i + 1].start > cues[i].start;
            cues[i].end = next ? cues[i + 1].start : cues[i].start + OpenEndSeconds;
        }
    }

    // Ticks times the stream's time base: 2500 ticks of 1/1000 s are 2.5 s. A missing or negative
    // time gives 0.
    double Seconds(int64_t ticks) const {
        return ticks == AV_NOPTS_VALUE ? 0 : std::max(0.0, ticks * av_q2d(stream_->time_base));
    }

    void Check(int error) const {
        if (error < 0)
            Fail(AvErrorText(error));
    }

    [[noreturn]] void Fail(const QString& problem) const { throw SrtError(name_, 0, problem); }

    AVFormatContext* format_;
    AVStream* stream_;
    const QString& name_;
    double origin_;
    CodecContext context_;
    QString firstError_;
};

} // namespace

QString AvSubtitleReader::FormatOf(const QByteArray& utf8, const QString& fileName) {
    // As much as FFmpeg looks at itself; the probes read past its end up to the padding.
    QByteArray padded = utf8.first(std::min<qsizetype>(utf8.size(), ProbeBytes));
    // Taken before the padding is added, so the zero bytes are not probed as text.
    const int probed = static_cast<int>(padded.size());
    padded.append(QByteArray(AVPROBE_PADDING_SIZE, '\0'));
    const QByteArray name = fileName.toUtf8();
    AVProbeData probe{};
    probe.filename = name.constData();
    probe.buf = reinterpret_cast<unsigned char*>(padded.data());
    probe.buf_size = probed;
    int score = 0;
    // The 1 says the data is already at hand, which rules out demuxers that open their own source.
    // The score goes in as the mark to beat, so from 0 any positive match will do.
    const AVInputFormat* format = av_probe_input_format2(&probe, 1, &score);
    return format ? QString::fromLatin1(format->name) : QString();
}

QList<SrtCue> AvSubtitleReader::ReadText(const QByteArray& utf8, const QString& fileName,
                                         const QString& format) {
    const AvInput input = AvInput::OpenText(utf8, fileName, format);
    // The two -1 mean no wished stream and no related one; a negative result means there is no
    // subtitle stream.
    const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_SUBTITLE, -1, -1, nullptr, 0);
    if (stream < 0)
        throw SrtError(fileName, 0, QStringLiteral("holds no subtitles"));
    return SubtitleDecoder(input.get(), stream, fileName).Cues();
}

QList<SrtCue> AvSubtitleReader::ReadTrack(const QString& filmPath, int stream,
                                          const QString& name) {
    const AvInput input = AvInput::OpenFile(filmPath);
    // The index counts all streams of the film, not just the subtitle ones. The sign is tested
    // first because the cast would turn a negative index into a large number.
    if (stream < 0 || static_cast<unsigned>(stream) >= input.get()->nb_streams)
        throw SrtError(name, 0, QStringLiteral("no such track"));
    // The container's start counts in AV_TIME_BASE units, microseconds: 1400000 becomes an origin
    // of 1.4 s.
    const int64_t start = input.get()->start_time;
    const double origin = start == AV_NOPTS_VALUE ? 0 : static_cast<double>(start) / AV_TIME_BASE;
    return SubtitleDecoder(input.get(), stream, name, origin).Cues();
}

} // namespace tavora
