#pragma once

#include "core/ConsolePlayWindow.h"

#include <QString>
#include <memory>

class QFrame;
class QTimer;

namespace tavora {

class IVideoWindow;
class TActiveMovie;
class TSubTitle;
class TfrmConsole;

// The window in which a film plays, under the console's control: the video control above the
// subtitle panel. One exists per open film; the console creates it and releases it on CloseFilm.
class TfrmPlayWindow : public ConsolePlayWindow {
    Q_OBJECT
public:
    static constexpr int DesignPanelHeight = 87;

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

    TActiveMovie* ActMovie1 = nullptr; // null when the control could not be created
    QFrame* Panel1;                    // the subtitle panel under the video
    QTimer* Timer1;                    // the subtitle tick, 100 ms
    std::unique_ptr<TSubTitle> SubTitle;
    bool SubtitlesLoaded = false;
    int ShownIndex = -1;
    int PlayedTimes = 1;
    int PanelHeight = DesignPanelHeight;
    IVideoWindow* VideoWindow = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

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
    void AddKey(int key, void (TfrmPlayWindow::*handler)());
    void AddFavourite();
    void OrganiseFavourites();
    void Capture();
    void ShowConsole();

    TfrmConsole& console_;
    bool playerMissing_ = false;
    bool movieAligned_ = true;
    QString filmKey_;
};

} // namespace tavora
