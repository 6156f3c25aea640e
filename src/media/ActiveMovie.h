#pragma once

// TActiveMovie is the playback control, built over libmpv (client API 2.0, libmpv 0.35):
// - One mpv handle per control: vo=libmpv, hwdec=no, no key bindings/OSC/terminal/scripts,
//   idle=yes, keep-open=yes (the end does not unload the file), hr-seek=yes, audio output from
//   $TAVORA_AUDIO ("null" in tests; libmpv's own choice when unset or "auto").
// - The picture is drawn with the software render API ("sw") on a render thread of its own (see
//   MpvVideoRenderer), into a few reused QImages at the film's own size; the control paints the
//   last one scaled (proportions kept, black around it); no OpenGL. Black when nothing is shown.
// - libmpv's wakeup callback only posts a queued call to the user-interface thread, which drains
//   mpv_wait_event(h, 0); the render thread posts one when a picture is ready. Everything else,
//   every signal included, runs on the user-interface thread.
// - A file is loaded paused; once it has opened (for a film with a picture: once the picture's
//   size is known and the control has taken its MovieWindowSize), OnOpenComplete is emitted and
//   then the control runs it by itself, unless a handler of OnOpenComplete already called Run,
//   Pause or Stop or changed FileName.
// - Run unpauses; the selection end is watched through the observed "time-pos" and "eof-reached"
//   properties. There the control either seeks back to SelectionStart (while plays remain) or
//   pauses, becomes Stopped and reads exactly SelectionEnd (exactly Duration at the film's end).
//   Run from SelectionEnd or later starts again at SelectionStart. Stop rewinds to
//   SelectionStart, so that "set the selection; Stop; Run" plays the selection from its start.
// - CurrentPosition writes are exact seeks ("absolute+exact"); the written value is read back
//   until playback moves on from it (until the seek is done while running; until the next Run
//   while paused or stopped). OnPositionChange is emitted for these jumps (writes, the return to
//   SelectionStart, the stop at SelectionEnd), not for the steady advance of playback.
// - Volume (hundredths of a decibel) sets mpv's cubic "volume" so that the gain equals
//   10^(Volume/2000) (see VolumeScale); Rate sets "speed" with pitch correction.
// - A file libmpv cannot open or play raises OnError with SCode 613 and libmpv's description.
// - FilterGraph: video window = the control's picture area; basic video = a packed 32-bit
//   bottom-up DIB of mpv's "screenshot-raw" at the film's decoded size. A film with sound only
//   has neither.
// - The Show* and EnableContextMenu properties are kept but the control never draws a user
//   interface or menu of its own: only the picture shows.

#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <future>
#include <memory>

namespace tavora {

// The video-window interface of a playback graph: the size of the picture's window.
class IVideoWindow {
public:
    virtual ~IVideoWindow() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Throws std::runtime_error when the graph refuses the size (a film with sound only).
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;
};

// The basic-video interface: the shown frame as a packed device-independent bitmap
// (BITMAPINFOHEADER, colour table, pixel rows bottom-up).
class IBasicVideo {
public:
    virtual ~IBasicVideo() = default;
    // With buffer null, stores the size the image needs in *bufferSize. With a buffer, copies the
    // image when *bufferSize is large enough. False when no frame is available or too small.
    virtual bool GetCurrentImage(int32_t* bufferSize, char* buffer) = 0;
};

// The playback graph of an open film.
class TFilterGraph {
public:
    virtual ~TFilterGraph() = default;
    virtual IVideoWindow* QueryVideoWindow() = 0; // null when the graph has none
    virtual IBasicVideo* QueryBasicVideo() = 0;   // null when the graph has none
};

// The playback control hosted by each play window. Times are seconds as doubles. A film starts
// playing by itself once it has opened. Events arrive on the user-interface thread.
class TActiveMovie : public QWidget {
    Q_OBJECT
public:
    enum State { Stopped = 0, Paused = 1, Running = 2 };

    // Throws std::runtime_error when the playback engine cannot be created.
    explicit TActiveMovie(QWidget* parent = nullptr);
    ~TActiveMovie() override;

    // Whether a control can be created here (libmpv starts); the trial of the players' start-up.
    // The engine of the trial is kept for the next control made, which then starts at once.
    static bool IsAvailable();
    // Starts loading a file (paused) in an engine of its own as soon as libmpv is loaded, on the
    // thread that loads it, while the windows are still being built. Called once the application
    // object is there: the engine's calls go to its thread.
    // IsAvailable keeps that engine; the next control made takes it, and when its first
    // SetFileName names the same file it goes on from where the loading is, else it loads its
    // file as usual. Nothing is shown or reported before then. Called before IsAvailable, which
    // waits for it; afterwards it does nothing.
    static void Preload(const QString& fileName);

    // Setting opens the file (empty closes it); OnOpenComplete or OnError follows.
    QString FileName() const;
    void SetFileName(const QString& fileName);

    double Duration() const;
    // Seconds from one frame of the picture to the next, from the film's frame rate; 0 without a
    // film, a picture or a known rate.
    double FrameDuration() const;
    double CurrentPosition() const;
    // Clamped to 0..Duration; throws std::logic_error when no film is open.
    void SetCurrentPosition(double seconds);
    int PlayCount() const;        // 1 once, 0 without end, n times
    void SetPlayCount(int count); // throws std::out_of_range below 0
    double SelectionStart() const;
    void SetSelectionStart(double seconds);
    double SelectionEnd() const;
    void SetSelectionEnd(double seconds);
    int CurrentState() const;
    double Rate() const;
    void SetRate(double rate);  // throws std::out_of_range outside 0.01..100
    int Volume() const;         // hundredths of a decibel, 0 loudest, -10000 silent
    void SetVolume(int volume); // throws std::out_of_range outside -10000..0

    bool EnableContextMenu() const;
    void SetEnableContextMenu(bool on);
    bool ShowDisplay() const;
    void SetShowDisplay(bool on);
    bool ShowControls() const;
    void SetShowControls(bool on);
    bool ShowPositionControls() const;
    void SetShowPositionControls(bool on);
    bool ShowSelectionControls() const;
    void SetShowSelectionControls(bool on);
    bool ShowTracker() const;
    void SetShowTracker(bool on);

    TFilterGraph* FilterGraph() const; // null when nothing is open

    int MovieWindowSize() const;
    // 0 film, 1 double, 2/3/4 a 16th/quarter/half of the screen's area in the film's
    // proportions; resizes the control (a film with sound only keeps the control's size).
    // Throws std::out_of_range outside 0..4.
    void SetMovieWindowSize(int size);
    bool FullScreenMode() const;
    void SetFullScreenMode(bool on);   // the next Run plays full screen until Esc or a double click
    QWidget* FullScreenWindow() const; // the full-screen window while it shows, else null

    void Run();
    void Pause();
    void Stop();

    // The picture as the widget shows it now (for screen capture).
    QImage CurrentFrame() const;

    // A handler of these signals never pumps messages (PumpMessages, processEvents): they are
    // emitted while the control reads libmpv's events, and a pump would read the next ones inside
    // the handler, emitting their signals before this one's handler and the control are done
    // with it; it may also delete the control under its own signal.
signals:
    void OnOpenComplete();
    void OnStateChange(int oldState, int newState);
    void OnPositionChange(double oldPosition, double newPosition);
    // Connect directly: CancelDisplay is passed by reference.
    void OnError(int16_t SCode, const QString& Description, const QString& Source,
                 bool& CancelDisplay);
    // A mouse button pressed on the picture, at (x, y) in the control.
    void OnMouseDown(Qt::MouseButton button, int x, int y);

protected:
    QPaintEngine* paintEngine() const override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Engine;
    static std::unique_ptr<Engine>& SpareEngine();
    static std::future<std::unique_ptr<Engine>>& PreloadingEngine();
    static std::unique_ptr<Engine> TakeEngine(TActiveMovie* control);
    std::unique_ptr<Engine> engine_;
};

} // namespace tavora
