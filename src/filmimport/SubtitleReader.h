#pragma once

#include "filmimport/SrtReader.h"

#include <optional>

namespace tavora {

// A subtitle track a learner names as "FILM#N" (N its stream index) or "FILM#eng" (a language).
struct TrackSource {
    QString film;
    QString track;
};

// Reads the subtitles a learner names, of any kind: a subtitle file in any encoding and any
// format FFmpeg reads, or a text track inside a film file. SubRip files go through SrtReader,
// which names the line of a malformed cue where FFmpeg's reader would silently take a broken
// time line for text of the cue before; everything else through AvSubtitleReader. Tracks are
// UTF-8, as containers store text subtitles.
class SubtitleReader {
public:
    // Larger than any film's subtitles, fonts attached included; larger files are refused unread.
    static constexpr qint64 MaxFileBytes = 32 << 20;

    // Throws SrtError naming the file or track when it cannot be read as subtitles.
    static SrtFile Read(const QString& source, const SrtEncoding& encoding);
    // The cues of a subtitle file's bytes.
    static SrtFile Parse(const QByteArray& data, const QString& fileName,
                         const SrtEncoding& encoding);
    // The film and track a source names when it is no file of its own but a file followed by
    // "#" and a track.
    static std::optional<TrackSource> TrackOf(const QString& source);
};

} // namespace tavora
