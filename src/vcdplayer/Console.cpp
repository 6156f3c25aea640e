/*
 * Drives the player's main window: button clicks, shortcut keys, sliders, menus and the command
 * line become calls on one PlayerSession, and the session's signals become button states, slider
 * positions and status texts. The constructor builds the widgets and then connects them; the first
 * show queues RunCommand, which opens a film, searches a disc or shows help. Films reach the
 * session through OpenFilm, directly or by way of PlayListFile, which also keeps the list's index.
 * Flags such as timerMovesPosition_, listFilm_ and closingDown_ tell the handlers what caused a
 * change.
 */
#include "vcdplayer/Console.h"

#include "core/About.h"
#include "core/AddFavor.h"
#include "core/Capture.h"
#include "core/ConsoleIcons.h"
#include "core/Discovery.h"
#include "core/Favorite.h"
#include "core/FilmFileDialog.h"
#include "core/GoToPos.h"
#include "core/PlayerSession.h"
#include "core/ShowPic.h"
#include "core/Startup.h"
#include "core/TimeFormat.h"
#include "media/ActiveMovie.h"
#include "platform/ErrorReport.h"
#include "platform/HelpWindow.h"
#include "platform/MessagePump.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"
#include "vcdplayer/DiscSearch.h"
#include "vcdplayer/LindelIcons.h"
#include "vcdplayer/Option.h"
#include "vcdplayer/PlayList.h"
#include "vcdplayer/PlayW.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace lindel {

using tavora::Guarded;
using tavora::PlayerSession;
using tavora::TActiveMovie;

namespace {

constexpr int ToolBarHeight = 30;
constexpr int ButtonSize = 25;
// One width per status label, 450 pixels in all; the constructor walks through this array and the
// start texts with the same index.
constexpr int StatusWidths[5] = {100, 100, 100, 100, 50};
constexpr int RateTags[] = {5, 8, 9, 10, 15, 20, 25, 30, 40, 50, 80, 100, 200};
constexpr int NormalRateTag = 10;
const QString FirstRunKey = QStringLiteral("Software\\Tavora\\FirstRun");
constexpr int FirstRunHelpContext = 300;
// The index, 0 to 4, is also the size number passed to SetWindowSize, so this array and
// SizeCaptions must keep the same order and length.
const char* const SizeNames[] = {"mnuScrOrignal", "mnuScrDouble", "mnuScr1of6", "mnuScr1of4",
                                 "mnuScr1of2"};
const char* const SizeCaptions[] = {"原始大小", "雙倍大小", "螢幕大小的 1/16", "螢幕大小的1/4",
                                    "螢幕大小的1/2"};

QString HelpFileName() {
    return tavora::ProgramDir() + "Lindel.hlp";
}

// The row must already have its layout; the spacer goes after whatever the layout holds so far.
QWidget* NewSpacer(QWidget* row) {
    auto* spacer = new QWidget(row);
    spacer->setFixedWidth(5);
    row->layout()->addWidget(spacer);
    return spacer;
}

} // namespace

// The steps build on each other: sliders, status labels and menus must exist before ConnectButtons
// and ConnectSession, whose handlers use them as soon as a signal arrives.
TfrmConsole::TfrmConsole(Command command, QWidget* parent)
    : QMainWindow(parent), session_(std::make_unique<PlayerSession>([this](PlayerSession& session) {
          // The session gets its play window from this function, so the failure signal is
          // connected anew for each window made.
          auto* window = new TfrmPlayWindow(session, *this);
          connect(window, &TfrmPlayWindow::OpenFailed, this,
                  Guarded(this, &TfrmConsole::FilmNotOpened));
          return window;
      })),
      command_(std::move(command)) {
    setObjectName("TfrmConsole");
    setWindowTitle("Lindel");
    QFont font("MS Sans Serif");
    font.setPixelSize(10);
    setFont(font);

    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* pnlTool = new QWidget(client);
    pnlTool->setObjectName("pnlTool");
    // Must run before tbrPosition is appended to mediaControls_ below: CreateToolBars assigns that
    // list afresh and would drop anything already in it.
    CreateToolBars(pnlTool);
    column->addWidget(pnlTool);

    auto* pnlPosition = new QWidget(client);
    pnlPosition->setObjectName("pnlPosition");
    auto* positionRow = new QHBoxLayout(pnlPosition);
    positionRow->setContentsMargins(0, 0, 5, 0);
    tbrPosition = new QSlider(Qt::Horizontal, pnlPosition);
    tbrPosition->setObjectName("tbrPosition");
    tbrPosition->setToolTip("影片位置");
    positionRow->addWidget(tbrPosition);
    mediaControls_.append(tbrPosition);
    column->addWidget(pnlPosition);
    setCentralWidget(client);

    sbrStatus = new QStatusBar(this);
    sbrStatus->setObjectName("sbrStatus");
    sbrStatus->setSizeGripEnabled(false);
    const char* const startTexts[5] = {"總計: 00:00:00", "目前: 00:00:00", "開始: 00:00:00",
                                       "結束: 00:00:00", ""};
    for (int i = 0; i < 5; ++i) {
        StatusPanels[i] = new QLabel(startTexts[i], sbrStatus);
        StatusPanels[i]->setObjectName(QString("StatusPanels[%1]").arg(i));
        StatusPanels[i]->setFixedWidth(StatusWidths[i]);
        sbrStatus->addWidget(StatusPanels[i]);
    }
    setStatusBar(sbrStatus);

    CreateMenus();
    ConnectButtons();
    ConnectSession();

    frmAddFavorites = new tavora::TfrmAddFavorites(*session_, this);
    frmShowPicture = new tavora::TfrmShowPicture(this);
    capture_ = std::make_unique<tavora::FrameCapture>(*session_, *frmShowPicture, this);

    EnableMediaControls(false);
    // Set after the slider is connected, so that a change of value also runs tbrVolumnChange and
    // gives the slider its tool tip.
    tbrVolumn->setValue(StartVolumePosition);
    tavora::FindCdromDrives();
    tavora::Startup.IniFileName = tavora::IniFileNameFor(QCoreApplication::applicationFilePath());
    {
        tavora::Registry registry;
        options_ = LoadOptions(registry);
    }
    move(0, 0);
    // Only the width can change; the height is the sum of the rows.
    resize(ConsoleWidth, sizeHint().height());
    setFixedHeight(sizeHint().height());
    qApp->installEventFilter(this);
    new tavora::ConsoleKeyPreview(this, [this](tavora::ConsoleKey key) { return HandleKey(key); });
}

TfrmConsole::~TfrmConsole() {
    // Taken off first, so that events sent while the members and child widgets are destroyed no
    // longer pass through this object.
    qApp->removeEventFilter(this);
}

QToolButton* TfrmConsole::NewButton(QWidget* row, const char* name, const QString& hint,
                                    const QIcon& icon) {
    QToolButton* button = tavora::NewPictureButton(row, name, hint, icon, ButtonSize);
    row->layout()->addWidget(button);
    return button;
}

// Lays out two rows of buttons on the left and the volume slider on the right, then records which
// controls need a film. The buttons for opening, automatic opening, closing, options, help and
// about are not in that list, so they stay usable without one.
void TfrmConsole::CreateToolBars(QWidget* pnlTool) {
    using I = tavora::ConsoleIcons;
    using L = LindelIcons;
    auto* toolRow = new QHBoxLayout(pnlTool);
    toolRow->setContentsMargins(0, 0, 0, 0);
    toolRow->setSpacing(0);
    auto* bars = new QVBoxLayout;
    bars->setSpacing(0);
    toolRow->addLayout(bars, 1);
    // Each bar gets its own row layout, to which NewButton and NewSpacer append; the order of the
    // calls below is therefore the order on screen.
    auto newBar = [&](const char* name) {
        auto* bar = new QWidget(pnlTool);
        bar->setObjectName(name);
        bar->setFixedHeight(ToolBarHeight);
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(0, 2, 0, 2);
        row->setSpacing(0);
        bars->addWidget(bar);
        return bar;
    };

    QWidget* ToolBar1 = newBar("ToolBar1");
    sbnOpen = NewButton(ToolBar1, "sbnOpen", "開啟影片檔", I::Icon(I::Open));
    sbnAutoOpen = NewButton(ToolBar1, "sbnAutoOpen", "自動開啟影片", L::Icon(L::AutoOpen));
    sbnClose = NewButton(ToolBar1, "sbnClose", "關閉檔案", I::Icon(I::Close));
    NewSpacer(ToolBar1);
    sbnPlayWindow =
        NewButton(ToolBar1, "sbnPlayWindow", "移至播放視窗(F11)", L::Icon(L::PlayWindow));
    sbnFullL = NewButton(ToolBar1, "sbnFullL", "全螢幕", I::Icon(I::FullScreen));
    sbnScrSize = NewButton(ToolBar1, "sbnScrSize", "調整播放視窗大小", L::Icon(L::WindowSize));
    sbnRepeat = NewButton(ToolBar1, "sbnRepeat", "重覆播放影片", I::Icon(I::Repeat));
    sbnRepeat->setCheckable(true);
    NewSpacer(ToolBar1);
    sbnCapture = NewButton(ToolBar1, "sbnCapture", "截取目前畫面(F10)", I::Icon(I::Capture));
    sbnFavor = NewButton(ToolBar1, "sbnFavor", "最愛的片段(F9)", I::Icon(I::GoToBookMark));
    sbnAddFavor = NewButton(ToolBar1, "sbnAddFavor", "加到最愛的片段(F8)", I::Icon(I::AddBookMark));
    NewSpacer(ToolBar1);
    sbnOption = NewButton(ToolBar1, "sbnOption", "選項設定", L::Icon(L::Option));
    sbnHelp = NewButton(ToolBar1, "sbnHelp", "說明", L::Icon(L::Help));
    sbnAbout = NewButton(ToolBar1, "sbnAbout", "關於本產品", L::Icon(L::About));
    // The cast holds because newBar gives each bar a QHBoxLayout. The stretch takes the spare
    // width, which keeps the buttons packed at the left.
    static_cast<QHBoxLayout*>(ToolBar1->layout())->addStretch();

    QWidget* ToolBar2 = newBar("ToolBar2");
    sbnPlay = NewButton(ToolBar2, "sbnPlay", "播放(Ctrl+R)", I::Icon(I::Play));
    sbnPause = NewButton(ToolBar2, "sbnPause", "暫停(Ctrl+P)", I::Icon(I::Pause));
    sbnStop = NewButton(ToolBar2, "sbnStop", "停止(Ctrl+S)", I::Icon(I::Stop));
    sbnRate = NewButton(ToolBar2, "sbnRate", "播放速度", I::Icon(I::Rate));
    NewSpacer(ToolBar2);
    sbnFirst = NewButton(ToolBar2, "sbnFirst", "片頭(Ctrl+Shift+Left)", I::Icon(I::First));
    sbnPrev = NewButton(ToolBar2, "sbnPrev", "往後(Ctrl+Left)", I::Icon(I::Prev));
    sbnNext = NewButton(ToolBar2, "sbnNext", "往前(Ctrl+Right)", I::Icon(I::Next));
    sbnLast = NewButton(ToolBar2, "sbnLast", "片尾(Ctrl+Shift+Right)", I::Icon(I::Last));
    sbnLScan = NewButton(ToolBar2, "sbnLScan", "往後數秒", L::Icon(L::ScanBack));
    sbnRScan = NewButton(ToolBar2, "sbnRScan", "往前數秒", L::Icon(L::ScanForward));
    NewSpacer(ToolBar2);
    sbnSelStart = NewButton(ToolBar2, "sbnSelStart", "開始選擇", I::Icon(I::SelectionStart));
    sbnSelEnd = NewButton(ToolBar2, "sbnSelEnd", "結束選擇", I::Icon(I::SelectionEnd));
    sbnSelCancel = NewButton(ToolBar2, "sbnSelCancel", "取消選擇", I::Icon(I::SelectionCancel));
    sbnGoTo = NewButton(ToolBar2, "sbnGoTo", "跳到某一位置", I::Icon(I::GoTo));
    NewSpacer(ToolBar2);
    sbnPrevFile = NewButton(ToolBar2, "sbnPrevFile", "前一個檔案", L::Icon(L::PrevFile));
    sbnNextFile = NewButton(ToolBar2, "sbnNextFile", "下一個檔案", L::Icon(L::NextFile));
    static_cast<QHBoxLayout*>(ToolBar2->layout())->addStretch();

    auto* pnlRight = new QWidget(pnlTool);
    pnlRight->setObjectName("pnlRight");
    auto* right = new QHBoxLayout(pnlRight);
    right->setContentsMargins(0, 0, 1, 0);
    right->setSpacing(0);
    auto* images = new QVBoxLayout;
    auto* Image1 = new QLabel(pnlRight);
    Image1->setPixmap(I::Icon(I::LoudSpeaker).pixmap(16, 16));
    auto* Image2 = new QLabel(pnlRight);
    Image2->setPixmap(I::Icon(I::Speaker).pixmap(16, 16));
    images->addWidget(Image1);
    images->addStretch();
    images->addWidget(Image2);
    right->addLayout(images);
    tbrVolumn = new QSlider(Qt::Vertical, pnlRight);
    tbrVolumn->setObjectName("tbrVolumn");
    // One slider position for each volume step, so tbrVolumnChange can convert by a plain
    // subtraction.
    tbrVolumn->setRange(0, PlayerSession::VolumeSteps - 1);
    // Position 0 at the top is the loudest.
    tbrVolumn->setInvertedAppearance(true);
    // As tall as both tool bars together: 2 * 30 = 60 pixels.
    tbrVolumn->setFixedHeight(2 * ToolBarHeight);
    right->addWidget(tbrVolumn);
    toolRow->addWidget(pnlRight);

    mediaControls_ = {sbnPlayWindow, sbnFullL,  sbnScrSize, sbnFavor,
                      sbnAddFavor,   sbnRepeat, sbnCapture, tbrVolumn};
    // The whole second bar depends on a film, so a button added there joins the list by itself.
    // One added to the first bar has to be named above if it needs a film.
    for (QToolButton* button : ToolBar2->findChildren<QToolButton*>())
        mediaControls_.append(button);
}

void TfrmConsole::CreateMenus() {
    popRate = new QMenu(this);
    popRate->setObjectName("popRate");
    RateItems = tavora::AddRateItems(popRate, RateTags, NormalRateTag, "mnuR");
    popScrSize = new QMenu(this);
    popScrSize->setObjectName("popScrSize");
    for (int size = 0; size < 5; ++size) {
        QAction* item = popScrSize->addAction(SizeCaptions[size]);
        item->setObjectName(SizeNames[size]);
        // The handler reads the size number back from the action, not from its place in the menu.
        item->setData(size);
        SizeItems.append(item);
    }
    // One handler serves the whole menu, because QMenu::triggered passes the action that was
    // chosen.
    connect(popRate, &QMenu::triggered, this, Guarded(this, &TfrmConsole::mnuR2000Click));
    connect(popScrSize, &QMenu::triggered, this, Guarded(this, &TfrmConsole::mnuScr1of2Click));
}

void TfrmConsole::ConnectButtons() {
    auto onClick = [this](QToolButton* button, auto handler) {
        tavora::OnClick(button, this, handler);
    };
    // The handlers below capture this reference, which binds to the session object and not to a
    // local variable. They stay valid after this function returns, for as long as session_ keeps
    // the same object.
    PlayerSession& s = *session_;
    onClick(sbnOpen, &TfrmConsole::sbnOpenClick);
    onClick(sbnAutoOpen, &TfrmConsole::sbnAutoOpenClick);
    onClick(sbnClose, &TfrmConsole::CloseFilm);
    onClick(sbnPlayWindow, &TfrmConsole::sbnPlayWindowClick);
    onClick(sbnFullL, [this] {
        session_->PlayFullScreen();
        // The next left click on the film then only sets the flag again in FilmMouseDown, and does
        // not call up the console.
        playWindowFront_ = false;
    });
    onClick(sbnScrSize, [this] { PopUp(popScrSize, sbnScrSize); });
    onClick(sbnRepeat, &TfrmConsole::sbnRepeatClick);
    onClick(sbnCapture, &TfrmConsole::Capture);
    onClick(sbnFavor, &TfrmConsole::OrganiseFavourites);
    onClick(sbnAddFavor, &TfrmConsole::AddFavourite);
    onClick(sbnOption, [this] {
        TfrmOption dialog(options_, this);
        dialog.exec();
    });
    onClick(sbnHelp, [] { tavora::ShowHelp(HelpFileName(), HelpContext); });
    onClick(sbnAbout, [this] { tavora::TfrmAbout::Execute(this); });

    onClick(sbnPlay, [&s] { s.Play(); });
    onClick(sbnPause, [&s] { s.Pause(); });
    onClick(sbnStop, [&s] { s.Stop(); });
    onClick(sbnRate, [this] { PopUp(popRate, sbnRate); });
    onClick(sbnFirst, [&s] { s.GoToSelectionStart(); });
    onClick(sbnLast, [&s] { s.GoToSelectionEnd(); });
    onClick(sbnPrev, [this] { StepPosition(-1); });
    onClick(sbnNext, [this] { StepPosition(1); });
    // The same number of seconds with its sign turned: a ScanSpeed of 5 at second 60 goes back to
    // 55.
    onClick(sbnLScan, [this] { StepPosition(-options_.ScanSpeed); });
    onClick(sbnRScan, [this] { StepPosition(options_.ScanSpeed); });
    onClick(sbnSelStart, [&s] { s.MarkSelectionStart(); });
    onClick(sbnSelEnd, [&s] { s.MarkSelectionEnd(); });
    onClick(sbnSelCancel, [&s] { s.CancelSelection(); });
    onClick(sbnGoTo, [this] {
        tavora::TfrmGoTo dialog(*session_, this);
        dialog.exec();
    });
    onClick(sbnPrevFile, &TfrmConsole::PlayPreviousFile);
    onClick(sbnNextFile, &TfrmConsole::PlayNextFile);

    connect(tbrVolumn, &QSlider::valueChanged, this, Guarded([this](int) { tbrVolumnChange(); }));
    // valueChanged also fires when the program moves the slider. Without the flag each position
    // reading would turn into a seek to the whole second, for example from 12.7 back to 12.
    connect(tbrPosition, &QSlider::valueChanged, this, Guarded([this](int position) {
                if (!timerMovesPosition_)
                    session_->Seek(position);
            }));
    // Mouse moves over these two buttons are recorded in eventFilter, so that PopUp can open their
    // menus at the pointer.
    for (QToolButton* button : {sbnRate, sbnScrSize})
        button->installEventFilter(this);
}

void TfrmConsole::ConnectSession() {
    PlayerSession& s = *session_;
    connect(&s, &PlayerSession::StateChanged, this, &TfrmConsole::ShowMovieState);
    connect(&s, &PlayerSession::MediaControlsEnabledChanged, this,
            &TfrmConsole::EnableMediaControls);
    connect(&s, &PlayerSession::FilmTimesKnown, this,
            Guarded([this](double duration, double, double) {
                // Set before UpdateStatusBar is called, which writes zeros for as long as this is
                // false.
                filmShown_ = true;
                // The slider counts whole seconds: a film of 754.8 seconds gets the maximum 754.
                tbrPosition->setMaximum(static_cast<int>(std::trunc(duration)));
                // The volume slider need not have moved since the last film, so its setting is
                // sent again for this one.
                tbrVolumnChange();
                UpdateStatusBar();
            }));
    connect(&s, &PlayerSession::SelectionChanged, this,
            Guarded([this](double, double) { UpdateStatusBar(); }));
    connect(&s, &PlayerSession::PositionRead, this, Guarded(this, &TfrmConsole::Timer1Timer));
    connect(&s, &PlayerSession::FilmEnded, this, Guarded(this, &TfrmConsole::PlayNextFile));
    connect(&s, &PlayerSession::WindowSizeApplied, this, Guarded([this](int) {
        if (auto* window = CurrentPlayWindow()) {
            window->raise();
            window->activateWindow();
            playWindowFront_ = true;
        }
    }));
    // Whoever closes the film (the console or the play window's close box), the console shows
    // no film from then on.
    connect(&s, &PlayerSession::FilmClosing, this, Guarded([this] {
        filmShown_ = false;
        if (closingDown_)
            return;
        UpdateStatusBar();
        // Putting the slider back to 0 must not become a seek in the film that is closing.
        timerMovesPosition_ = true;
        tbrPosition->setValue(0);
        timerMovesPosition_ = false;
    }));
    // The slider stays off until EnableMediaControls next turns it on with the other controls.
    connect(&s, &PlayerSession::VolumeRefused, this, [this] { tbrVolumn->setEnabled(false); });
}

tavora::SessionPlayWindow* TfrmConsole::CurrentPlayWindow() const {
    return session_->PlayWindow();
}

// Whatever is open is closed first. A film opened here counts as outside the play list unless
// PlayListFile marks it afterwards.
void TfrmConsole::OpenFilm(const QString& path) {
    CloseFilm();
    listFilm_ = false;
    session_->Open(path);
}

void TfrmConsole::FilmNotOpened(const QString& message) {
    // No empty play window stays behind; a play list goes on with its next film.
    const bool fromList = listFilm_;
    CloseFilm();
    QMessageBox::information(this, QCoreApplication::applicationName(), message);
    if (fromList)
        PlayNextFile();
}

void TfrmConsole::CloseFilm() {
    EnableMediaControls(false);
    // This window is shown without blocking the console, so it could otherwise stay open for a
    // film that is gone.
    frmAddFavorites->hide();
    session_->Close();
    // Signals sent while the session closes can reach EnableMediaControls, so the controls are
    // switched off once more. During exit they are left alone.
    if (!closingDown_)
        EnableMediaControls(false);
}

// Switches all the controls alike; ShowMovieState then sets Play, Pause and Stop to suit the state
// of the film.
void TfrmConsole::EnableMediaControls(bool enabled) {
    for (QWidget* control : mediaControls_)
        control->setEnabled(enabled);
}

void TfrmConsole::UpdateStatusBar() {
    // The times come from the film as soon as it has opened, before the media controls are on.
    const PlayerSession& s = *session_;
    // Takes the session's getter as a member pointer, so that one test of filmShown_ covers all
    // four times. With no film the getter is not called at all.
    auto time = [this, &s](double (PlayerSession::*read)() const) {
        return filmShown_ ? tavora::FormatSeconds((s.*read)()) : QString("00:00:00");
    };
    StatusPanels[0]->setText("總計: " + time(&PlayerSession::Duration));
    StatusPanels[1]->setText("現在: " + time(&PlayerSession::Position));
    StatusPanels[2]->setText("開始: " + time(&PlayerSession::SelectionStart));
    StatusPanels[3]->setText("結束: " + time(&PlayerSession::SelectionEnd));
}

void TfrmConsole::Timer1Timer() {
    UpdateStatusBar();
    // The slider's signal is delivered inside setValue, so raising the flag around that one call
    // is enough.
    timerMovesPosition_ = true;
    tbrPosition->setValue(static_cast<int>(std::trunc(session_->Position())));
    timerMovesPosition_ = false;
}

void TfrmConsole::ShowMovieState(int state) {
    // The last states of a closing film would enable the buttons of a film that is gone.
    if (!session_->MediaControlsEnabled() || state < TActiveMovie::Stopped ||
        state > TActiveMovie::Running)
        return;
    // A running film leaves Pause and Stop on, a stopped one only Play. A state between the two
    // leaves Play and Stop on.
    sbnPlay->setEnabled(state != TActiveMovie::Running);
    sbnPause->setEnabled(state == TActiveMovie::Running);
    sbnStop->setEnabled(state != TActiveMovie::Stopped);
}

void TfrmConsole::tbrVolumnChange() {
    // The slider runs against the volume: position 0 gives the highest step, VolumeSteps - 1, and
    // the last position gives step 0. The tool tip turns round in the same way, showing 10 at
    // position 0 and 7 at position 3.
    const int position = tbrVolumn->value();
    tbrVolumn->setToolTip("聲音大小:" + QString::number(10 - position));
    session_->SetVolumeStep(PlayerSession::VolumeSteps - 1 - position);
}

void TfrmConsole::mnuR2000Click(QAction* item) {
    // The marks are kept by hand so that a single rate is checked. Setting the chosen one at the
    // end also restores its mark when the user picks the rate already in use, since a click
    // toggles a checkable item.
    for (QAction* rate : RateItems)
        rate->setChecked(false);
    session_->SetRate(item->data().toInt());
    item->setChecked(true);
}

void TfrmConsole::mnuScr1of2Click(QAction* item) {
    session_->SetWindowSize(item->data().toInt());
}

void TfrmConsole::sbnPlayWindowClick() {
    if (auto* window = CurrentPlayWindow()) {
        window->raise();
        window->activateWindow();
        playWindowFront_ = true;
    }
}

void TfrmConsole::sbnRepeatClick() {
    // The button is checkable and has toggled before its click is handled, so this reads the new
    // state.
    const bool on = sbnRepeat->isChecked();
    sbnRepeat->setToolTip(on ? "取消重覆播放影片" : "重覆播放影片");
    session_->SetRepeat(on);
}

void TfrmConsole::StepPosition(double seconds) {
    // Without a film there is no position to step from. With one, a step of -1 at 42.5 seconds
    // seeks to 41.5.
    if (session_->HasFilm())
        session_->Seek(session_->Position() + seconds);
}

void TfrmConsole::PopUp(QMenu* menu, QToolButton* button) {
    // menuPoint_ is relative to the button, so it is mapped to the screen first. popup does not
    // wait for a choice; that arrives later through QMenu::triggered.
    menu->popup(button->mapToGlobal(menuPoint_));
}

void TfrmConsole::ShowConsole() {
    raise();
    activateWindow();
}

// Left clicks on the film work in pairs: the first only notes that the play window is in front,
// the second brings the console back and starts over. Any other button resets the pair, so the
// left click after it counts as a first one.
void TfrmConsole::FilmMouseDown(Qt::MouseButton button, const QPoint&) {
    if (button != Qt::LeftButton) {
        playWindowFront_ = false;
    } else if (playWindowFront_) {
        ShowConsole();
        playWindowFront_ = false;
    } else {
        playWindowFront_ = true;
    }
}

void TfrmConsole::AddFavourite() {
    // HandleKey calls this method, OrganiseFavourites and Capture without looking at their
    // buttons, so each tests its own. A shortcut therefore does nothing while its button is off.
    if (!sbnAddFavor->isEnabled())
        return;
    frmAddFavorites->show();
    frmAddFavorites->raise();
    frmAddFavorites->activateWindow();
}

void TfrmConsole::OrganiseFavourites() {
    if (!sbnFavor->isEnabled())
        return;
    // This player keeps no built-in favourites: every row is the user's.
    tavora::TfrmFavorites::Execute(*session_, this, tavora::TfrmFavorites::Rows::UserOnly);
    // The dialog works on the same session, so the position or the selection may be different once
    // it closes.
    UpdateStatusBar();
}

void TfrmConsole::Capture() {
    if (!sbnCapture->isEnabled())
        return;
    // 0 takes the picture from the film file, any other value from the screen.
    if (options_.CaptureFrom == 0)
        capture_->CaptureFromFile(options_.CaptureShow);
    else
        capture_->CaptureFromScreen(options_.CaptureShow);
}

bool TfrmConsole::HandleKey(tavora::ConsoleKey command) {
    using tavora::ConsoleKey;
    // This slider goes on and off with the media controls as a group, and unlike Play, Pause and
    // Stop it is not touched by ShowMovieState. That makes it the test for whether a film is ready
    // for keys.
    if (!tbrPosition->isEnabled())
        return false;
    QToolButton* target = nullptr;
    switch (command) {
    case ConsoleKey::First:
        target = sbnFirst;
        break;
    case ConsoleKey::Last:
        target = sbnLast;
        break;
    case ConsoleKey::Back:
        target = sbnPrev;
        break;
    case ConsoleKey::Forward:
        target = sbnNext;
        break;
    case ConsoleKey::Play:
        target = sbnPlay;
        break;
    case ConsoleKey::Pause:
        target = sbnPause;
        break;
    case ConsoleKey::Stop:
        target = sbnStop;
        break;
    case ConsoleKey::AddFavourite:
        AddFavourite();
        break;
    case ConsoleKey::Favourites:
        OrganiseFavourites();
        break;
    case ConsoleKey::Capture:
        Capture();
        break;
    case ConsoleKey::PlayWindow:
        sbnPlayWindowClick();
        break;
    case ConsoleKey::None:
        break;
    }
    // click() takes the same path as the mouse, so keys and buttons cannot drift apart. A disabled
    // button is passed over, which does not change the value returned below.
    if (target && target->isEnabled())
        target->click();
    return tavora::IsControlCommand(command);
}

bool TfrmConsole::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The cast relies on the type test. The event is only read here, and the base class's answer
    // is returned, so the button still gets it.
    if ((watched == sbnRate || watched == sbnScrSize) && type == QEvent::MouseMove) {
        menuPoint_ = static_cast<QMouseEvent*>(event)->position().toPoint();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmConsole::RunCommand() {
    tavora::PumpMessages();
    // Taken out and cleared in one step, so the command is carried out only once.
    const Command command = std::exchange(command_, {});
    if (command.word == Command::Word::OpenFile) {
        // A lone "f" or "a" arrives as a file to open; the user is shown how to start the program
        // instead of an error about a file that does not exist.
        if (IsWordWithoutArgument(command))
            QMessageBox::information(this, QCoreApplication::applicationName(), UsageText);
        else
            OpenFilm(command.argument);
        return;
    }
    if (command.word == Command::Word::SearchCdrom) {
        // Only the first character counts, so "D:" and "d" search the same drive.
        SearchCdrom(command.argument.left(1).toLower());
        return;
    }
    // The first start after installation shows the help instead of searching the disc.
    tavora::Registry registry;
    if (registry.KeyExists(FirstRunKey)) {
        tavora::ShowHelp(HelpFileName(), FirstRunHelpContext);
        // With the key gone, the next start passes this block and goes on to the automatic search.
        registry.DeleteKey(FirstRunKey);
        return;
    }
    StartupAutoOpen = true;
    // Clears the flag however the function is left, by an exception too. If it stayed set, a later
    // click on the button would open the play list instead of reporting that nothing was found.
    const auto done = qScopeGuard([this] { StartupAutoOpen = false; });
    if (options_.AutoOpen) {
        tavora::PumpMessages();
        sbnAutoOpenClick();
    }
}

// The one drive named on the command line; what opens there stays out of the play list.
void TfrmConsole::SearchCdrom(const QString& drive) {
    const DiscFilm film = FindDiscFilm(drive, options_.AutoManyFile);
    if (film.result == DiscFilm::Result::NotFound) {
        ShowNoDiscFilm();
        return;
    }
    if (const auto path = ChooseDiscFilm(film))
        OpenFilm(*path);
}

// The film found, or the one the user picks in the folder found; nothing when cancelled.
std::optional<QString> TfrmConsole::ChooseDiscFilm(const DiscFilm& film) {
    // Both callers deal with NotFound beforehand, so any other result here carries a folder in
    // film.path, and the dialog starts there.
    if (film.result == DiscFilm::Result::Chosen)
        return film.path;
    QFileDialog OpenDialog2(this);
    tavora::SetFilmFileTypes(OpenDialog2, false);
    OpenDialog2.setFileMode(QFileDialog::ExistingFile);
    OpenDialog2.setDirectory(film.path);
    if (OpenDialog2.exec() != QDialog::Accepted || OpenDialog2.selectedFiles().isEmpty())
        return std::nullopt;
    return OpenDialog2.selectedFiles().first();
}

void TfrmConsole::ShowNoDiscFilm() {
    QMessageBox::information(this, "Lindel", "在光碟機上找不到可能的檔案(.dat檔)");
}

void TfrmConsole::sbnAutoOpenClick() {
    // Searches the drives held in Startup, where SearchCdrom searches the one it is given.
    const DiscFilm film = FindDiscFilm(tavora::Startup.CdromDrives, options_.AutoManyFile);
    if (film.result == DiscFilm::Result::NotFound) {
        // At start the user gathers films in the play list instead.
        if (StartupAutoOpen)
            sbnOpenClick();
        else
            ShowNoDiscFilm();
        return;
    }
    const auto path = ChooseDiscFilm(film);
    // After a cancel the play list and the film now open stay as they were.
    if (!path)
        return;
    // The list goes on from the film now playing.
    PlayListFiles.append(*path);
    // The film was added at the end, so its index is the size less one: with two films already
    // listed it gets index 2, and the earlier two can still be reached with the previous-file
    // button.
    PlayListFile(PlayListFiles.size() - 1);
}

void TfrmConsole::sbnOpenClick() {
    // OpenStyle 0 starts in the disc's folder each time, 1 only for the first opening since the
    // program started, and other values never do.
    const bool onDisc = options_.OpenStyle == 0 || (options_.OpenStyle == 1 && FirstOpen);
    const QString folder = onDisc ? DiscFolder(tavora::Startup.CdromDrives) : QString();
    // The first opening counts as used even if the user then cancels the list.
    FirstOpen = false;
    const auto files = TfrmPlayList::ShowPlayList(PlayListFiles, folder, this);
    if (!files)
        return;
    PlayListFiles = *files;
    // If the list came back empty, index 0 is refused and the film now open plays on.
    PlayListFile(0);
}

void TfrmConsole::PlayPreviousFile() {
    PlayListFile(PlayListIndex - 1);
}

void TfrmConsole::PlayNextFile() {
    PlayListFile(PlayListIndex + 1);
}

void TfrmConsole::PlayListFile(int index) {
    // Callers pass the index plus or minus one without checking it; the ends of the list are
    // handled here. With three films, asking for the next after index 2 gives 3, and neither the
    // film nor PlayListIndex changes.
    if (index < 0 || index >= PlayListFiles.size())
        return;
    OpenFilm(PlayListFiles[index]);
    PlayListIndex = index;
    // Has to follow OpenFilm, which clears this flag. FilmNotOpened reads it to decide whether to
    // go on to the next film.
    listFilm_ = true;
}

void TfrmConsole::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window gets this event again whenever it is shown after being hidden, but the command
    // belongs to the first time only.
    if (!firstShow_)
        return;
    firstShow_ = false;
    // The zero timer runs the command from the event loop, after this event has been dealt with,
    // so its dialogs do not open in the middle of showing the window.
    QTimer::singleShot(0, this, Guarded(this, &TfrmConsole::RunCommand));
}

void TfrmConsole::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Once the user has gone to the console, the next left click on the film counts as the first
    // of a pair again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        playWindowFront_ = false;
}

void TfrmConsole::closeEvent(QCloseEvent* event) {
    // Set before any events are handled, so that the FilmClosing handler and CloseFilm leave out
    // their updates of the widgets during exit.
    closingDown_ = true;
    tavora::PumpMessages();
    // The session is closed between two rounds of event handling, so that what was waiting before
    // and what the closing itself posted can both be dealt with before the base class gets the
    // event.
    session_->CloseForExit();
    tavora::PumpMessages();
    QMainWindow::closeEvent(event);
}

} // namespace lindel
