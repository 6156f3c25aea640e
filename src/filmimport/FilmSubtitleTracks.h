#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace tavora {

// One subtitle track of a film file.
struct SubtitleTrack {
    int stream = 0;   // the stream's index in the file, as ffprobe numbers it ("FILM.mkv#2")
    QString language; // the film's language tag ("eng", "chi"), empty for none
    QString title;
    QString codec;     // FFmpeg's name: "subrip", "ass", "hdmv_pgs_subtitle" ...
    bool text = false; // false for pictures (PGS, VobSub, DVB), which cannot be read as text

    // "eng — English", "chi", "#3" when the film says nothing of it.
    QString Caption() const;
};

// The subtitle tracks inside a film file, as FFmpeg's demuxer lists them from the file's header.
class FilmSubtitleTracks {
public:
    // None when the film has none or cannot be opened (logged).
    static QList<SubtitleTrack> Of(const QString& filmPath);
    // The track a learner names: its stream index, or a language tag ("eng", "en", "chi", "zh"),
    // the first text track of that language. Throws SrtError naming `name` when there is no such
    // text track.
    static SubtitleTrack Find(const QList<SubtitleTrack>& tracks, const QString& choice,
                              const QString& name);
    // The text tracks to propose: the first English one; a Traditional Chinese one before any
    // other Chinese one.
    static std::optional<SubtitleTrack> English(const QList<SubtitleTrack>& tracks);
    static std::optional<SubtitleTrack> Chinese(const QList<SubtitleTrack>& tracks);
};

} // namespace tavora
