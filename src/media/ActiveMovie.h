#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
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

    explicit TActiveMovie(QWidget* parent = nullptr);
    ~TActiveMovie() override;

    // Setting opens the file (empty closes it); OnOpenComplete or OnError follows.
    QString FileName() const;
    void SetFileName(const QString& fileName);

    double Duration() const;
    double CurrentPosition() const;
    void SetCurrentPosition(double seconds);
    int PlayCount() const; // 1 once, 0 without end, n times
    void SetPlayCount(int count);
    double SelectionStart() const;
    void SetSelectionStart(double seconds);
    double SelectionEnd() const;
    void SetSelectionEnd(double seconds);
    int CurrentState() const;
    double Rate() const;
    void SetRate(double rate);
    int Volume() const; // hundredths of a decibel, 0 loudest, -10000 silent
    void SetVolume(int volume);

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
    void SetMovieWindowSize(int size); // 0 film, 1 double, 2/3/4 a 16th/quarter/half of the screen
    bool FullScreenMode() const;
    void SetFullScreenMode(bool on);

    void Run();
    void Pause();
    void Stop();

    // The picture as the widget shows it now (for screen capture).
    QImage CurrentFrame() const;

signals:
    void OnOpenComplete();
    void OnStateChange(int oldState, int newState);
    void OnPositionChange(double oldPosition, double newPosition);
    // Connect directly: CancelDisplay is passed by reference.
    void OnError(int16_t SCode, const QString& Description, const QString& Source,
                 bool& CancelDisplay);

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
};

} // namespace tavora
