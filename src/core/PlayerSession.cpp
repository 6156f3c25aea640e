#include "core/PlayerSession.h"

#include "core/Layout.h"
#include "core/SessionPlayWindow.h"
#include "media/ActiveMovie.h"
#include "platform/ErrorReport.h"
#include "platform/MessagePump.h"

#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <stdexcept>

namespace tavora {

PlayerSession::PlayerSession(PlayWindowFactory factory, QObject* parent)
    : QObject(parent), factory_(std::move(factory)), scanTimer_(new QTimer(this)),
      positionTimer_(new QTimer(this)) {
    scanTimer_->setInterval(ScanAcceleration::FirstInterval);
    positionTimer_->setInterval(PositionInterval);
    connect(scanTimer_, &QTimer::timeout, this, Guarded(this, &PlayerSession::ScanTimerTimer));
    connect(positionTimer_, &QTimer::timeout, this,
            Guarded(this, &PlayerSession::PositionTimerTimer));
}

PlayerSession::~PlayerSession() {
    for (const QPointer<SessionPlayWindow>& window : playWindows_)
        delete window.data();
}

// The guarded window is read once per call: for the compiler each read of a QPointer may be null.
TActiveMovie* PlayerSession::Movie() const {
    SessionPlayWindow* window = playWindow_;
    return window ? window->Movie() : nullptr;
}

QString PlayerSession::FilmKey() const {
    SessionPlayWindow* window = playWindow_;
    return window ? window->FilmKey() : QString();
}

void PlayerSession::Open(const QString& path) {
    SessionPlayWindow* window = factory_(*this);
    playWindow_ = window;
    std::erase(playWindows_, nullptr);
    playWindows_.push_back(window);
    if (window->PlayerMissing()) {
        emit PlayerMissing();
        return;
    }
    ConnectMovie();
    window->OpenMovie(path);
}

void PlayerSession::ConnectMovie() {
    TActiveMovie* movie = Movie();
    connect(movie, &TActiveMovie::OnStateChange, this,
            [this](int, int newState) { emit StateChanged(newState); });
    connect(movie, &TActiveMovie::OnPositionChange, this,
            [this](double, double newPosition) { emit PositionJumped(newPosition); });
}

void PlayerSession::Close() {
    emit FilmClosing();
    if (SessionPlayWindow* window = playWindow_) {
        EnableMediaControls(false);
        window->StopSubtitles();
        if (TActiveMovie* movie = window->Movie()) {
            try {
                movie->SetFileName({});
            } catch (const std::exception&) {
                // The window goes anyway; a control that fails to let go changes nothing here.
            }
        }
        // The control's last events (state, position) reach the window before it goes.
        PumpMessages();
        if (playWindow_)
            playWindow_->deleteLater();
    }
    EnableMediaControls(false);
}

void PlayerSession::CloseForExit() {
    if (!playWindow_)
        return;
    try {
        playWindow_->close();
    } catch (const std::exception&) {
        // The program is ending; the window goes with it.
    }
    playWindow_ = nullptr;
}

void PlayerSession::BeginOpenComplete() {
    EnableMediaControls(false);
    TActiveMovie* movie = Movie();
    movie->SetSelectionStart(0);
    movie->SetSelectionEnd(movie->Duration());
    ApplyRepeatAndVolume();
}

void PlayerSession::EndOpenComplete() {
    SetWindowSize(0);
    TActiveMovie* movie = Movie();
    emit FilmTimesKnown(movie->Duration(), movie->SelectionStart(), movie->SelectionEnd());
    EnableMediaControls(true);
    emit StateChanged(movie->CurrentState());
}

void PlayerSession::ApplyRepeatAndVolume() {
    SetRepeat(repeat_);
    SetVolumeStep(volumeStep_);
}

void PlayerSession::EnableMediaControls(bool enabled) {
    mediaControlsEnabled_ = enabled;
    if (enabled)
        positionTimer_->start();
    else
        positionTimer_->stop();
    emit MediaControlsEnabledChanged(enabled);
}

void PlayerSession::Play() {
    if (TActiveMovie* movie = Movie())
        movie->Run();
}

void PlayerSession::Pause() {
    if (TActiveMovie* movie = Movie())
        movie->Pause();
}

void PlayerSession::Stop() {
    if (TActiveMovie* movie = Movie())
        movie->Stop();
}

void PlayerSession::GoToSelectionStart() {
    if (TActiveMovie* movie = Movie())
        movie->SetCurrentPosition(movie->SelectionStart());
}

void PlayerSession::GoToSelectionEnd() {
    if (TActiveMovie* movie = Movie())
        movie->SetCurrentPosition(movie->SelectionEnd());
}

void PlayerSession::Seek(double seconds) {
    if (TActiveMovie* movie = Movie())
        movie->SetCurrentPosition(seconds);
}

void PlayerSession::PlayFullScreen() {
    TActiveMovie* movie = Movie();
    if (!movie)
        return;
    movie->Pause();
    movie->SetFullScreenMode(true);
    movie->Run();
    movie->SetFullScreenMode(false);
}

void PlayerSession::ScanStepOnce() {
    TActiveMovie* movie = Movie();
    if (!movie)
        return;
    const double position = movie->CurrentPosition();
    const double next = scanBackward_ ? std::max(0.0, position - scan_.Step())
                                      : std::min(movie->Duration(), position + scan_.Step());
    movie->SetCurrentPosition(next);
}

void PlayerSession::ScanPress(bool backward) {
    if (!Movie())
        return;
    scanBackward_ = backward;
    scanTimer_->start();
    ScanStepOnce();
}

void PlayerSession::ScanTimerTimer() {
    ScanStepOnce();
    scan_.Tick();
    scanTimer_->setInterval(scan_.Interval());
}

void PlayerSession::ScanRelease() {
    scanTimer_->stop();
    scan_.Reset();
    scanTimer_->setInterval(scan_.Interval());
}

void PlayerSession::PositionTimerTimer() {
    TActiveMovie* movie = Movie();
    if (!mediaControlsEnabled_ || !movie)
        return;
    try {
        emit PositionRead(movie->CurrentPosition());
    } catch (const std::exception&) {
        // The next tick reads again.
    }
}

void PlayerSession::SetRate(int tenths) {
    if (TActiveMovie* movie = Movie())
        movie->SetRate(tenths / 10.0);
}

void PlayerSession::SetVolumeStep(int step) {
    volumeStep_ = std::clamp(step, 0, VolumeSteps - 1);
    emit VolumeStepChanged(volumeStep_);
    TActiveMovie* movie = Movie();
    if (!movie)
        return;
    try {
        movie->SetVolume(VolumeTable[volumeStep_]);
    } catch (const std::exception&) {
        emit VolumeRefused();
    }
}

void PlayerSession::SetRepeat(bool on) {
    repeat_ = on;
    if (TActiveMovie* movie = Movie())
        movie->SetPlayCount(on ? 0 : 1);
}

void PlayerSession::MarkSelectionStart() {
    if (TActiveMovie* movie = Movie()) {
        movie->SetSelectionStart(movie->CurrentPosition());
        emit SelectionChanged(movie->SelectionStart(), movie->SelectionEnd());
    }
}

void PlayerSession::MarkSelectionEnd() {
    if (TActiveMovie* movie = Movie()) {
        movie->SetSelectionEnd(movie->CurrentPosition());
        emit SelectionChanged(movie->SelectionStart(), movie->SelectionEnd());
    }
}

void PlayerSession::CancelSelection() {
    TActiveMovie* movie = Movie();
    if (!movie)
        return;
    const double position = movie->CurrentPosition();
    movie->SetSelectionStart(0);
    movie->SetSelectionEnd(movie->Duration());
    if (movie->CurrentState() == TActiveMovie::Running)
        movie->SetCurrentPosition(position);
    emit SelectionChanged(movie->SelectionStart(), movie->SelectionEnd());
}

void PlayerSession::PlayPassage(double start, double end) {
    TActiveMovie* movie = Movie();
    if (!movie)
        return;
    if (start == end) {
        movie->SetCurrentPosition(start);
        return;
    }
    movie->Stop();
    movie->SetSelectionStart(start);
    movie->SetSelectionEnd(end);
    movie->Run();
    emit SelectionChanged(movie->SelectionStart(), movie->SelectionEnd());
}

void PlayerSession::SetWindowSize(int size) {
    windowSize_ = size;
    ApplyWindowSize();
}

void PlayerSession::ApplyWindowSize() {
    SessionPlayWindow* window = playWindow_;
    TActiveMovie* movie = Movie();
    if (!window || !movie)
        return;
    movie->SetMovieWindowSize(windowSize_);
    window->FitToMovie(0);
    window->move(Layout::KeptOnScreen(window->frameGeometry(), window->screen()->size()));
    emit WindowSizeApplied(windowSize_);
    window->RunResizeHandler();
}

} // namespace tavora
