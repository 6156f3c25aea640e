#pragma once

#include <QString>
#include <QWidget>

namespace tavora {

class TActiveMovie;

// The window in which the session's film plays, as the session drives it. Each player has its
// own; the session creates it through a factory and reaches it only through this.
class SessionPlayWindow : public QWidget {
public:
    using QWidget::QWidget;

    // The playback control; null when the control could not be created (PlayerMissing).
    virtual TActiveMovie* Movie() const = 0;
    virtual bool PlayerMissing() const = 0;
    // Reads the film's settings and hands the file to the control; the open completes later.
    virtual void OpenMovie(const QString& path) = 0;
    // FilmKey of the film given to OpenMovie.
    virtual QString FilmKey() const = 0;
    // Stops showing subtitles for good: they count as not loaded and the tick stops.
    virtual void StopSubtitles() = 0;
    // Gives the window the control's own size plus the subtitle panel (and extraHeight), then
    // lets the control fill the client area above the panel again.
    virtual void FitToMovie(int extraHeight) = 0;
    // Lays out the parts that depend on the window's size.
    virtual void RunResizeHandler() = 0;
};

} // namespace tavora
