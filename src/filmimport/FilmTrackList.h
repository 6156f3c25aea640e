#pragma once

#include "filmimport/FilmSubtitleTracks.h"

#include <QTreeWidget>
#include <optional>

namespace tavora {

// The subtitle tracks inside the chosen film, one row each: number, language and title, format,
// and for a picture track why it cannot be used.
class FilmTrackList : public QTreeWidget {
    Q_OBJECT
public:
    explicit FilmTrackList(QWidget* parent = nullptr);

    void Show(const QList<SubtitleTrack>& tracks);
    // The selected track when it is a text track.
    std::optional<SubtitleTrack> SelectedText() const;

private:
    QList<SubtitleTrack> tracks_;
};

} // namespace tavora
