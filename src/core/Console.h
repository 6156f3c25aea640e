#pragma once

#include "core/ConsoleParts.h"
#include "core/ConsolePlayWindow.h"
#include "core/FilmHost.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QSlider;
class QStatusBar;
class QTimer;
class QToolButton;

namespace tavora {

// The classroom's control window: opens and closes films and drives the play window's control.
// Its controls are public because the play window and the shared dialogs write the time labels,
// the position bar and the play/pause/stop state, and connect to the buttons and menu items of the
// features they provide (favourites, go-to, capture, print, About, word history, subtitles).
class TfrmConsole : public QMainWindow, public FilmHost {
    Q_OBJECT
public:
    static constexpr int RateCount = 13;
    static constexpr std::array<int, RateCount> RateTags{2,  5,  8,  10, 11, 13, 15,
                                                         17, 20, 25, 30, 50, 100};
    static constexpr std::array<int, 11> VolumeTable{-10000, -2200, -1800, -1500, -1300, -1000,
                                                     -400,   -300,  -200,  -100,  0};
    static constexpr int ButtonSize = 25;

    explicit TfrmConsole(ConsoleParts parts, QWidget* parent = nullptr);
    ~TfrmConsole() override;

    // False when the playback control could not be created; the program then ends.
    bool PlaybackAvailable() const { return playbackAvailable_; }

    // Film commands.
    void OpenFilm(const QString& path);
    void CloseFilm();
    void EnableMediaControls(bool enabled);
    void ApplyRepeatAndVolume();
    void ApplyWindowSize();
    void StartupOpen();

    // Written by the play window: the state rule for the play/pause/stop buttons and items, the
    // position shown by the bar and the label, and the film's length and selection.
    void ShowMovieState(int state);
    void ShowMoviePosition(double position);
    void ShowFilmTimes();
    // The context menu, shared with the play window; its ticks follow the main menu's.
    void ShowPopupMenu(const QPoint& globalPos);

    // Handlers of the controls, callable as the controls would call them.
    void sbnOpenClick();
    void sbnPlayClick();
    void sbnPauseClick();
    void sbnStopClick();
    void sbnFirstClick();
    void sbnLastClick();
    void ScanPress(bool backward);
    void ScanRelease();
    void Timer1Timer();
    void Timer2Timer();
    void tbrPositionChange();
    void tbrVolumnChange();
    void sbnRepeatClick();
    void sbnSelectionStartClick();
    void sbnSelectionEndClick();
    void sbnSelectionCancelClick();
    void RateItemClick(int index);
    void PopRateItemClick(int index);
    void sbnRateClick();
    void mnuOrignalClick(int tag);
    void mnuBasicPanelClick();
    void mnuStandarPanelClick();
    void mnuAdvancePanelClick();
    void RestartMovie();
    void LoadLayout();
    void SaveLayout();

    // FilmHost
    TActiveMovie* Movie() const override;
    QString FilmKey() const override;
    QWidget* PlayWindow() const override;
    QWidget* ConsoleWindow() override { return this; }
    void ShowSelection() override;

    // Program-wide values kept with the console.
    QPointer<ConsolePlayWindow> CurrentPlayWindow;
    bool ConsoleActivated = false;
    bool StudyFeatures = false;
    bool FirstShow = true;
    int ScanStep = 1;
    int ScanTicks = 0;
    bool ScanBackward = false;
    int SavedInfoHeight = 37;

    // Info panel.
    QFrame* Panel8;
    QLabel* lblDuration;
    QLabel* lblPosition;
    QLabel* Label1;
    QLabel* lblStart;
    QLabel* Label2;
    QLabel* lblEnd;
    // Hidden tool bar.
    QFrame* ToolBar1;
    QToolButton* sbnOpen;
    QToolButton* sbnClose;
    QComboBox* cmbWindowSize;
    // Button row.
    QFrame* ToolBar2;
    QToolButton* sbnPlay;
    QToolButton* sbnPause;
    QToolButton* sbnStop;
    QToolButton* sbnRate;
    QFrame* Panel6;
    QToolButton* sbnFirst;
    QToolButton* sbnPrev;
    QToolButton* sbnNext;
    QToolButton* sbnLast;
    QFrame* Panel1;
    QToolButton* sbnFullScreen;
    QToolButton* sbnRepeat;
    QFrame* Panel7;
    QToolButton* sbnGoToBookMark;
    QToolButton* sbnAddBookMark;
    QFrame* Panel2;
    QLabel* Image1;
    QSlider* tbrVolumn;
    QLabel* Image2;
    QFrame* pnlMsg;
    // Lower row.
    QFrame* ToolBar3;
    QToolButton* sbnCapture;
    QToolButton* sbnSelectionStart;
    QToolButton* sbnSelectionEnd;
    QToolButton* sbnSelectionCancel;
    QToolButton* sbnGoTo;
    QSlider* tbrPosition;
    QStatusBar* StatusBar1;
    QTimer* Timer1;
    QTimer* Timer2;

    // Main menu.
    QAction* mnuOpen;
    QAction* mnuClose;
    QAction* mnuWordHistory;
    QAction* mnuPrint;
    QAction* mnuExit;
    std::array<QAction*, 5> mnuSizes; // mnuOrignal, mnuDouble, mnu1of16, mnu1of4, mnu1of2
    QAction* mnuFullScreen;
    QMenu* mnuPanel;
    QAction* mnuBasicPanel;
    QAction* mnuStandarPanel;
    QAction* mnuAdvancePanel;
    QMenu* mnuRate;
    std::array<QAction*, RateCount> mnuRates; // mnu20 .. mnu1000
    QMenu* mnuBookMark;
    QAction* mnuAddBookMark;
    QAction* mnuOBookMark;
    QAction* mnuShowPicture;
    QAction* mnuFromScreen;
    QAction* mnuFromFile;
    QAction* mnuStayOnTop;
    QAction* mnuHelpContext;
    QAction* mnuAbout;
    // Switches of the play window's subtitle panel, never shown in a menu.
    QAction* mnuShowEngText;
    QAction* mnuShowChiText;
    QAction* mnuHideWord;
    // Context menu and the speed pop-up.
    QMenu* PopupMenu1;
    QAction* mnuPopPlay;
    QAction* mnuPopPause;
    QAction* mnuPopStop;
    std::array<QAction*, 5> mnuPopSizes;
    QAction* mnuPopFullScreen;
    QAction* mnuPopBasicPanel;
    QAction* mnuPopStandarPanel;
    QAction* mnuPopAdvancePanel;
    QMenu* pupRate;
    std::array<QAction*, RateCount> mnuPopRates;

signals:
    // In classroom mode at the first show, before the layout and the start-up opening.
    void OpenDictionary();
    // When the console closes, after the film.
    void CloseDictionary();
    // CloseFilm begins: the go-to and add-favourite dialogs close themselves.
    void FilmClosing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreateInfoPanel();
    void CreateButtonRows();
    void CreateMenus();
    void CreateContextMenus();
    void ConnectHandlers();
    QToolButton* NewButton(QWidget* row, const QString& hint, const QIcon& icon);
    QList<QObject*> MediaControls() const;
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers);
    void ScanStepOnce();
    void ApplyRate(int index);
    void CheckLayoutItem(QAction* item);
    void RunFileDialog();
    void OpenChosenFilm(const FilmChoice& choice);

    ConsoleParts parts_;
    std::vector<QPointer<ConsolePlayWindow>> playWindows_; // current and released ones
    bool playbackAvailable_ = true;
    QString openDialogFolder_;
    QPoint ratePoint_;
};

} // namespace tavora
