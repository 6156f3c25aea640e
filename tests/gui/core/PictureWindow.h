#pragma once

// The smallest play window a player can have: it only shows the picture and completes the open
// as every player does. For tests of the session and the shared dialogs without a console.

#include "core/PlayerSession.h"
#include "core/SessionPlayWindow.h"
#include "media/ActiveMovie.h"

namespace tavora::test {

class PictureWindow : public SessionPlayWindow {
public:
    explicit PictureWindow(PlayerSession& session) : movie_(new TActiveMovie(this)) {
        QObject::connect(movie_, &TActiveMovie::OnOpenComplete, this, [this, &session] {
            session.BeginOpenComplete();
            FitToMovie(0);
            session.EndOpenComplete();
        });
    }
    TActiveMovie* Movie() const override { return movie_; }
    bool PlayerMissing() const override { return false; }
    void OpenMovie(const QString& path) override {
        show();
        movie_->SetFileName(path);
    }
    QString FilmKey() const override { return QStringLiteral("film.mpg"); }
    void StopSubtitles() override {}
    void FitToMovie(int extraHeight) override {
        resize(movie_->width(), movie_->height() + extraHeight);
    }
    void RunResizeHandler() override {}

private:
    TActiveMovie* movie_;
};

} // namespace tavora::test
