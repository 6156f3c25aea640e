/*
 * Opens media through FFmpeg, from a file or from bytes in memory, as a movable object that closes
 * what it opened. For memory, OpenText gives the demuxer an I/O context whose callbacks, Read and
 * Seek, serve the bytes through a Memory. That Memory refers to the caller's byte array without
 * copying it, so the array must outlive the AvInput. Errors from FFmpeg become an SrtError with
 * its message.
 */
#include "filmimport/AvInput.h"

#include "filmimport/FilmImportLog.h"
#include "filmimport/SrtReader.h"

#include <QFile>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace tavora {
namespace {

constexpr int IoBufferSize = 32 * 1024;

void LogToCategory(void* object, int level, const char* format, va_list arguments) {
    // FFmpeg's levels rise with detail, so this drops everything less serious than a warning.
    if (level > AV_LOG_WARNING)
        return;
    char line[1024];
    int prefix = 1;
    av_log_format_line2(object, level, format, arguments, line, sizeof line, &prefix);
    qCDebug(lcFilmImport).noquote() << "ffmpeg:" << QString::fromUtf8(line).trimmed();
}

void RouteFfmpegLog() {
    // The callback is global to the process, so it is set once however many inputs are opened.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(&LogToCategory); });
}

} // namespace

struct AvInput::Memory {
    const QByteArray& text;
    qint64 at = 0;

    static int Read(void* opaque, uint8_t* buffer, int size) {
        auto* memory = static_cast<Memory*>(opaque);
        const qint64 left = memory->text.size() - memory->at;
        // FFmpeg expects this code at the end of the data, not a count of 0.
        if (left <= 0)
            return AVERROR_EOF;
        const int count = static_cast<int>(std::min<qint64>(left, size));
        std::memcpy(buffer, memory->text.constData() + memory->at, static_cast<size_t>(count));
        memory->at += count;
        return count;
    }

    static int64_t Seek(void* opaque, int64_t offset, int whence) {
        auto* memory = static_cast<Memory*>(opaque);
        const qint64 size = memory->text.size();
        // AVSEEK_FORCE is a flag that may be mixed into whence, so it is masked out first.
        // AVSEEK_SIZE asks for the length and moves nothing.
        switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return size;
        case SEEK_SET:
            break;
        case SEEK_CUR:
            offset += memory->at;
            break;
        case SEEK_END:
            offset += size;
            break;
        default:
            return AVERROR(EINVAL);
        }
        // The offset is absolute by now. In 100 bytes, SEEK_END with -10 gives 90; 100 itself is
        // allowed and makes the next Read report the end, while 101 is refused and the position
        // stays.
        if (offset < 0 || offset > size)
            return AVERROR(EINVAL);
        memory->at = offset;
        return offset;
    }
};

AvInput AvInput::OpenFile(const QString& path) {
    RouteFfmpegLog();
    AvInput input;
    const int error =
        avformat_open_input(&input.format_, QFile::encodeName(path).constData(), nullptr, nullptr);
    if (error < 0)
        throw SrtError(path, 0, QStringLiteral("cannot be opened: %1").arg(AvErrorText(error)));
    return input;
}

AvInput AvInput::OpenText(const QByteArray& text, const QString& name, const QString& format) {
    RouteFfmpegLog();
    const AVInputFormat* demuxer = av_find_input_format(format.toLatin1().constData());
    if (!demuxer)
        throw SrtError(name, 0, QStringLiteral("no reader for the format %1").arg(format));
    AvInput input;
    // On the heap, so the address given to the I/O context stays valid when the AvInput is moved.
    input.memory_ = std::make_unique<Memory>(Memory{text});
    auto* buffer = static_cast<unsigned char*>(av_malloc(IoBufferSize));
    input.io_ = avio_alloc_context(buffer, IoBufferSize, 0, input.memory_.get(), &Memory::Read,
                                   nullptr, &Memory::Seek);
    input.format_ = avformat_alloc_context();
    if (!buffer || !input.io_ || !input.format_)
        throw std::bad_alloc();
    // Must be set before opening, so that FFmpeg reads through it. A context supplied this way is
    // not freed by avformat_close_input, hence the work in the destructor.
    input.format_->pb = input.io_;
    // On failure FFmpeg frees the context itself.
    const int error =
        avformat_open_input(&input.format_, name.toUtf8().constData(), demuxer, nullptr);
    if (error < 0)
        throw SrtError(name, 0, QStringLiteral("cannot be read: %1").arg(AvErrorText(error)));
    return input;
}

// The source is left with null pointers, so its destructor releases nothing.
AvInput::AvInput(AvInput&& other) noexcept
    : format_(std::exchange(other.format_, nullptr)), io_(std::exchange(other.io_, nullptr)),
      memory_(std::move(other.memory_)) {}

AvInput::~AvInput() {
    // The format context goes first, since it still refers to io_.
    avformat_close_input(&format_);
    if (io_) {
        // Freed through the context because FFmpeg may have replaced the buffer allocated in
        // OpenText.
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
}

QString AvErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

} // namespace tavora
