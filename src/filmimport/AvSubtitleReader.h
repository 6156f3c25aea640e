#pragma once

#include "filmimport/SrtCue.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct AVFormatContext;

namespace tavora {

// Subtitle cues through FFmpeg's demuxers and decoders: SubRip, ASS/SSA, WebVTT, MicroDVD, SAMI
// ... as a text, or a text subtitle track of a film file (MKV, MP4 ...). Each cue has its start,
// its end and its text as a viewer reads it (see AssText), numbered by its place. Throws SrtError
// naming the file (or the film and track) when there is nothing to read as text subtitles.
class AvSubtitleReader {
public:
    // The name of the demuxer that reads a UTF-8 subtitle text ("srt", "ass", "webvtt",
    // "microdvd", "sami" ...); empty when none takes it. The file name's extension counts too.
    static QString FormatOf(const QByteArray& utf8, const QString& fileName);
    // The cues of a UTF-8 subtitle text, read by the demuxer named.
    static QList<SrtCue> ReadText(const QByteArray& utf8, const QString& fileName,
                                  const QString& format);
    // The cues of the text subtitle stream of index `stream` of a film file; `name` names the
    // track in messages.
    static QList<SrtCue> ReadTrack(const QString& filmPath, int stream, const QString& name);
};

} // namespace tavora
