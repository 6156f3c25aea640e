/*
 * Stands between the console and the play window: commands are passed to the window's movie
 * control, and the control's events and two timers come back as signals. The control is looked up
 * through the guarded window pointer for each command, and most commands do nothing when there is
 * none. Open makes the window, connects its events and then loads the film; BeginOpenComplete and
 * EndOpenComplete finish the opening, in that order and with a control present. Volume step and
 * repeat are held here as well as in the control, so they carry over to the next film.
 */
#include "core/PlayerSession.h"

#include "core/CoreLog.h"
#include "core/ScreenPlacement.h"
#include "core/SessionPlayWindow.h"
#include "media/ActiveMovie.h"
#include "platform/ErrorReport.h"
#include "platform/MessagePump.h"

#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <stdexcept>
#include <utility>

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

// The list also holds windows that playWindow_ no longer points to. A window already freed reads
// as null, and deleting null does nothing.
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

double PlayerSession::Duration() const {
    const TActiveMovie* movie = Movie();
    return movie ? movie->Duration() : 0;
}

double PlayerSession::Position() const {
    const TActiveMovie* movie = Movie();
    return movie ? movie->CurrentPosition() : 0;
}

int PlayerSession::State() const {
    const TActiveMovie* movie = Movie();
    return movie ? movie->CurrentState() : TActiveMovie::Stopped;
}

double PlayerSession::SelectionStart() const {
    const TActiveMovie* movie = Movie();
    return movie ? movie->SelectionStart() : 0;
}

double PlayerSession::SelectionEnd() const {
    const TActiveMovie* movie = Movie();
    return movie ? movie->SelectionEnd() : 0;
}

bool PlayerSession::HasPicture() const {
    const TActiveMovie* movie = Movie();
    TFilterGraph* graph = movie ? movie->FilterGraph() : nullptr;
    return graph && graph->QueryBasicVideo();
}

QImage PlayerSession::GrabShownPicture(int inset) const {
    SessionPlayWindow* window = playWindow_;
    const TActiveMovie* movie = Movie();
    if (!window || !movie)
        return {};
    // The grab paints the window itself, so what it copies is the picture now shown. What lies
    // beyond the window's edge stays black, as an uncovered screen would give nothing.
    window->raise();
    window->repaint();
    // The inset moves the area without shrinking it, so the right and bottom parts can reach past
    // the window; the intersection below trims them and the black fill shows there.
    const QRect area(movie->mapTo(window, QPoint(inset, inset)), movie->size());
    QImage image(movie->size(), QImage::Format_RGB888);
    image.fill(Qt::black);
    QPainter painter(&image);
    QPixmap shown = window->grab(area & window->rect());
    // With a ratio of 1 the pixmap is drawn pixel for pixel instead of being scaled down by the
    // screen's factor.
    shown.setDevicePixelRatio(1);
    painter.drawPixmap(0, 0, shown);
    return image;
}

std::optional<QByteArray> PlayerSession::CurrentImage() const {
    const TActiveMovie* movie = Movie();
    TFilterGraph* graph = movie ? movie->FilterGraph() : nullptr;
    IBasicVideo* video = graph ? graph->QueryBasicVideo() : nullptr;
    // The image is fetched in two calls: a null buffer asks for the size, then the second call
    // fills a buffer of that size. The second call may update `size`, hence the truncation at the
    // end.
    int32_t size = 0;
    if (!video || !video->GetCurrentImage(&size, nullptr))
        return std::nullopt;
    QByteArray dib(size, '\0');
    if (!video->GetCurrentImage(&size, dib.data()))
        return std::nullopt;
    dib.truncate(size);
    return dib;
}

void PlayerSession::Open(const QString& path) {
    SessionPlayWindow* window = factory_(*this);
    // Must be set before ConnectMovie, which finds the control through this pointer.
    playWindow_ = window;
    // Windows freed since the last film have become null entries; dropping them keeps the list
    // from growing with each film opened.
    std::erase(playWindows_, nullptr);
    playWindows_.push_back(window);
    if (window->PlayerMissing()) {
        emit PlayerMissing();
        return;
    }
    // Connecting before the film is loaded lets the session hear the events raised during loading.
    ConnectMovie();
    window->OpenMovie(path);
}

void PlayerSession::ConnectMovie() {
    TActiveMovie* movie = Movie();
    connect(movie, &TActiveMovie::OnStateChange, this,
            [this](int, int newState) { emit StateChanged(newState); });
    connect(movie, &TActiveMovie::OnPositionChange, this,
            [this](double, double newPosition) { emit PositionJumped(newPosition); });
    // Connected after the StateChanged forwarder, and Qt calls slots in connection order, so
    // listeners learn of the stop before the end of the film is considered.
    connect(movie, &TActiveMovie::OnStateChange, this,
            [this](int, int newState) { ReportEndOfFilm(newState); });
}

void PlayerSession::ReportEndOfFilm(int state) {
    // At the film's end the control stops and reads exactly its length.
    if (state != TActiveMovie::Stopped || Position() != Duration())
        return;
    // Queued so that listeners run after the control's own event has returned and are free to
    // close the film or open another. HasFilm is asked again because the film may have closed in
    // the meantime.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (HasFilm())
                emit FilmEnded();
        },
        Qt::QueuedConnection);
}

void PlayerSession::Close() {
    // Sent while the control still has its film, so listeners can read it one last time and
    // dialogs can close.
    emit FilmClosing();
    if (SessionPlayWindow* window = playWindow_) {
        // Stops the position timer before the control gives up its film.
        EnableMediaControls(false);
        window->StopSubtitles();
        if (TActiveMovie* movie = window->Movie()) {
            try {
                movie->SetFileName({});
            } catch (const std::exception& error) {
                // The window goes anyway; a control that fails to let go changes nothing here.
                qCWarning(lcCore) << "the control did not let the film go:" << error.what();
            }
        }
        // The control's last events (state, position) reach the window before it goes.
        PumpMessages();
        // Off the screen at once; freed once its own events have run.
        if (playWindow_) {
            // The member is read again instead of using `window`, because the messages just pumped
            // may have freed it.
            playWindow_->hide();
            playWindow_->deleteLater();
        }
    }
    // Reached without a window too, so listeners are told in either case; after pumping, it also
    // undoes any enabling that happened meanwhile.
    EnableMediaControls(false);
}

void PlayerSession::CloseForExit() {
    if (!playWindow_)
        return;
    try {
        playWindow_->close();
    } catch (const std::exception& error) {
        // The program is ending; the window goes with it.
        qCWarning(lcCore) << "the play window did not close:" << error.what();
    }
    // Later commands now find no control and do nothing. The window itself stays in playWindows_
    // and is freed by the destructor at the latest.
    playWindow_ = nullptr;
}

void PlayerSession::BeginOpenComplete(OpenedFilm film) {
    EnableMediaControls(false);
    // Only this kind of film has its selection and play count set here; for others both are left
    // as they are. The volume below is applied to every film.
    if (film == OpenedFilm::WholeFilmRepeated) {
        SelectBetween(0, Duration());
        SetRepeat(repeat_);
    }
    SetVolumeStep(volumeStep_);
}

void PlayerSession::EndOpenComplete() {
    SetWindowSize(0);
    TActiveMovie* movie = Movie();
    // Length and selection are announced before the controls are enabled, so listeners have the
    // times before the first position reading arrives.
    emit FilmTimesKnown(movie->Duration(), movie->SelectionStart(), movie->SelectionEnd());
    EnableMediaControls(true);
    emit StateChanged(movie->CurrentState());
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
    // The target is held within the film: with a step of 5, going back from 3 gives 0, and going
    // forward from 98 in a film of 100 gives 100.
    const double next = scanBackward_ ? std::max(0.0, position - scan_.Step())
                                      : std::min(movie->Duration(), position + scan_.Step());
    movie->SetCurrentPosition(next);
}

void PlayerSession::ScanPress(bool backward) {
    if (!Movie())
        return;
    scanBackward_ = backward;
    scanTimer_->start();
    // The first step is taken at once; the timer alone would leave the press unanswered for a
    // whole interval.
    ScanStepOnce();
}

void PlayerSession::ScanTimerTimer() {
    ScanStepOnce();
    // Ticking after the step means a new step size or interval takes effect from the next timeout.
    scan_.Tick();
    scanTimer_->setInterval(scan_.Interval());
}

void PlayerSession::ScanRelease() {
    scanTimer_->stop();
    // Ends the acceleration, so the next press begins again at the starting pace.
    scan_.Reset();
    scanTimer_->setInterval(scan_.Interval());
}

void PlayerSession::PositionTimerTimer() {
    if (mediaControlsEnabled_ && HasFilm())
        emit PositionRead(Position());
}

void PlayerSession::SetRate(int tenths) {
    // The rate comes in tenths: 15 plays at 1.5 times normal speed.
    if (TActiveMovie* movie = Movie())
        movie->SetRate(tenths / 10.0);
}

void PlayerSession::SetVolumeStep(int step) {
    // Clamping keeps the index inside VolumeTable. The step is stored and announced even without a
    // film, and BeginOpenComplete applies it to the next one.
    volumeStep_ = std::clamp(step, 0, VolumeSteps - 1);
    emit VolumeStepChanged(volumeStep_);
    TActiveMovie* movie = Movie();
    if (!movie)
        return;
    // A refusal stays here instead of reaching the caller: the step remains as chosen and
    // VolumeRefused reports it.
    try {
        movie->SetVolume(VolumeTable[volumeStep_]);
    } catch (const std::exception& error) {
        qCWarning(lcCore) << "the control refused the volume:" << error.what();
        emit VolumeRefused();
    }
}

void PlayerSession::SetRepeat(bool on) {
    repeat_ = on;
    if (savedPlayCount_)
        return; // the override's count holds until it ends
    // A count of 0 repeats without end, 1 plays once.
    if (TActiveMovie* movie = Movie())
        movie->SetPlayCount(on ? 0 : 1);
}

void PlayerSession::OverridePlayCount(int count) {
    TActiveMovie* movie = Movie();
    if (!movie)
        return;
    // Only the first override saves the count, so overriding with 3 and then 5 still restores the
    // count from before both.
    if (!savedPlayCount_)
        savedPlayCount_ = movie->PlayCount();
    movie->SetPlayCount(count);
}

void PlayerSession::EndPlayCountOverride() {
    // Emptied even when no film is open, so an old count cannot be applied to a later film.
    const std::optional<int> saved = std::exchange(savedPlayCount_, std::nullopt);
    if (TActiveMovie* movie = Movie(); movie && saved)
        movie->SetPlayCount(*saved);
}

void PlayerSession::SelectBetween(double one, double other) {
    // The control stops at SelectionEnd and starts again from SelectionStart: with the end
    // before the start it would stand still at the end.
    TActiveMovie* movie = Movie();
    // Either order is accepted: 50 and 20 select from 20 to 50. The pair refers to the two
    // parameters, which outlive its use here. Callers must make sure a control exists.
    const auto [start, end] = std::minmax(one, other);
    movie->SetSelectionStart(start);
    movie->SetSelectionEnd(end);
}

void PlayerSession::MarkSelectionStart() {
    if (TActiveMovie* movie = Movie()) {
        // Marking a start past the present end swaps the two: at 50 with an end of 30, the
        // selection becomes 30 to 50. The signal then carries the values read back from the
        // control.
        SelectBetween(movie->CurrentPosition(), movie->SelectionEnd());
        emit SelectionChanged(movie->SelectionStart(), movie->SelectionEnd());
    }
}

void PlayerSession::MarkSelectionEnd() {
    if (TActiveMovie* movie = Movie()) {
        SelectBetween(movie->SelectionStart(), movie->CurrentPosition());
        emit SelectionChanged(movie->SelectionStart(), movie->SelectionEnd());
    }
}

void PlayerSession::CancelSelection() {
    TActiveMovie* movie = Movie();
    if (!movie)
        return;
    // Read before the selection changes, and restored if the film is running, so playback goes on
    // from where it was.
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
    // Equal times mean a single point: the film moves there, while its selection and its running
    // or stopped state are left alone.
    if (start == end) {
        movie->SetCurrentPosition(start);
        return;
    }
    PlaySpan(start, end);
    emit SelectionChanged(movie->SelectionStart(), movie->SelectionEnd());
}

void PlayerSession::SetSelection(double start, double end) {
    TActiveMovie* movie = Movie();
    if (!movie)
        return;
    // Sends no SelectionChanged; PlayPassage, which gets here through PlaySpan, sends it itself.
    SelectBetween(start, end);
}

void PlayerSession::PlaySpan(double start, double end) {
    TActiveMovie* movie = Movie();
    if (!movie)
        return;
    SetSelection(start, end);
    // Stopped first so that Run begins the new span afresh, even if the film was already running.
    movie->Stop();
    movie->Run();
}

void PlayerSession::SetWindowSize(int size) {
    // Remembered even when no window is open; EndOpenComplete sets it back to 0 for each film.
    windowSize_ = size;
    ApplyWindowSize();
}

void PlayerSession::ApplyWindowSize() {
    SessionPlayWindow* window = playWindow_;
    TActiveMovie* movie = Movie();
    if (!window || !movie)
        return;
    // The order matters: the window is fitted to the control's new size, and only then is its
    // frame known well enough to be moved onto the screen. Listeners and the resize handler come
    // last, when size and place are settled.
    movie->SetMovieWindowSize(windowSize_);
    window->FitToMovie(0);
    window->move(KeptOnScreen(window->frameGeometry(), window->screen()->size()));
    emit WindowSizeApplied(windowSize_);
    window->RunResizeHandler();
}

} // namespace tavora
