#pragma once

#include "core/ConsolePlayWindow.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QLabel;
class QTimer;

namespace tavora {

class IVideoWindow;
class MovieClock;
class TActiveMovie;
class TChineseBand;
class TMLField;
class TSubTitle;
class TSubtitlePanel;
class TSubtitleTicker;
class TSubtitleWordClick;
class TfrmConsole;

// The window in which a film plays, under the console's control: the video control above the
// subtitle panel. One exists per open film; the console creates it and releases it on CloseFilm.
class TfrmPlayWindow : public ConsolePlayWindow {
    Q_OBJECT
public:
    explicit TfrmPlayWindow(TfrmConsole& console);
    ~TfrmPlayWindow() override;

    // ConsolePlayWindow
    TActiveMovie* Movie() const override { return ActMovie1; }
    bool PlayerMissing() const override { return playerMissing_; }
    void OpenMovie(const QString& path) override;
    QString FilmKey() const override { return filmKey_; }
    void StopSubtitles() override;
    void FitToMovie(int extraHeight) override;
    void RunResizeHandler() override;

    // The text of the control's error message.
    static QString ErrorMessage(int code, const QString& description);

    // Enables or disables all fourteen tool buttons together.
    void EnableTools(bool on);
    // The subtitle tick: shows the sentence at the film position when it has changed.
    void Timer1Timer();
    // Previous and next sentence with English text (only while the tick runs).
    void sbnUpClick();
    void sbnDownClick();
    // The word the learner last clicked in the English sentence; empty before the first.
    QByteArray LastPickedWord() const;

    TActiveMovie* ActMovie1 = nullptr; // null when the control could not be created
    TSubtitlePanel* Panel1;            // the subtitle panel under the video
    TMLField* lblSubTitle;             // the English sentence, in Panel1
    TChineseBand* pnlChiText;          // the band over the bottom of the picture
    QLabel* lblChiText;                // the Chinese sentence, in pnlChiText
    QTimer* Timer1;                    // the subtitle tick, 100 ms
    std::unique_ptr<TSubTitle> SubTitle;
    bool SubtitlesLoaded = false;
    int ShownIndex = -1;
    int PlayedTimes = 1;
    int PanelHeight = 0;
    IVideoWindow* VideoWindow = nullptr;

signals:
    // A word of the English sentence was clicked: the word to look up and where on the screen.
    void WordPicked(const QByteArray& word, const QPoint& globalPos);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ReadFilmSettings();
    void LoadSubtitles();
    void OpenComplete();
    void FinishOpen();
    void StateChange(int newState);
    void PositionChange(double newPosition);
    void ShowError(int code, const QString& description);
    void MouseDown(Qt::MouseButton button, int x, int y);
    void PlaceControls();
    void CreateSubtitleParts();
    void ConnectTools();
    void LayOutBand();
    void sbnChiTextClick();
    void sbnDefChiTextClick();
    void ForceRedisplay();
    void mnuHideWordToggled(bool on);
    void mnuShowEngTextToggled(bool on);
    void mnuShowChiTextToggled(bool on);
    void ShowToolState(int state);
    void AddKey(int key, void (TfrmPlayWindow::*handler)());
    void AddFavourite();
    void OrganiseFavourites();
    void Capture();
    void ShowConsole();

    TfrmConsole& console_;
    std::unique_ptr<MovieClock> clock_;
    std::unique_ptr<TSubtitleTicker> ticker_;
    TSubtitleWordClick* wordClick_ = nullptr;
    bool playerMissing_ = false;
    bool movieAligned_ = true;
    QString filmKey_;
};

} // namespace tavora
