#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

struct AVFormatContext;
struct AVIOContext;

namespace tavora {

// A file opened by FFmpeg's demuxers: a film file by its path, or a text held in memory read by
// the demuxer named. Throws SrtError naming `name` when FFmpeg cannot open it. FFmpeg's own
// messages go to the filmimport log, not to stderr.
class AvInput {
public:
    static AvInput OpenFile(const QString& path);
    // `text` must outlive the input.
    static AvInput OpenText(const QByteArray& text, const QString& name, const QString& format);

    AvInput(AvInput&&) noexcept;
    ~AvInput();

    AVFormatContext* get() const { return format_; }

private:
    struct Memory;
    AvInput() = default;

    AVFormatContext* format_ = nullptr;
    AVIOContext* io_ = nullptr;
    std::unique_ptr<Memory> memory_;
};

// FFmpeg's message for an error code.
QString AvErrorText(int code);

} // namespace tavora
