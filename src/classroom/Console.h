#pragma once

#include "classroom/ConsoleParts.h"
#include "core/ConsoleKit.h"
#include "core/PlayWindowHost.h"
#include "core/PlayerSession.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>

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

class FrameCapture;
class TfrmAddFavorites;
class TfrmGoTo;
class TfrmShowPicture;

// Says that the playback control is missing or broken.
void ShowPlayerMissing(QWidget* parent);

// The classroom's control window: a view of its PlayerSession. Its buttons, menus and keys give
// the session its commands; the session's signals set the time labels, the position bar and the
// play/pause/stop state. What the classroom adds (word history, printing) it asks for through
// signals; tests find its controls by their object names.
class TfrmConsole : public QMainWindow, public PlayWindowHost {
    Q_OBJECT
public:
    static constexpr int RateCount = 13;
    static constexpr std::array<int, RateCount> RateTags{2,  5,  8,  10, 11, 13, 15,
                                                         17, 20, 25, 30, 50, 100};
    static constexpr int ButtonSize = 25;

    explicit TfrmConsole(ConsoleParts parts, QWidget* parent = nullptr);
    ~TfrmConsole() override;

    PlayerSession& Session() { return *session_; }
    // The play window of the open film, null when none is open.
    SessionPlayWindow* CurrentPlayWindow() const { return session_->PlayWindow(); }

    // Film commands.
    void OpenFilm(const QString& path);
    void CloseFilm();
    void ApplyWindowSize();
    void StartupOpen();

    // The context menu, shared with the play window; its ticks follow the main menu's.
    void ShowPopupMenu(const QPoint& globalPos);

    // Handlers of the controls, callable as the controls would call them.
    void sbnOpenClick();
    void mnuAddFilmClick();
    void sbnPlayClick();
    void sbnPauseClick();
    void sbnStopClick();
    void sbnFirstClick();
    void sbnLastClick();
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

    // PlayWindowHost
    QWidget* ConsoleWindow() override { return this; }
    void ShowConsole() override;
    void FilmMouseDown(Qt::MouseButton button, const QPoint& globalPos) override;
    void AddFavourite() override;
    void OrganiseFavourites() override;
    void Capture() override;
    void ShowHint(const QString& hint) override;

    // The notebook items' check marks, as the classroom's word keeping took them (without
    // signals); the notebook and the underline item work only while words are kept.
    void ShowKeptWords(bool keep, bool underlineUnknown);

    // False once the console has been shown: the start-up opening ran (tests that open films
    // of their own clear it before showing the console).
    bool FirstShow = true;

signals:
    // The file menu's word history and print items.
    void WordHistoryRequested();
    void PrintRequested();
    // The file menu's notebook item; the options menu's word keeping and underline items.
    void NotebookRequested();
    void KeepWordsChosen(bool on);
    void UnderlineUnknownChosen(bool on);
    // In classroom mode at the first show, before the layout and the start-up opening.
    void OpenDictionary();
    // When the console closes, after the film.
    void CloseDictionary();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The layouts place the console's rows and buttons.
    friend class Layout;

    void CreateInfoPanel();
    void CreateButtonRows();
    void CreateMenus();
    void CreateContextMenus();
    void ConnectHandlers();
    void CreateDialogs();
    void ConnectDialogs();
    void ConnectSession();
    void EnableMediaControls(bool enabled);
    void ShowMovieState(int state);
    void ShowPosition(int seconds, double position);
    void ShowFilmTimes(double duration, double selectionStart, double selectionEnd);
    void ShowSelection(double selectionStart, double selectionEnd);
    // Times and position bar back to zero once the film closes.
    void ShowNoFilm();
    void ShowWindowSize(int size);
    QToolButton* NewButton(QWidget* row, const QString& name, const QString& hint,
                           const QIcon& icon);
    QList<QObject*> MediaControls() const;
    bool HandleKey(ConsoleKey command);
    void ApplyRate(int index);
    void CheckLayoutItem(QAction* item);
    void RunFileDialog();
    void ReopenWith(const QString& path);

    // The user came to the console by activating it (not through the play window).
    bool ConsoleActivated = false;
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

    // Main menu.
    QAction* mnuOpen;
    QAction* mnuAddFilm; // classroom mode only
    QAction* mnuClose;
    QAction* mnuWordHistory;
    QAction* mnuNotebook;
    QAction* mnuPrint;
    QAction* mnuExit;
    std::array<QAction*, 5> mnuSizes; // mnuOrignal, mnuDouble, mnu1of16, mnu1of4, mnu1of2
    QAction* mnuFullScreen;
    QMenu* mnuPanel;
    QAction* mnuBasicPanel;
    QAction* mnuStandarPanel;
    QAction* mnuAdvancePanel;
    QMenu* mnuRate;
    QList<QAction*> mnuRates; // mnu20 .. mnu1000
    QMenu* mnuBookMark;
    QAction* mnuAddBookMark;
    QAction* mnuOBookMark;
    QAction* mnuShowPicture;
    QAction* mnuFromScreen;
    QAction* mnuFromFile;
    QAction* mnuStayOnTop;
    QAction* mnuKeepWords;
    QAction* mnuUnderlineUnknown;
    QAction* mnuHelpContext;
    QAction* mnuAbout;
    // Hidden: in no menu, it opens the hidden-word settings.
    QAction* mnuSetHideWord;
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
    QList<QAction*> mnuPopRates; // mnuPop20 .. mnuPop1000

    // Dialogs kept for the whole run; they follow the session's film.
    TfrmAddFavorites* frmAddFavorites;
    TfrmGoTo* frmGoTo;
    TfrmShowPicture* frmShowPicture;

    ConsoleParts parts_;
    std::unique_ptr<PlayerSession> session_;
    std::unique_ptr<FrameCapture> capture_;
    QString openDialogFolder_;
    QPoint ratePoint_;
};

} // namespace tavora
