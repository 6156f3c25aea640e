#pragma once

#include "core/MovieError.h"
#include "core/SessionPlayWindow.h"

namespace tavora {
class IVideoWindow;
class PlayWindowHost;
class PlayerSession;
} // namespace tavora

namespace lindel {

// The plain player's play window: the playback control alone, sized to the film and centred
// (again whenever the session applies a window size). It reports the control's open and errors
// to the session, a film that did not open to whoever listens to OpenFailed, and its clicks and
// keys to the console.
class TfrmPlayWindow : public tavora::SessionPlayWindow {
    Q_OBJECT
public:
    TfrmPlayWindow(tavora::PlayerSession& session, tavora::PlayWindowHost& host);

    tavora::TActiveMovie* Movie() const override { return ActMovie; }
    bool PlayerMissing() const override { return ActMovie == nullptr; }
    void OpenMovie(const QString& path) override;
    QString FilmKey() const override { return filmKey_; }
    void StopSubtitles() override {}
    void FitToMovie(int extraHeight) override;
    void RunResizeHandler() override;

    // The text the user sees when the control reports an error after the film has opened.
    QString LastError() const { return lastError_; }

signals:
    // The film did not open (queued after OpenMovie); the message names the file and why.
    void OpenFailed(const QString& message);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ActMovieOpenComplete();
    void ActMovieError(int code, const QString& description);
    void CentreOnScreen();
    void ReportFailedOpen(tavora::FilmFileProblem problem, int code, const QString& description);

    tavora::PlayerSession& session_;
    tavora::PlayWindowHost& host_;
    tavora::TActiveMovie* ActMovie = nullptr;
    tavora::IVideoWindow* VideoWindow = nullptr; // set only once the film has opened
    QString path_;
    QString filmKey_;
    QString lastError_;
    bool opened_ = false;
};

} // namespace lindel
