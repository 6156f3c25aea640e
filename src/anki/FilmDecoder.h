#pragma once

#include "anki/AvPointers.h"
#include "filmimport/AvInput.h"

#include <QString>
#include <stdexcept>

extern "C" {
#include <libavutil/avutil.h>
}

namespace tavora {

// A film that FFmpeg cannot open or decode; the text says why.
class FilmReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The frames of a film's best stream of one kind (sound or picture), decoded from a place on. Times
// are the film's own, as the player shows them: from the film's start, in seconds.
class FilmDecoder {
public:
    // Throws FilmReadError when the file cannot be opened or its stream has no decoder.
    FilmDecoder(const QString& path, AVMediaType type);

    // A film without a stream of the kind has nothing to decode.
    bool HasStream() const { return codec_ != nullptr; }
    AVCodecContext* Codec() const { return codec_.get(); }

    // The next frame read is at or a little before the time.
    void SeekTo(double seconds);
    // Decodes the next frame into `frame`; false at the film's end. Damaged packets are skipped.
    bool Next(AVFrame* frame);
    // Where the frame is in the film.
    double Seconds(const AVFrame* frame) const;

private:
    AvInput input_;
    int stream_ = -1;
    CodecPtr codec_;
    PacketPtr packet_;
    double startSeconds_ = 0; // the film's first time stamp
    bool draining_ = false;
};

} // namespace tavora
