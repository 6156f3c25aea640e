#include "media/ActiveMovie.h"

#include "media/FullScreenView.h"
#include "media/MediaLog.h"
#include "media/MovieSizeRule.h"
#include "media/MpvClient.h"
#include "media/MpvFilterGraph.h"
#include "media/MpvLibrary.h"
#include "media/MpvProperties.h"
#include "media/MpvVideoRenderer.h"
#include "media/VolumeScale.h"
#include "platform/ErrorReport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace tavora {
namespace {

namespace prop = mpv_property;

constexpr int16_t kCannotPlay = 613;
const QString kErrorSource = QStringLiteral("ActiveMovie");
constexpr double kMinRate = 0.01;
constexpr double kMaxRate = 100.0;

} // namespace

struct TActiveMovie::Engine {
    explicit Engine(TActiveMovie* control);
    ~Engine();

    void DrainEvents();
    void HandleEvent(const mpv_event& event);
    void FileLoaded();
    void CompleteOpen();
    void FileEnded(const mpv_event_end_file& end);
    void PropertyChanged(const mpv_event_property& property);
    // Tells the renderer where the pictures go and their size: the control's window at its
    // size, or the widgets at the film's (none until the film's video and size are known).
    void ShareFilmSize();
    void CloseFullScreen();
    // A new picture is ready: the control and the full-screen view paint it.
    void Show();
    // The control painted: a picture not painted before counts as shown.
    void Painted();
    // Logs how many of the open film's frames were drawn and shown, and how many libmpv
    // dropped; before the film is closed, while libmpv still counts them.
    void LogFrames() const;

    void Open(const QString& fileName);
    void Unload();
    void SetState(int newState);
    void SeekTo(double seconds);
    void CheckSelectionEnd();
    bool AtSelectionEnd() const;
    void ShowFullScreen();

    TActiveMovie* control; // null for a control made ahead of its widget (see Preload)
    // Members go in reverse order: the renderer and the graph use the handle, so they are
    // declared after it and released before it.
    MpvClient mpv;
    MpvVideoRenderer renderer;
    std::unique_ptr<MpvFilterGraph> graph;
    QPointer<FullScreenView> fullScreen;

    QString fileName;
    int64_t entryId = -1;      // the playlist entry of the file last handed to libmpv
    int64_t startedEntry = -1; // the entry libmpv last started
    // Closed: no file. Loading: handed to libmpv. Sizing: loaded, waiting for the picture's
    // size. Open: open complete. Changed only by SetPhase.
    enum class Phase { Closed, Loading, Sizing, Open };
    Phase phase = Phase::Closed;
    void SetPhase(Phase next) { phase = next; }
    bool Loaded() const { return phase == Phase::Open; }
    // Loading ahead of its control (see Preload): what libmpv reports waits in its queue until
    // the control is given this file.
    bool held = false;
    QString preloaded;
    bool hasVideo = false;
    QSize filmSize;
    bool newPicture = false;
    int64_t picturesShown = 0;

    int state = Stopped;
    int controlCalls = 0; // Run/Pause/Stop/FileName calls, to see whether a handler acted
    double duration = 0;
    double selectionStart = 0;
    double selectionEnd = 0;
    int playCount = 1;
    int playsDone = 0;
    double rate = 1.0;
    int volume = 0;
    int windowSize = MovieSizeRule::FilmSize;
    bool fullScreenMode = false;

    std::optional<double> pinned; // the position read back instead of libmpv's
    bool seekPending = false;
    double timePos = 0;
    bool eofReached = false;

    bool enableContextMenu = true;
    bool showDisplay = true;
    bool showControls = true;
    bool showPositionControls = true;
    bool showSelectionControls = true;
    bool showTracker = true;
};

TActiveMovie::Engine::Engine(TActiveMovie* owner)
    : control(owner), mpv([this] { DrainEvents(); }), renderer(mpv.Handle(), [this] { Show(); }) {
    mpv.Observe(prop::TimePos, MPV_FORMAT_DOUBLE);
    mpv.Observe(prop::EofReached, MPV_FORMAT_FLAG);
    mpv.Observe(prop::DisplayWidth, MPV_FORMAT_INT64);
    mpv.Observe(prop::DisplayHeight, MPV_FORMAT_INT64);
}

TActiveMovie::Engine::~Engine() {
    LogFrames();
    CloseFullScreen();
}

void TActiveMovie::Engine::DrainEvents() {
    // A handler of a signal may delete the control; stop touching it then.
    if (held)
        return;
    const QPointer<TActiveMovie> alive(control);
    while (alive) {
        const mpv_event* event = mpv.NextEvent();
        if (!event)
            break;
        // A handler's error is reported; the events after it are still handled.
        RunGuarded([&] { HandleEvent(*event); });
    }
}

void TActiveMovie::Engine::HandleEvent(const mpv_event& event) {
    switch (event.event_id) {
    case MPV_EVENT_START_FILE:
        startedEntry = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
        break;
    case MPV_EVENT_FILE_LOADED:
        if (startedEntry == entryId && phase == Phase::Loading)
            FileLoaded();
        break;
    case MPV_EVENT_END_FILE:
        FileEnded(*static_cast<const mpv_event_end_file*>(event.data));
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        seekPending = false;
        if (state == Running)
            pinned.reset();
        CheckSelectionEnd();
        break;
    case MPV_EVENT_PROPERTY_CHANGE:
        PropertyChanged(*static_cast<const mpv_event_property*>(event.data));
        break;
    default:
        break;
    }
}

void TActiveMovie::Engine::FileLoaded() {
    const QString videoTrack = mpv.String(prop::VideoTrack);
    hasVideo = !videoTrack.isEmpty() && videoTrack != QLatin1String("no");
    filmSize = QSize(int(mpv.Int(prop::DisplayWidth).value_or(0)),
                     int(mpv.Int(prop::DisplayHeight).value_or(0)));
    ShareFilmSize();
    SetPhase(Phase::Sizing);
    // The picture's size is known once its first frame is decoded; the control sizes itself
    // to it before reporting the open complete.
    if (!hasVideo || !filmSize.isEmpty())
        CompleteOpen();
}

void TActiveMovie::Engine::CompleteOpen() {
    SetPhase(Phase::Open);
    duration = std::max(0.0, mpv.Double(prop::Duration).value_or(0.0));
    selectionStart = 0;
    selectionEnd = duration;
    graph = std::make_unique<MpvFilterGraph>(control, mpv.Handle(), hasVideo);
    pinned = 0.0;
    timePos = 0;
    eofReached = false;
    playsDone = 0;
    control->SetMovieWindowSize(windowSize);

    const int64_t openedEntry = entryId;
    const int callsBefore = ++controlCalls;
    const QPointer<TActiveMovie> alive(control);
    emit control->OnOpenComplete();
    if (alive && entryId == openedEntry && controlCalls == callsBefore && state == Stopped)
        control->Run();
}

void TActiveMovie::Engine::FileEnded(const mpv_event_end_file& end) {
    if (end.playlist_entry_id != entryId)
        return; // a file replaced or closed on purpose
    if (end.reason != MPV_END_FILE_REASON_ERROR && end.reason != MPV_END_FILE_REASON_EOF)
        return;
    const QString description = QString::fromUtf8(mpv_error_string(end.error));
    const bool failed = end.reason == MPV_END_FILE_REASON_ERROR;
    entryId = -1;
    const QPointer<TActiveMovie> alive(control);
    Unload();
    if (failed && alive) {
        bool cancelDisplay = false;
        emit control->OnError(kCannotPlay, description, kErrorSource, cancelDisplay);
    }
}

void TActiveMovie::Engine::PropertyChanged(const mpv_event_property& property) {
    const QLatin1String name(property.name);
    if (name == QLatin1String(prop::TimePos)) {
        timePos = property.format == MPV_FORMAT_DOUBLE ? *static_cast<double*>(property.data) : 0.0;
        CheckSelectionEnd();
    } else if (name == QLatin1String(prop::EofReached)) {
        eofReached = property.format == MPV_FORMAT_FLAG && *static_cast<int*>(property.data);
        CheckSelectionEnd();
    } else if (name == QLatin1String(prop::DisplayWidth) ||
               name == QLatin1String(prop::DisplayHeight)) {
        const int value =
            property.format == MPV_FORMAT_INT64 ? int(*static_cast<int64_t*>(property.data)) : 0;
        if (name == QLatin1String(prop::DisplayWidth))
            filmSize.setWidth(value);
        else
            filmSize.setHeight(value);
        ShareFilmSize();
        if (phase == Phase::Sizing && hasVideo && !filmSize.isEmpty())
            CompleteOpen();
    }
}

void TActiveMovie::Engine::ShareFilmSize() {
    // The picture is put on the control's own X window, unless the full-screen view paints it.
    const bool ownWindow = control && control->testAttribute(Qt::WA_NativeWindow);
    const bool shown = control && control->isVisible();
    const bool onWindow = ownWindow && shown && !fullScreen;
    const bool presented = renderer.PresentIn(onWindow ? uint32_t(control->winId()) : 0);
    // Then Qt leaves the window to the renderer, uncovered parts included (see paintEvent).
    if (control)
        control->setAttribute(Qt::WA_PaintOnScreen, presented);
    // Until its window shows, nothing is drawn: pictures at the film's size would be thrown away
    // at the first show, their memory counted all the same.
    if (!hasVideo || filmSize.isEmpty() || (ownWindow && !shown && !fullScreen))
        renderer.SetSize(QSize());
    else if (presented)
        renderer.SetSize(control->size() * control->devicePixelRatio());
    else
        renderer.SetSize(filmSize);
}

void TActiveMovie::Engine::CloseFullScreen() {
    if (!fullScreen)
        return;
    QObject::disconnect(fullScreen, &QObject::destroyed, nullptr, nullptr);
    delete fullScreen.data();
}

void TActiveMovie::Engine::Show() {
    newPicture = true;
    if (control)
        control->update();
    if (fullScreen)
        fullScreen->update();
}

void TActiveMovie::Engine::Painted() {
    picturesShown += std::exchange(newPicture, false) ? 1 : 0;
}

void TActiveMovie::Engine::LogFrames() const {
    if (phase == Phase::Closed || !hasVideo || !lcMedia().isDebugEnabled())
        return;
    qCDebug(lcMedia).nospace() << "frames of " << fileName << ": "
                               << mpv.Int(prop::FrameNumber).value_or(-1) << " in the film, "
                               << renderer.FramesDrawn() << " drawn, "
                               << picturesShown + renderer.FramesPresented()
                               << " shown; libmpv dropped "
                               << mpv.Int(prop::OutputDrops).value_or(-1) << " at output, "
                               << mpv.Int(prop::DecoderDrops).value_or(-1) << " in decoding";
}

void TActiveMovie::Engine::Open(const QString& name) {
    ++controlCalls;
    LogFrames();
    Unload();
    fileName = name;
    mpv.SetFlag(prop::Pause, true);
    // An absolute path, so that no name is taken for a protocol or an option.
    entryId = mpv.LoadFile(QFileInfo(name).absoluteFilePath());
    SetPhase(Phase::Loading);
}

void TActiveMovie::Engine::Unload() {
    CloseFullScreen();
    SetPhase(Phase::Closed);
    hasVideo = false;
    graph.reset();
    duration = selectionStart = selectionEnd = 0;
    pinned.reset();
    seekPending = false;
    eofReached = false;
    newPicture = false;
    picturesShown = 0;
    renderer.Clear();
    if (control)
        control->update();
    SetState(Stopped);
}

void TActiveMovie::Engine::SetState(int newState) {
    if (newState == state)
        return;
    const int oldState = state;
    state = newState;
    emit control->OnStateChange(oldState, newState);
}

void TActiveMovie::Engine::SeekTo(double seconds) {
    const double target = std::clamp(seconds, 0.0, duration);
    const double old = control->CurrentPosition();
    pinned = target;
    seekPending = true;
    eofReached = false;
    mpv.Command({QStringLiteral("seek"), QString::number(target, 'g', 17),
                 QStringLiteral("absolute+exact")});
    if (old != target)
        emit control->OnPositionChange(old, target);
    // A handler may have deleted the control: the callers check before going on.
}

bool TActiveMovie::Engine::AtSelectionEnd() const {
    // The observed values may lag behind; confirm with libmpv's present ones.
    if (eofReached && mpv.Flag(prop::EofReached))
        return true;
    return timePos >= selectionEnd && mpv.Double(prop::TimePos).value_or(0.0) >= selectionEnd;
}

void TActiveMovie::Engine::CheckSelectionEnd() {
    if (!Loaded() || state != Running || seekPending || !AtSelectionEnd())
        return;
    if (playCount == 0 || playsDone < playCount) {
        ++playsDone;
        SeekTo(selectionStart);
        return;
    }
    mpv.SetFlag(prop::Pause, true);
    const double end = selectionEnd;
    const QPointer<TActiveMovie> alive(control);
    if (eofReached && end >= duration) {
        // Already showing the last picture; a seek to the very end would not complete.
        const double old = control->CurrentPosition();
        pinned = end;
        if (old != end)
            emit control->OnPositionChange(old, end);
    } else {
        SeekTo(end);
    }
    if (alive)
        SetState(Stopped);
}

void TActiveMovie::Engine::ShowFullScreen() {
    if (fullScreen || !hasVideo)
        return;
    QScreen* screen = control->screen();
    fullScreen = new FullScreenView(screen, [this] { return renderer.Frame(); });
    QObject::connect(fullScreen, &QObject::destroyed, control, [this] { ShareFilmSize(); });
    ShareFilmSize();
    fullScreen->showFullScreen();
    fullScreen->activateWindow();
}

// ---------------------------------------------------------------------------------------------

TActiveMovie::TActiveMovie(QWidget* parent) : QWidget(parent), engine_(TakeEngine(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A window of its own, which the renderer puts the pictures on (see ShareFilmSize).
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        setAttribute(Qt::WA_NativeWindow);
}

TActiveMovie::~TActiveMovie() = default;

std::unique_ptr<TActiveMovie::Engine>& TActiveMovie::SpareEngine() {
    static std::unique_ptr<Engine> spare;
    return spare;
}

std::unique_ptr<TActiveMovie::Engine> TActiveMovie::TakeEngine(TActiveMovie* control) {
    std::unique_ptr<Engine> engine = std::move(SpareEngine());
    if (!engine)
        return std::make_unique<Engine>(control);
    engine->control = control;
    // What libmpv reported before there was a control to hand it to is still in its queue, and
    // its wake-up for it has come and gone: read it now (a held engine waits for its file).
    if (!engine->held)
        QMetaObject::invokeMethod(
            control, [spare = engine.get()] { spare->DrainEvents(); }, Qt::QueuedConnection);
    return engine;
}

std::future<std::unique_ptr<TActiveMovie::Engine>>& TActiveMovie::PreloadingEngine() {
    static std::future<std::unique_ptr<Engine>> preloading;
    return preloading;
}

bool TActiveMovie::IsAvailable() {
    std::unique_ptr<Engine>& spare = SpareEngine();
    if (spare)
        return true;
    if (PreloadingEngine().valid())
        spare = PreloadingEngine().get();
    if (!spare) {
        try {
            spare = std::make_unique<Engine>(nullptr);
        } catch (const std::runtime_error& error) {
            // The players say only that playback is missing; the reason goes to the log.
            qCWarning(lcMedia) << "no playback engine:" << error.what();
            return false;
        }
    }
    // Not taken by a control: it goes with the application, while Qt is still there.
    qAddPostRoutine([] { SpareEngine().reset(); });
    return true;
}

void TActiveMovie::Preload(const QString& fileName) {
    if (fileName.isEmpty() || SpareEngine() || PreloadingEngine().valid())
        return;
    auto made = std::make_shared<std::promise<std::unique_ptr<Engine>>>();
    PreloadingEngine() = made->get_future();
    AfterMpvLoad([made, fileName] {
        if (!MpvLoaded()) {
            made->set_value(nullptr); // IsAvailable reports it
            return;
        }
        try {
            auto engine = std::make_unique<Engine>(nullptr);
            // What libmpv reports waits in its queue until a control is given this file.
            engine->held = true;
            engine->Open(fileName);
            engine->fileName.clear();
            engine->preloaded = fileName;
            made->set_value(std::move(engine));
        } catch (const std::runtime_error& error) {
            // The control that opens the file reports what is wrong with it.
            qCDebug(lcMedia) << "not loaded ahead:" << fileName << error.what();
            made->set_value(nullptr);
        }
    });
}

QString TActiveMovie::FileName() const {
    return engine_->fileName;
}

void TActiveMovie::SetFileName(const QString& fileName) {
    if (std::exchange(engine_->held, false)) {
        // libmpv wakes its reader once until its queue is read: what it reported while the file
        // loaded ahead is read now, after this call, as for any file.
        QMetaObject::invokeMethod(
            this, [this] { engine_->DrainEvents(); }, Qt::QueuedConnection);
        if (fileName == engine_->preloaded) {
            ++engine_->controlCalls;
            engine_->fileName = fileName;
            return;
        }
    }
    if (fileName.isEmpty()) {
        ++engine_->controlCalls;
        engine_->LogFrames();
        engine_->entryId = -1;
        engine_->fileName.clear();
        engine_->mpv.Command({QStringLiteral("stop")});
        engine_->Unload();
        return;
    }
    engine_->Open(fileName);
}

double TActiveMovie::Duration() const {
    return engine_->duration;
}

double TActiveMovie::FrameDuration() const {
    if (!engine_->Loaded() || !engine_->hasVideo)
        return 0;
    // The rate the file declares, else the one measured on the decoded frames.
    const double fps = engine_->mpv.Double(prop::ContainerFps)
                           .value_or(engine_->mpv.Double(prop::EstimatedFps).value_or(0));
    return fps > 0 ? 1 / fps : 0;
}

double TActiveMovie::CurrentPosition() const {
    if (!engine_->Loaded())
        return 0;
    if (engine_->pinned)
        return *engine_->pinned;
    return std::clamp(engine_->timePos, 0.0, engine_->duration);
}

void TActiveMovie::SetCurrentPosition(double seconds) {
    if (!engine_->Loaded())
        throw std::logic_error("no film is open");
    engine_->SeekTo(seconds);
}

int TActiveMovie::PlayCount() const {
    return engine_->playCount;
}

void TActiveMovie::SetPlayCount(int count) {
    if (count < 0)
        throw std::out_of_range("play count must not be negative");
    engine_->playCount = count;
}

double TActiveMovie::SelectionStart() const {
    return engine_->selectionStart;
}

void TActiveMovie::SetSelectionStart(double seconds) {
    engine_->selectionStart = std::clamp(seconds, 0.0, engine_->duration);
}

double TActiveMovie::SelectionEnd() const {
    return engine_->selectionEnd;
}

void TActiveMovie::SetSelectionEnd(double seconds) {
    engine_->selectionEnd = std::clamp(seconds, 0.0, engine_->duration);
}

int TActiveMovie::CurrentState() const {
    return engine_->state;
}

double TActiveMovie::Rate() const {
    return engine_->rate;
}

void TActiveMovie::SetRate(double rate) {
    if (!(rate >= kMinRate && rate <= kMaxRate))
        throw std::out_of_range("rate must lie between 0.01 and 100");
    engine_->mpv.SetDouble(prop::Speed, rate);
    engine_->rate = rate;
}

int TActiveMovie::Volume() const {
    return engine_->volume;
}

void TActiveMovie::SetVolume(int volume) {
    engine_->mpv.SetDouble(prop::Volume, VolumeScale::ToMpvVolume(volume));
    engine_->volume = volume;
}

bool TActiveMovie::EnableContextMenu() const {
    return engine_->enableContextMenu;
}
void TActiveMovie::SetEnableContextMenu(bool on) {
    engine_->enableContextMenu = on;
}
bool TActiveMovie::ShowDisplay() const {
    return engine_->showDisplay;
}
void TActiveMovie::SetShowDisplay(bool on) {
    engine_->showDisplay = on;
}
bool TActiveMovie::ShowControls() const {
    return engine_->showControls;
}
void TActiveMovie::SetShowControls(bool on) {
    engine_->showControls = on;
}
bool TActiveMovie::ShowPositionControls() const {
    return engine_->showPositionControls;
}
void TActiveMovie::SetShowPositionControls(bool on) {
    engine_->showPositionControls = on;
}
bool TActiveMovie::ShowSelectionControls() const {
    return engine_->showSelectionControls;
}
void TActiveMovie::SetShowSelectionControls(bool on) {
    engine_->showSelectionControls = on;
}
bool TActiveMovie::ShowTracker() const {
    return engine_->showTracker;
}
void TActiveMovie::SetShowTracker(bool on) {
    engine_->showTracker = on;
}

TFilterGraph* TActiveMovie::FilterGraph() const {
    return engine_->graph.get();
}

int TActiveMovie::MovieWindowSize() const {
    return engine_->windowSize;
}

void TActiveMovie::SetMovieWindowSize(int size) {
    const QScreen* shown = screen();
    const QSize screenSize = shown ? shown->geometry().size() : QSize();
    const QSize wanted = MovieSizeRule::SizeFor(size, engine_->filmSize, screenSize);
    engine_->windowSize = size;
    if (engine_->Loaded() && engine_->hasVideo && !wanted.isEmpty())
        resize(wanted);
}

bool TActiveMovie::FullScreenMode() const {
    return engine_->fullScreenMode;
}
void TActiveMovie::SetFullScreenMode(bool on) {
    engine_->fullScreenMode = on;
}
QWidget* TActiveMovie::FullScreenWindow() const {
    return engine_->fullScreen.data();
}

void TActiveMovie::Run() {
    Engine& e = *engine_;
    ++e.controlCalls;
    if (!e.Loaded())
        return;
    if (e.fullScreenMode)
        e.ShowFullScreen();
    if (e.state == Running)
        return;
    if (e.state == Stopped)
        e.playsDone = 1;
    if (CurrentPosition() >= e.selectionEnd)
        e.SeekTo(e.selectionStart);
    e.mpv.SetFlag(prop::Pause, false);
    if (!e.seekPending)
        e.pinned.reset();
    e.SetState(Running);
}

void TActiveMovie::Pause() {
    ++engine_->controlCalls;
    if (!engine_->Loaded())
        return;
    engine_->mpv.SetFlag(prop::Pause, true);
    engine_->SetState(Paused);
}

void TActiveMovie::Stop() {
    ++engine_->controlCalls;
    if (!engine_->Loaded())
        return;
    engine_->mpv.SetFlag(prop::Pause, true);
    const QPointer<TActiveMovie> alive(this);
    engine_->SetState(Stopped);
    if (alive)
        engine_->SeekTo(engine_->selectionStart);
}

QImage TActiveMovie::CurrentFrame() const {
    QImage picture(size(), QImage::Format_RGB32);
    QPainter painter(&picture);
    MpvVideoRenderer::Paint(painter, picture.rect(), engine_->renderer.Frame());
    return picture;
}

QPaintEngine* TActiveMovie::paintEngine() const {
    return testAttribute(Qt::WA_PaintOnScreen) ? nullptr : QWidget::paintEngine();
}

void TActiveMovie::paintEvent(QPaintEvent*) {
    if (testAttribute(Qt::WA_PaintOnScreen)) {
        engine_->renderer.WindowExposed();
        return;
    }
    QPainter painter(this);
    MpvVideoRenderer::Paint(painter, rect(), engine_->renderer.Frame());
    engine_->Painted();
}

void TActiveMovie::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    engine_->ShareFilmSize();
}

void TActiveMovie::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    engine_->ShareFilmSize();
}

void TActiveMovie::mousePressEvent(QMouseEvent* event) {
    emit OnMouseDown(event->button(), event->position().toPoint().x(),
                     event->position().toPoint().y());
    QWidget::mousePressEvent(event);
}

} // namespace tavora
