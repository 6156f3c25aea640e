#pragma once

#include "core/ConsoleKit.h"
#include "core/PlayWindowHost.h"
#include "vcdplayer/CommandLine.h"
#include "vcdplayer/Options.h"

#include <QMainWindow>
#include <QPoint>
#include <QStringList>
#include <memory>
#include <optional>

class QAction;
class QIcon;
class QLabel;
class QMenu;
class QSlider;
class QStatusBar;
class QToolButton;
class QWidget;

namespace tavora {
class FrameCapture;
class PlayerSession;
class SessionPlayWindow;
class TfrmAddFavorites;
class TfrmShowPicture;
} // namespace tavora

namespace lindel {

struct DiscFilm;

// The plain player's control window: a view of its PlayerSession with two rows of buttons, a
// volume bar, a position bar and a status bar of the film's times. Its play windows reach it
// through PlayWindowHost.
class TfrmConsole : public QMainWindow, public tavora::PlayWindowHost {
    Q_OBJECT
public:
    static constexpr int ConsoleWidth = 518;
    static constexpr int HelpContext = 500;
    static constexpr int StartVolumePosition = 3;

    // The command is what the command line asked for; it runs at the first show.
    explicit TfrmConsole(Command command = {}, QWidget* parent = nullptr);
    ~TfrmConsole() override;

    tavora::PlayerSession& Session() { return *session_; }
    tavora::SessionPlayWindow* CurrentPlayWindow() const;
    PlayerOptions& Options() { return options_; }
    bool PlayWindowFront() const { return playWindowFront_; }

    void OpenFilm(const QString& path);
    void CloseFilm();
    void EnableMediaControls(bool enabled);
    void UpdateStatusBar();

    // PlayWindowHost
    QWidget* ConsoleWindow() override { return this; }
    void ShowConsole() override;
    void FilmMouseDown(Qt::MouseButton button, const QPoint& globalPos) override;
    void AddFavourite() override;
    void OrganiseFavourites() override;
    void Capture() override;
    void ShowHint(const QString&) override {}

    // Handlers the play window and the tests run as the buttons would.
    void tbrVolumnChange();
    void mnuR2000Click(QAction* item);
    void mnuScr1of2Click(QAction* item);
    void sbnPlayWindowClick();
    void sbnRepeatClick();
    void Timer1Timer();

    // Opening from the disc and the play list.
    void sbnOpenClick();
    void sbnAutoOpenClick();
    void PlayPreviousFile();
    void PlayNextFile();
    QStringList PlayListFiles;
    int PlayListIndex = -1; // the entry the list opened last
    bool FirstOpen = true;  // no open command yet

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QToolButton* NewButton(QWidget* row, const char* name, const QString& hint, const QIcon& icon);
    void CreateToolBars(QWidget* pnlTool);
    void CreateMenus();
    void ConnectButtons();
    void ConnectSession();
    void ShowMovieState(int state);
    void ShowPosition(double position);
    bool HandleKey(tavora::ConsoleKey command);
    void StepPosition(double seconds);
    void PopUp(QMenu* menu, QToolButton* button);
    void RunCommand();
    void SearchCdrom(const QString& drive);
    std::optional<QString> ChooseDiscFilm(const DiscFilm& film);
    void ShowNoDiscFilm();
    // Opens the play list's entry of that index, when there is one.
    void PlayListFile(int index);
    // Tells why the film did not open and lets its window go.
    void FilmNotOpened(const QString& message);

    // Tool bar 1
    QToolButton* sbnOpen;
    QToolButton* sbnAutoOpen;
    QToolButton* sbnClose;
    QToolButton* sbnPlayWindow;
    QToolButton* sbnFullL;
    QToolButton* sbnScrSize;
    QToolButton* sbnRepeat;
    QToolButton* sbnCapture;
    QToolButton* sbnFavor;
    QToolButton* sbnAddFavor;
    QToolButton* sbnOption;
    QToolButton* sbnHelp;
    QToolButton* sbnAbout;
    // Tool bar 2
    QToolButton* sbnPlay;
    QToolButton* sbnPause;
    QToolButton* sbnStop;
    QToolButton* sbnRate;
    QToolButton* sbnFirst;
    QToolButton* sbnPrev;
    QToolButton* sbnNext;
    QToolButton* sbnLast;
    QToolButton* sbnLScan;
    QToolButton* sbnRScan;
    QToolButton* sbnSelStart;
    QToolButton* sbnSelEnd;
    QToolButton* sbnSelCancel;
    QToolButton* sbnGoTo;
    QToolButton* sbnPrevFile;
    QToolButton* sbnNextFile;

    QSlider* tbrVolumn;
    QSlider* tbrPosition;
    QStatusBar* sbrStatus;
    QLabel* StatusPanels[5];
    QMenu* popRate;
    QMenu* popScrSize;
    QList<QAction*> RateItems; // tags: tenths of the normal speed
    QList<QAction*> SizeItems; // tags: window sizes 0..4

    std::unique_ptr<tavora::PlayerSession> session_;
    PlayerOptions options_;
    Command command_;
    tavora::TfrmAddFavorites* frmAddFavorites;
    tavora::TfrmShowPicture* frmShowPicture;
    std::unique_ptr<tavora::FrameCapture> capture_;
    QList<QWidget*> mediaControls_;
    QPoint menuPoint_; // last mouse position over the rate and size buttons
    bool playWindowFront_ = false;
    bool closingDown_ = false;
    bool firstShow_ = true;
    bool timerMovesPosition_ = false;
    bool StartupAutoOpen = false; // the automatic opening at start runs
    // A film has finished opening and not yet closed: the status bar shows its times.
    bool filmShown_ = false;
    bool listFilm_ = false; // the film was opened from the play list
};

} // namespace lindel
