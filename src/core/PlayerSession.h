#pragma once

#include "core/ScanAcceleration.h"
#include "core/SessionPlayWindow.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QTimer;

namespace tavora {

class TActiveMovie;

// The open film of a player and its playback control: opening and closing, transport, scan,
// rate, volume, repeat, selection, window size, full screen and the position timer. Consoles,
// play windows and the shared dialogs talk to the session; it has no widgets of its own and
// tells the views what changed through its signals. Commands without an open film do nothing.
class PlayerSession : public QObject {
    Q_OBJECT
public:
    // Creates the play window of a film to open (shown by its OpenMovie).
    using PlayWindowFactory = std::function<SessionPlayWindow*(PlayerSession&)>;

    static constexpr int PositionInterval = 500; // milliseconds of the position timer
    static constexpr int VolumeSteps = 11;
    // Volume of each step of the console's volume bar, in hundredths of a decibel.
    static constexpr int VolumeTable[VolumeSteps] = {-10000, -2200, -1800, -1500, -1300, -1000,
                                                     -400,   -300,  -200,  -100,  0};

    explicit PlayerSession(PlayWindowFactory factory, QObject* parent = nullptr);
    // Play windows, the current and released ones, never outlive the session.
    ~PlayerSession() override;

    // The film. Open makes a new play window current and hands it the file; when the control
    // cannot be created, PlayerMissing is emitted instead. Close lets the film go and releases
    // its window.
    void Open(const QString& path);
    void Close();
    // Closes the play window (as its close box would) when the program ends.
    void CloseForExit();
    SessionPlayWindow* PlayWindow() const { return playWindow_.data(); }
    // The playback control, for the play window that hosts it; everyone else asks the session.
    TActiveMovie* Movie() const; // null when no film is open
    QString FilmKey() const;     // empty when no film is open

    // What the film is doing. Without an open film: no film, times 0, Stopped.
    bool HasFilm() const { return Movie() != nullptr; }
    double Duration() const;
    double Position() const;
    int State() const; // TActiveMovie::State
    double SelectionStart() const;
    double SelectionEnd() const;

    // The shown picture, as the screen has it (overlays included; the control's area moved
    // `inset` pixels in from its left and top edges) and as the film's decoded frame (a packed
    // DIB; nothing while no frame is available). A film with sound only has no picture.
    bool HasPicture() const;
    QImage GrabShownPicture(int inset) const;
    std::optional<QByteArray> CurrentImage() const;

    // What a film that has just opened takes from the session besides the volume: the whole
    // film selected and the repeat button's count, or the selection, rate and count the
    // control opened it with.
    enum class OpenedFilm { WholeFilmRepeated, AsOpened };

    // The control has opened the film. The play window calls the first before it sizes and
    // places itself (media controls off, the film's settings and the volume applied) and the
    // second after (window size 0, times and state reported, media controls on).
    void BeginOpenComplete(OpenedFilm film = OpenedFilm::WholeFilmRepeated);
    void EndOpenComplete();

    // Media controls follow the open film; the position timer runs while they are enabled.
    void EnableMediaControls(bool enabled);
    bool MediaControlsEnabled() const { return mediaControlsEnabled_; }

    // Transport.
    void Play();
    void Pause();
    void Stop();
    void GoToSelectionStart();
    void GoToSelectionEnd();
    void Seek(double seconds);
    void PlayFullScreen();

    // Scan: a press steps once and starts the scan timer; the steps speed up while it runs.
    void ScanPress(bool backward);
    void ScanRelease();
    void ScanTimerTimer();
    const ScanAcceleration& Scan() const { return scan_; }
    QTimer* ScanTimer() const { return scanTimer_; }

    // Position timer: reads the film's position for the views.
    void PositionTimerTimer();
    QTimer* PositionTimer() const { return positionTimer_; }

    // Rate as a tenth of the normal speed (10 = normal).
    void SetRate(int tenths);
    // Volume bar step 0..VolumeSteps - 1, kept for the next film too.
    void SetVolumeStep(int step);
    int VolumeStep() const { return volumeStep_; }
    // Plays the selection without end; kept for the next film that opens WholeFilmRepeated.
    void SetRepeat(bool on);
    bool Repeat() const { return repeat_; }

    // Selection. Whichever of its two positions is marked or given first, the selection runs
    // from the earlier to the later one, so that playing it never sticks at its end.
    void MarkSelectionStart();
    void MarkSelectionEnd();
    void CancelSelection();
    // Plays the passage from start to end as the selection, or, when both are equal, only moves
    // to that point.
    void PlayPassage(double start, double end);
    // Makes the span the selection without playing it.
    void SetSelection(double start, double end);
    // Plays the span as the selection, heard from its start (a sentence of the study windows).
    void PlaySpan(double start, double end);

    // The study windows play their spans a number of times of their own: until the override
    // ends, the film plays `count` times (0 without end) whatever the repeat button says; ending
    // it gives the film back the count it had before.
    void OverridePlayCount(int count);
    void EndPlayCountOverride();

    // Window size 0..4 (film, double, a 16th/quarter/half of the screen).
    void SetWindowSize(int size);
    int WindowSize() const { return windowSize_; }

signals:
    // Close begins: dialogs that follow the film close themselves.
    void FilmClosing();
    // The film has opened: its length and selection are known.
    void FilmTimesKnown(double duration, double selectionStart, double selectionEnd);
    void SelectionChanged(double selectionStart, double selectionEnd);
    void StateChanged(int state);
    // The control jumped to a position (a seek, the return to the selection's start).
    void PositionJumped(double position);
    // The position timer read the position.
    void PositionRead(double position);
    void MediaControlsEnabledChanged(bool enabled);
    void WindowSizeApplied(int size);
    // The volume step was set (by any volume bar).
    void VolumeStepChanged(int step);
    // The control refused the volume: the volume bar no longer works.
    void VolumeRefused();
    // The playback control could not be created for the film to open.
    void PlayerMissing();
    // The film played to its end and stopped there (never while it repeats). Queued after the
    // control's state change, so a handler may open the next film.
    void FilmEnded();

private:
    void SelectBetween(double one, double other);
    void ScanStepOnce();
    void ApplyWindowSize();
    void ConnectMovie();
    void ReportEndOfFilm(int state);

    PlayWindowFactory factory_;
    QPointer<SessionPlayWindow> playWindow_;
    std::vector<QPointer<SessionPlayWindow>> playWindows_; // current and released ones
    QTimer* scanTimer_;
    QTimer* positionTimer_;
    ScanAcceleration scan_;
    bool scanBackward_ = false;
    bool mediaControlsEnabled_ = false;
    int volumeStep_ = 7;
    bool repeat_ = false;
    std::optional<int> savedPlayCount_; // the film's count while an override lasts
    int windowSize_ = 0;
};

} // namespace tavora
