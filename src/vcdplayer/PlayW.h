#pragma once

#include "core/SessionPlayWindow.h"

namespace tavora {
class IVideoWindow;
class PlayWindowHost;
class PlayerSession;
} // namespace tavora

namespace lindel {

// The plain player's play window: the playback control alone, sized to the film and centred.
// It reports the control's open and errors to the session and its clicks and keys to the
// console.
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

    // The text the user sees when the control reports an error.
    QString LastError() const { return lastError_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ActMovieOpenComplete();
    void ActMovieError(int code, const QString& description);
    void CentreOnScreen();

    tavora::PlayerSession& session_;
    tavora::PlayWindowHost& host_;
    tavora::TActiveMovie* ActMovie = nullptr;
    tavora::IVideoWindow* VideoWindow = nullptr; // set only once the film has opened
    QString filmKey_;
    QString lastError_;
};

} // namespace lindel
