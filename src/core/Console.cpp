/*
 * Builds the player's main window and turns its buttons, menus, keys and mouse events into calls
 * on one PlayerSession. The way back is by signals: the session reports state, position, times,
 * selection and window size, and the Show methods write them into the controls. The constructor
 * makes the widgets and menus first, then the connections and dialogs, because the later steps use
 * pointers set by the earlier ones. The first showing of the window starts the opening of a film;
 * closing it ends the session's film before the layout is saved. The check marks of the menu bar
 * are the shared record of rate, size and layout, and the popup menus copy them when they open.
 */
#include "core/Console.h"

#include "core/About.h"
#include "core/AddFavor.h"
#include "core/Capture.h"
#include "core/ConsoleIcons.h"
#include "core/Discovery.h"
#include "core/Favorite.h"
#include "core/FilmFileDialog.h"
#include "core/GoToPos.h"
#include "core/Layout.h"
#include "core/ShowPic.h"
#include "core/Startup.h"
#include "core/TimeFormat.h"
#include "media/ActiveMovie.h"
#include "platform/Application.h"
#include "platform/ErrorReport.h"
#include "platform/HelpWindow.h"
#include "platform/KeyPreview.h"
#include "platform/MessagePump.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <stdexcept>
#include <type_traits>

namespace tavora {

namespace {

constexpr int InfoPanelHeight = 37;
constexpr int SpacerWidth = 5;
constexpr int ConsoleWidth = 485;
constexpr int HelpContext = 100;
// A step of the volume bar, counted from 0, not a percentage; the bar clips it to its own range.
constexpr int InitialVolume = 7;

// Runs parallel to RateTags: entry i is the text for the rate sent from RateTags[i]. Both must
// keep the same order and length, and a larger RateCount without new captions would leave null
// pointers at the end.
const char* const RateCaptions[TfrmConsole::RateCount] = {"20%",  "50%",  "80%",  "100%", "110%",
                                                          "130%", "150%", "170%", "200%", "250%",
                                                          "300%", "500%", "1000%"};
// An index counted from 0: 20%, 50% and 80% hold 0 to 2, so 100% is 3. Inserting a slower rate
// before it moves this number too.
const int NormalRate = 3; // "100%"

// The position in this table is the size number used throughout: the tag of the menu items, the
// index in the combo box and the value given to SetWindowSize. The ampersand marks the shortcut
// key, so "1/1&6" answers to 6.
const char* const SizeCaptions[5] = {"原始大小(&R)", "雙倍大小(&D)", "螢幕大小的1/1&6",
                                     "螢幕大小的1/&4", "螢幕大小的1/&2"};
// Same order as SizeCaptions, but without ampersands, which a combo box would show as plain
// characters.
const char* const SizeChoices[5] = {"原始大小", "雙倍大小", "螢幕大小的 1/16", "螢幕大小的 1/4",
                                    "螢幕大小的 1/2"};

QFrame* NewPanel(QWidget* parent, int width, int height, const QString& name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->resize(width, height);
    return panel;
}

// The label is sized once, after font and style are set, for the eight characters of 00:00:00.
// Setting a new text later does not widen a label that no layout manages, so a longer time would
// be cut off.
QLabel* NewTimeLabel(QWidget* parent, const QString& name, int pointSize) {
    auto* label = new QLabel("00:00:00", parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet("color: #00e000;");
    label->adjustSize();
    return label;
}

QAction* NewAction(QObject* parent, const QString& text, const QString& hint = {}) {
    auto* action = new QAction(text, parent);
    action->setStatusTip(hint);
    return action;
}

// A checkable item flips its own mark on a click, before its handler runs. Items that exclude each
// other without a QActionGroup (sizes, rates, layouts) therefore need their handlers to write the
// whole set of marks again.
QAction* NewCheckable(QObject* parent, const QString& text, bool checked) {
    auto* action = NewAction(parent, text);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

} // namespace

void ShowPlayerMissing(QWidget* parent) {
    QMessageBox::information(parent, ApplicationTitle,
                             QString("你的MicroSoft Active Movie安裝不正確或沒有安裝.") + "\n" +
                                 "請重新安裝 MicroSoft Active Movie");
}

// The lambda given to the session keeps a pointer to this console and reads parts_ when a play
// window is wanted, not now. The console must therefore outlive the session.
TfrmConsole::TfrmConsole(ConsoleParts parts, QWidget* parent)
    : QMainWindow(parent), parts_(std::move(parts)),
      session_(std::make_unique<PlayerSession>(
          [this](PlayerSession& session) { return parts_.createPlayWindow(session, *this); })) {
    setObjectName("TfrmConsole");
    CreateInfoPanel();
    CreateButtonRows();
    CreateMenus();
    CreateContextMenus();
    ConnectHandlers();
    ConnectSession();
    CreateDialogs();
    ConnectDialogs();

    FirstShow = true;
    // Read before LoadLayout arranges the panels, so it holds the full height of 37.
    SavedInfoHeight = Panel8->height();
    ToolBar1->setFixedHeight(0);
    resize(ConsoleWidth, height());
    move(0, 0);
    cmbWindowSize->setCurrentIndex(0);
    // Must follow ConnectHandlers: the change from the bar's initial 0 runs tbrVolumnChange, which
    // tells the session the starting volume. Set earlier, the bar would show a volume the session
    // had not been given.
    tbrVolumn->setValue(InitialVolume);
    EnableMediaControls(false);

    // The controls and their handlers must exist by now, because loading a layout runs the same
    // code as a click on its menu item.
    LoadLayout();
    Layout::FitConsole(*this);
    mnuPrint->setVisible(Startup.StudyFeatures);
    setWindowTitle(Startup.ConsoleCaption);
    // On the application object the filter sees the events of other windows and controls too, so
    // eventFilter compares the receiver first. It comes last because the filter reads members such
    // as sbnPrev and tbrPosition.
    qApp->installEventFilter(this);
}

// The reset stands in the body because the members and child widgets are still alive there; a
// signal the session sends while it goes finds its labels and buttons in place.
TfrmConsole::~TfrmConsole() {
    // The play windows call this console back; they go first.
    session_.reset();
}

// Positions are fixed pixels. The start and end lines share the right side at y 3 and 19, which
// leaves the lower one 18 of the panel's 37 pixels, so a larger font there needs a taller panel.
void TfrmConsole::CreateInfoPanel() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    Panel8 = NewPanel(central, ConsoleWidth, InfoPanelHeight, "Panel8");
    Panel8->setAutoFillBackground(true);
    // The name in the selector keeps the background rule to this panel; QLabel derives from
    // QFrame, so a plain QFrame rule would match the labels as well.
    Panel8->setStyleSheet("QFrame#Panel8 { background: black; } QLabel { color: #00e000; }");
    Panel8->setFixedHeight(InfoPanelHeight);
    lblDuration = NewTimeLabel(Panel8, "lblDuration", 9);
    lblPosition = NewTimeLabel(Panel8, "lblPosition", 16);
    Label1 = new QLabel("起始:", Panel8);
    lblStart = NewTimeLabel(Panel8, "lblStart", 9);
    Label2 = new QLabel("結束:", Panel8);
    lblEnd = NewTimeLabel(Panel8, "lblEnd", 9);
    lblDuration->move(8, 11);
    lblPosition->move(110, 4);
    Label1->move(260, 3);
    lblStart->move(300, 3);
    Label2->move(260, 19);
    lblEnd->move(300, 19);
}

// Without focus on click, a button leaves the keyboard with the control that had it, so a later
// space or arrow key does not go to the button.
QToolButton* TfrmConsole::NewButton(QWidget* row, const QString& hint, const QIcon& icon) {
    auto* button = new QToolButton(row);
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setIconSize(QSize(18, 18));
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setFixedSize(ButtonSize, ButtonSize);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Sets sizes but no positions for the buttons; the rows are placed by Layout::PlaceRows, which
// eventFilter calls when the central widget is resized.
void TfrmConsole::CreateButtonRows() {
    using I = ConsoleIcons;
    QWidget* central = centralWidget();
    const int rowHeight = ButtonSize + 2;

    // This row starts hidden and without height, yet its combo box stays in use: it holds the size
    // number that ApplyWindowSize reads, even when the choice came from a menu.
    ToolBar1 = NewPanel(central, ConsoleWidth, 0, "ToolBar1");
    ToolBar1->hide();
    sbnOpen = NewButton(ToolBar1, "開啟檔案", I::Icon(I::Open));
    sbnClose = NewButton(ToolBar1, "關閉檔案", I::Icon(I::Close));
    cmbWindowSize = new QComboBox(ToolBar1);
    for (const char* choice : SizeChoices)
        cmbWindowSize->addItem(choice);

    ToolBar2 = NewPanel(central, ConsoleWidth, rowHeight, "ToolBar2");
    ToolBar2->setFixedHeight(rowHeight);
    sbnPlay = NewButton(ToolBar2, "播放(Ctrl+R)", I::Icon(I::Play));
    sbnPause = NewButton(ToolBar2, "暫停(Ctrl+P)", I::Icon(I::Pause));
    sbnStop = NewButton(ToolBar2, "停止(Ctrl+S)", I::Icon(I::Stop));
    sbnRate = NewButton(ToolBar2, "播放速度", I::Icon(I::Rate));
    // Without tracking, move events come only while a mouse button is down, and ratePoint_ would
    // not follow the pointer before the click that opens the rate menu.
    sbnRate->setMouseTracking(true);
    Panel6 = NewPanel(ToolBar2, SpacerWidth, ButtonSize, "Panel6");
    sbnFirst = NewButton(ToolBar2, "片頭(Ctrl+Shift+Left)", I::Icon(I::First));
    sbnPrev = NewButton(ToolBar2, "往後(Ctrl+Left)", I::Icon(I::Prev));
    sbnNext = NewButton(ToolBar2, "往前(Ctrl+Right)", I::Icon(I::Next));
    sbnLast = NewButton(ToolBar2, "片尾(Ctrl+Shift+Right)", I::Icon(I::Last));
    Panel1 = NewPanel(ToolBar2, SpacerWidth, ButtonSize, "Panel1");
    sbnFullScreen = NewButton(ToolBar2, "全螢幕", I::Icon(I::FullScreen));
    sbnRepeat = NewButton(ToolBar2, "重覆播放", I::Icon(I::Repeat));
    sbnRepeat->setCheckable(true);
    Panel7 = NewPanel(ToolBar2, SpacerWidth, ButtonSize, "Panel7");
    sbnGoToBookMark = NewButton(ToolBar2, "我的最愛", I::Icon(I::GoToBookMark));
    sbnAddBookMark = NewButton(ToolBar2, "增加我的最愛", I::Icon(I::AddBookMark));
    Panel2 = NewPanel(ToolBar2, SpacerWidth, ButtonSize, "Panel2");
    Image1 = new QLabel(ToolBar2);
    Image1->setPixmap(I::Icon(I::Speaker).pixmap(18, 18));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->resize(22, ButtonSize);
    tbrVolumn = new QSlider(Qt::Horizontal, ToolBar2);
    // VolumeSteps counts the positions, so the highest is one less. The page step of 1 makes a
    // click beside the handle move one step instead of Qt's default of 10.
    tbrVolumn->setRange(0, PlayerSession::VolumeSteps - 1);
    tbrVolumn->setPageStep(1);
    tbrVolumn->setTickPosition(QSlider::NoTicks);
    tbrVolumn->setToolTip("聲音大小");
    tbrVolumn->setStatusTip("聲音大小");
    tbrVolumn->resize(90, ButtonSize);
    Image2 = new QLabel(ToolBar2);
    Image2->setPixmap(I::Icon(I::LoudSpeaker).pixmap(18, 18));
    Image2->setAlignment(Qt::AlignCenter);
    Image2->resize(22, ButtonSize);
    pnlMsg = NewPanel(ToolBar2, 30, ButtonSize, "pnlMsg");

    ToolBar3 = NewPanel(central, ConsoleWidth, rowHeight, "ToolBar3");
    ToolBar3->setFixedHeight(rowHeight);
    sbnCapture = NewButton(ToolBar3, "抓取畫面", I::Icon(I::Capture));
    sbnSelectionStart = NewButton(ToolBar3, "開始選擇", I::Icon(I::SelectionStart));
    sbnSelectionEnd = NewButton(ToolBar3, "結束選擇", I::Icon(I::SelectionEnd));
    sbnSelectionCancel = NewButton(ToolBar3, "取消選擇", I::Icon(I::SelectionCancel));
    sbnGoTo = NewButton(ToolBar3, "到", I::Icon(I::GoTo));
    tbrPosition = new QSlider(Qt::Horizontal, ToolBar3);
    tbrPosition->setObjectName("tbrPosition");
    // With a maximum of 0 the bar clips every position to 0, until ShowFilmTimes sets the length
    // of a film.
    tbrPosition->setRange(0, 0);
    tbrPosition->setTickPosition(QSlider::NoTicks);
    tbrPosition->setToolTip("影片位置");
    tbrPosition->setStatusTip("影片位置");
    tbrPosition->resize(100, ButtonSize);

    StatusBar1 = statusBar();
}

void TfrmConsole::CreateMenus() {
    QMenu* file = menuBar()->addMenu("檔案(&F)");
    mnuOpen = file->addAction("開啟影片(&O)");
    mnuAddFilm = file->addAction("加入影片(&N)…");
    // Needs both the classroom mode and a supplied addFilm part; mnuAddFilmClick tests the part
    // again before calling it.
    mnuAddFilm->setVisible(Startup.ClassroomMode && parts_.addFilm);
    mnuClose = file->addAction("關閉影片(&C)");
    mnuWordHistory = file->addAction("單字查詢歷史");
    mnuPrint = file->addAction("列印字幕(&F)");
    mnuExit = file->addAction("離開(&X)");

    QMenu* view = menuBar()->addMenu("檢視(&V)");
    for (int tag = 0; tag < 5; ++tag) {
        mnuSizes[tag] = NewCheckable(this, SizeCaptions[tag], false);
        view->addAction(mnuSizes[tag]);
    }
    mnuFullScreen = view->addAction("全螢幕(&F)");
    mnuPanel = view->addMenu("版面設定(&P)");
    // The standard item starts ticked, which is the choice that stands when LoadLayout reads no
    // known layout. CheckLayoutItem keeps the three marks exclusive later.
    mnuBasicPanel = NewCheckable(mnuPanel, "基本型(&B)", false);
    mnuStandarPanel = NewCheckable(mnuPanel, "標準型(&S)", true);
    mnuAdvancePanel = NewCheckable(mnuPanel, "加強型(&A)", false);
    mnuPanel->addActions({mnuBasicPanel, mnuStandarPanel, mnuAdvancePanel});
    mnuRate = view->addMenu("播放速度(&S)");
    for (int i = 0; i < RateCount; ++i) {
        mnuRates[i] = NewCheckable(mnuRate, RateCaptions[i], i == NormalRate);
        mnuRates[i]->setData(RateTags[i]);
        mnuRate->addAction(mnuRates[i]);
    }

    mnuBookMark = menuBar()->addMenu("我的最愛(&A)");
    mnuAddBookMark = mnuBookMark->addAction("加到我的最愛(&A)");
    mnuOBookMark = mnuBookMark->addAction("組織我的最愛(&O)");

    QMenu* options = menuBar()->addMenu("選項(&O)");
    mnuShowPicture = NewCheckable(options, "顯示抓取的圖形(&S)", true);
    mnuFromScreen = NewCheckable(options, "從螢幕上抓取圖形(&R)", false);
    mnuFromFile = NewCheckable(options, "從檔案中抓取圖形(&F)", true);
    // The group keeps exactly one of the two sources ticked, so the capture button needs to ask
    // only mnuFromScreen.
    auto* source = new QActionGroup(options);
    source->addAction(mnuFromScreen);
    source->addAction(mnuFromFile);
    mnuStayOnTop = NewCheckable(options, "顯示在最上層(&T)", false);
    options->addActions({mnuShowPicture, mnuFromScreen, mnuFromFile, mnuStayOnTop});

    QMenu* help = menuBar()->addMenu("說明(&H)");
    mnuHelpContext = help->addAction("內容(&C)");
    mnuAbout = help->addAction("關於(&A)");

    mnuSetHideWord = NewAction(this, "設定單字隱藏比例(&P)");
    mnuSetHideWord->setVisible(false);
}

// The popup items are separate actions with their own marks. ShowPopupMenu copies the marks from
// the menu bar just before the menu opens.
void TfrmConsole::CreateContextMenus() {
    PopupMenu1 = new QMenu(this);
    mnuPopPlay = PopupMenu1->addAction("播放(Ctrl+&R)");
    mnuPopPause = PopupMenu1->addAction("暫停(Ctrl+&P)");
    mnuPopStop = PopupMenu1->addAction("停止(Ctrl+&S)");
    PopupMenu1->addSeparator();
    for (int tag = 0; tag < 5; ++tag) {
        mnuPopSizes[tag] = NewCheckable(PopupMenu1, SizeCaptions[tag], false);
        PopupMenu1->addAction(mnuPopSizes[tag]);
    }
    mnuPopFullScreen = PopupMenu1->addAction("全螢幕(&F)");
    PopupMenu1->addSeparator();
    mnuPopBasicPanel = NewCheckable(PopupMenu1, "基本型版面(&B)", false);
    mnuPopStandarPanel = NewCheckable(PopupMenu1, "標準型版面(&S)", true);
    mnuPopAdvancePanel = NewCheckable(PopupMenu1, "加強型版面(&A)", false);
    PopupMenu1->addActions({mnuPopBasicPanel, mnuPopStandarPanel, mnuPopAdvancePanel});

    // A second set of rate items beside those in the menu bar; index i means the same rate in
    // both.
    pupRate = new QMenu(this);
    for (int i = 0; i < RateCount; ++i) {
        mnuPopRates[i] = NewCheckable(pupRate, RateCaptions[i], i == NormalRate);
        mnuPopRates[i]->setData(RateTags[i]);
        pupRate->addAction(mnuPopRates[i]);
    }
}

void TfrmConsole::ConnectHandlers() {
    auto onClick = [this](QToolButton* button, void (TfrmConsole::*handler)()) {
        connect(button, &QToolButton::clicked, this, Guarded(this, handler));
    };
    // Takes member functions as well as lambdas and copies the handler, because this local helper
    // and its arguments are gone when the action fires. The open type also lets close through,
    // which returns bool and so would not fit onClick.
    auto onAction = [this](QAction* action, auto handler) {
        connect(action, &QAction::triggered, this, [this, handler] {
            RunGuarded([&] {
                if constexpr (std::is_member_function_pointer_v<decltype(handler)>)
                    (this->*handler)();
                else
                    handler();
            });
        });
    };
    onClick(sbnOpen, &TfrmConsole::sbnOpenClick);
    onClick(sbnClose, &TfrmConsole::CloseFilm);
    onClick(sbnPlay, &TfrmConsole::sbnPlayClick);
    onClick(sbnPause, &TfrmConsole::sbnPauseClick);
    onClick(sbnStop, &TfrmConsole::sbnStopClick);
    onClick(sbnRate, &TfrmConsole::sbnRateClick);
    onClick(sbnFirst, &TfrmConsole::sbnFirstClick);
    onClick(sbnLast, &TfrmConsole::sbnLastClick);
    onClick(sbnFullScreen, &TfrmConsole::RestartMovie);
    onClick(sbnRepeat, &TfrmConsole::sbnRepeatClick);
    onClick(sbnSelectionStart, &TfrmConsole::sbnSelectionStartClick);
    onClick(sbnSelectionEnd, &TfrmConsole::sbnSelectionEndClick);
    onClick(sbnSelectionCancel, &TfrmConsole::sbnSelectionCancelClick);
    // The buttons trigger the menu actions instead of calling a dialog, so the test for an open
    // film in ConnectDialogs covers button, menu and key alike.
    connect(sbnAddBookMark, &QToolButton::clicked, mnuAddBookMark, &QAction::trigger);
    connect(sbnGoToBookMark, &QToolButton::clicked, mnuOBookMark, &QAction::trigger);
    // The bar's actions come from the user only; values set from code run no handler.
    connect(tbrPosition, &QSlider::actionTriggered, this,
            Guarded([this](int) { tbrPositionChange(); }));
    // Unlike the position bar, this one also answers to values set from code, which the starting
    // volume relies on. A step reported by the session comes back here once; the circle ends
    // because setting an unchanged value emits no signal.
    connect(tbrVolumn, &QSlider::valueChanged, this, Guarded([this](int) { tbrVolumnChange(); }));
    // This signal comes from a choice by the user, not from setCurrentIndex. ShowWindowSize can
    // therefore update the box without sending the size back, and mnuOrignalClick has to call
    // ApplyWindowSize itself.
    connect(cmbWindowSize, &QComboBox::activated, this,
            Guarded([this](int) { ApplyWindowSize(); }));

    onAction(mnuOpen, &TfrmConsole::sbnOpenClick);
    onAction(mnuAddFilm, &TfrmConsole::mnuAddFilmClick);
    onAction(mnuClose, &TfrmConsole::CloseFilm);
    onAction(mnuExit, &TfrmConsole::close);
    onAction(mnuFullScreen, &TfrmConsole::RestartMovie);
    onAction(mnuPopFullScreen, &TfrmConsole::RestartMovie);
    onAction(mnuPopPlay, &TfrmConsole::sbnPlayClick);
    onAction(mnuPopPause, &TfrmConsole::sbnPauseClick);
    onAction(mnuPopStop, &TfrmConsole::sbnStopClick);
    for (int tag = 0; tag < 5; ++tag) {
        onAction(mnuSizes[tag], [this, tag] { mnuOrignalClick(tag); });
        onAction(mnuPopSizes[tag], [this, tag] { mnuOrignalClick(tag); });
    }
    onAction(mnuBasicPanel, &TfrmConsole::mnuBasicPanelClick);
    onAction(mnuPopBasicPanel, &TfrmConsole::mnuBasicPanelClick);
    onAction(mnuStandarPanel, &TfrmConsole::mnuStandarPanelClick);
    onAction(mnuPopStandarPanel, &TfrmConsole::mnuStandarPanelClick);
    onAction(mnuAdvancePanel, &TfrmConsole::mnuAdvancePanelClick);
    onAction(mnuPopAdvancePanel, &TfrmConsole::mnuAdvancePanelClick);
    for (int i = 0; i < RateCount; ++i) {
        onAction(mnuRates[i], [this, i] { RateItemClick(i); });
        onAction(mnuPopRates[i], [this, i] { PopRateItemClick(i); });
    }
    // The rate may have been changed from the menu bar since the last time, so the marks are
    // copied before the menu appears.
    connect(pupRate, &QMenu::aboutToShow, this, [this] {
        for (int i = 0; i < RateCount; ++i)
            mnuPopRates[i]->setChecked(mnuRates[i]->isChecked());
    });
    connect(mnuStayOnTop, &QAction::toggled, this, [this](bool onTop) {
        // Changing a window flag hides the window in Qt, so it has to be shown again. That brings
        // another show event, which FirstShow keeps from starting a second opening.
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        show();
    });
    connect(mnuHelpContext, &QAction::triggered, this,
            Guarded([] { ShowHelp(Startup.HelpFileName, HelpContext); }));
    onAction(mnuSetHideWord, [this] {
        if (parts_.editHiddenWords)
            parts_.editHiddenWords(this);
    });
}

// The console owns the dialogs as their parent, and they keep working on the session passed here.
// frmShowPicture must exist before the capture object, which holds a reference to it.
void TfrmConsole::CreateDialogs() {
    frmAddFavorites = new TfrmAddFavorites(*session_, this);
    frmGoTo = new TfrmGoTo(*session_, this);
    frmShowPicture = new TfrmShowPicture(this);
    capture_ = std::make_unique<FrameCapture>(*session_, *frmShowPicture, this);
}

void TfrmConsole::ConnectDialogs() {
    // The dialogs work on the open film; without one they do not open.
    auto withFilm = [this](auto* sender, auto signal, auto open) {
        // The film is tested at the moment of the click, not when the connection is made, so the
        // same connection serves through later openings and closings.
        connect(sender, signal, this, Guarded([this, open] {
                    if (session_->Movie())
                        open();
                }));
    };
    // For dialogs that are made once and reused. Showing alone does nothing for one already open
    // behind another window, so it is also raised and activated.
    auto showKept = [](QDialog* dialog) {
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    };
    // The lambda copies showKept, because that local helper no longer exists when the action is
    // triggered.
    withFilm(mnuAddBookMark, &QAction::triggered, [=, this] { showKept(frmAddFavorites); });
    withFilm(mnuOBookMark, &QAction::triggered,
             [this] { TfrmFavorites::Execute(*session_, this); });
    withFilm(sbnGoTo, &QToolButton::clicked, [=, this] { showKept(frmGoTo); });
    connect(mnuAbout, &QAction::triggered, this,
            Guarded([this](bool) { TfrmAbout::Execute(this); }));
    // Both options are read at the click, so a change in the menu counts from the next capture on.
    connect(sbnCapture, &QToolButton::clicked, this, Guarded([this] {
                if (mnuFromScreen->isChecked())
                    capture_->CaptureFromScreen(mnuShowPicture->isChecked());
                else
                    capture_->CaptureFromFile(mnuShowPicture->isChecked());
            }));
}

void TfrmConsole::ConnectSession() {
    PlayerSession& s = *session_;
    connect(&s, &PlayerSession::StateChanged, this, &TfrmConsole::ShowMovieState);
    // After a jump the bar takes the rounded second, while a regular reading cuts the fraction
    // off: 12.7 puts the bar at 13 after a jump and at 12 on a reading. The label is formatted
    // from the unrounded position in both cases.
    connect(&s, &PlayerSession::PositionJumped, this,
            [this](double position) { ShowPosition(RoundSecondsHalfEven(position), position); });
    connect(&s, &PlayerSession::PositionRead, this,
            [this](double position) { ShowPosition(TruncateSeconds(position), position); });
    connect(&s, &PlayerSession::FilmTimesKnown, this, &TfrmConsole::ShowFilmTimes);
    connect(&s, &PlayerSession::SelectionChanged, this, &TfrmConsole::ShowSelection);
    connect(&s, &PlayerSession::MediaControlsEnabledChanged, this,
            &TfrmConsole::EnableMediaControls);
    connect(&s, &PlayerSession::WindowSizeApplied, this, &TfrmConsole::ShowWindowSize);
    // The bar stays off until EnableMediaControls(true) runs again, since it is one of the media
    // controls.
    connect(&s, &PlayerSession::VolumeRefused, this, [this] { tbrVolumn->setEnabled(false); });
    // The study windows' volume bars move the console's too.
    connect(&s, &PlayerSession::VolumeStepChanged, tbrVolumn, &QSlider::setValue);
    connect(&s, &PlayerSession::PlayerMissing, this, [this] { ShowPlayerMissing(this); });
}

// The controls that make sense only with a film. The list holds QObject pointers because widgets
// and actions are mixed, and a menu goes in through its menuAction, which greys its entry in the
// bar. The open, close and exit commands are left out, so they work without a film.
QList<QObject*> TfrmConsole::MediaControls() const {
    QList<QObject*> controls{sbnRepeat,         sbnFullScreen,    cmbWindowSize,
                             sbnPlay,           sbnPause,         sbnStop,
                             sbnRate,           sbnFirst,         sbnPrev,
                             sbnNext,           sbnLast,          tbrVolumn,
                             sbnSelectionStart, sbnSelectionEnd,  sbnSelectionCancel,
                             sbnCapture,        sbnGoTo,          tbrPosition,
                             sbnGoToBookMark,   sbnAddBookMark,   mnuBookMark->menuAction(),
                             mnuFullScreen,     mnuPopPlay,       mnuPopPause,
                             mnuPopStop,        mnuPopFullScreen, mnuRate->menuAction(),
                             mnuPrint};
    for (int tag = 0; tag < 5; ++tag)
        controls << mnuSizes[tag] << mnuPopSizes[tag];
    return controls;
}

// Switches play, pause and stop alike, whatever the film is doing; the right choice among them
// comes with the next state that ShowMovieState receives.
void TfrmConsole::EnableMediaControls(bool enabled) {
    for (QObject* control : MediaControls()) {
        if (auto* widget = qobject_cast<QWidget*>(control))
            widget->setEnabled(enabled);
        else if (auto* action = qobject_cast<QAction*>(control))
            action->setEnabled(enabled);
    }
}

void TfrmConsole::OpenFilm(const QString& path) {
    session_->Open(path);
}

void TfrmConsole::CloseFilm() {
    session_->Close();
}

// Relies on Stopped being the lowest and Running the highest state; a value outside leaves the
// buttons as they are. Stopped allows play, Running allows pause and stop, and a state between
// them allows play and stop.
void TfrmConsole::ShowMovieState(int state) {
    if (state < TActiveMovie::Stopped || state > TActiveMovie::Running)
        return;
    const bool play = state != TActiveMovie::Running;
    const bool pause = state == TActiveMovie::Running;
    const bool stop = state != TActiveMovie::Stopped;
    sbnPlay->setEnabled(play);
    mnuPopPlay->setEnabled(play);
    sbnPause->setEnabled(pause);
    mnuPopPause->setEnabled(pause);
    sbnStop->setEnabled(stop);
    mnuPopStop->setEnabled(stop);
}

void TfrmConsole::ShowPosition(int seconds, double position) {
    tbrPosition->setValue(seconds);
    lblPosition->setText(FormatSeconds(position));
}

// The bar counts whole seconds, so a film of 95.6 seconds gives a maximum of 96. This has to come
// before positions are shown, since the bar clips a value above its maximum.
void TfrmConsole::ShowFilmTimes(double duration, double selectionStart, double selectionEnd) {
    tbrPosition->setMaximum(RoundSecondsHalfEven(duration));
    lblDuration->setText(FormatSeconds(duration));
    ShowSelection(selectionStart, selectionEnd);
}

void TfrmConsole::ShowSelection(double selectionStart, double selectionEnd) {
    lblStart->setText(FormatSeconds(selectionStart));
    lblEnd->setText(FormatSeconds(selectionEnd));
}

// In classroom mode the chooser comes first. Open loads the chosen film and ends here, Browse goes
// on to the file dialog, and another result ends without a change. Each way out clears
// ConsoleActivated, so that the next left click on the film brings the console forward.
void TfrmConsole::sbnOpenClick() {
    if (Startup.ClassroomMode && parts_.chooseFilm) {
        const FilmRequest request = parts_.chooseFilm(this);
        if (request.result == FilmRequest::Open)
            ReopenWith(request.path);
        if (request.result != FilmRequest::Browse) {
            ConsoleActivated = false;
            return;
        }
    }
    RunFileDialog();
    ConsoleActivated = false;
}

// A cancelled dialog returns no path and changes nothing, neither the open film nor the study
// features.
void TfrmConsole::mnuAddFilmClick() {
    if (!parts_.addFilm)
        return;
    const std::optional<QString> path = parts_.addFilm(this);
    if (!path)
        return;
    // The film's key made the settings key exist: the study features come on, as they would at
    // the next start.
    Startup.StudyFeatures = true;
    mnuPrint->setVisible(true);
    ReopenWith(*path);
}

// Waiting events are handled between closing and opening, so other handlers can run here while the
// session has no film and must cope with that.
void TfrmConsole::ReopenWith(const QString& path) {
    CloseFilm();
    // The released window's deferred deletion runs before the next window comes.
    PumpMessages();
    OpenFilm(path);
}

void TfrmConsole::RunFileDialog() {
    QFileDialog dialog(this);
    SetFilmFileTypes(dialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!openDialogFolder_.isEmpty())
        dialog.setDirectory(openDialogFolder_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The folder set by StartupOpen serves until one file has been chosen; a cancelled dialog
    // keeps it for the next try.
    openDialogFolder_.clear();
    ReopenWith(dialog.selectedFiles().first());
}

// Without a film argument the user is asked, starting in the startup folder. With one, the
// startupFilm part decides which path is opened; no part or no path opens nothing, and no dialog
// follows here.
void TfrmConsole::StartupOpen() {
    if (Startup.FilmArgument.isEmpty()) {
        openDialogFolder_ = StartupFolder();
        sbnOpenClick();
        return;
    }
    if (parts_.startupFilm) {
        if (const std::optional<QString> path = parts_.startupFilm(this))
            OpenFilm(*path);
    }
}

void TfrmConsole::sbnPlayClick() {
    session_->Play();
}

void TfrmConsole::sbnPauseClick() {
    session_->Pause();
}

void TfrmConsole::sbnStopClick() {
    session_->Stop();
}

// Goes to the start of the selection, which need not be the start of the film; sbnLastClick does
// the same with the end.
void TfrmConsole::sbnFirstClick() {
    session_->GoToSelectionStart();
}

void TfrmConsole::sbnLastClick() {
    session_->GoToSelectionEnd();
}

// The action signal comes before the bar takes over its new value. After a page step of 10 from
// 30, sliderPosition is already 40 while value still gives 30, so reading value would seek to the
// old place.
void TfrmConsole::tbrPositionChange() {
    session_->Seek(tbrPosition->sliderPosition());
}

void TfrmConsole::tbrVolumnChange() {
    session_->SetVolumeStep(tbrVolumn->value());
}

void TfrmConsole::sbnRepeatClick() {
    session_->SetRepeat(sbnRepeat->isChecked());
}

void TfrmConsole::sbnSelectionStartClick() {
    session_->MarkSelectionStart();
}

void TfrmConsole::sbnSelectionEndClick() {
    session_->MarkSelectionEnd();
}

void TfrmConsole::sbnSelectionCancelClick() {
    session_->CancelSelection();
}

// The clicked item has already flipped its mark, so clicking the ticked 100% would leave no rate
// ticked; clearing the set and ticking one repairs that. The index must lie between 0 and
// RateCount - 1.
void TfrmConsole::ApplyRate(int index) {
    for (QAction* item : mnuRates)
        item->setChecked(false);
    mnuRates[index]->setChecked(true);
    session_->SetRate(RateTags[index]);
}

void TfrmConsole::RateItemClick(int index) {
    ApplyRate(index);
}

// ApplyRate sets the marks of the menu bar, not those of this popup, where the click has just
// flipped one.
void TfrmConsole::PopRateItemClick(int index) {
    ApplyRate(index);
    for (int i = 0; i < RateCount; ++i)
        mnuPopRates[i]->setChecked(i == index);
}

// ratePoint_ is the last pointer position inside the button, in its own coordinates, so the menu
// opens at the pointer and not at the button's corner.
void TfrmConsole::sbnRateClick() {
    pupRate->popup(sbnRate->mapToGlobal(ratePoint_));
}

void TfrmConsole::ApplyWindowSize() {
    session_->SetWindowSize(cmbWindowSize->currentIndex());
}

// Follows a size the session has applied, whoever asked for it. A number outside 0 to 4 leaves no
// size item ticked.
void TfrmConsole::ShowWindowSize(int size) {
    cmbWindowSize->setCurrentIndex(size);
    for (int i = 0; i < 5; ++i)
        mnuSizes[i]->setChecked(i == size);
}

// The combo box is set first because ApplyWindowSize reads the size from it. The marks are written
// here as well, so that a click on the ticked size does not leave it unticked if the session sends
// no signal.
void TfrmConsole::mnuOrignalClick(int tag) {
    cmbWindowSize->setCurrentIndex(tag);
    ApplyWindowSize();
    for (int i = 0; i < 5; ++i)
        mnuSizes[i]->setChecked(i == tag);
}

// These marks are what showEvent and SaveLayout later read to learn the current layout, so a
// layout must not be arranged without setting its mark.
void TfrmConsole::CheckLayoutItem(QAction* item) {
    for (QAction* each : {mnuBasicPanel, mnuStandarPanel, mnuAdvancePanel})
        each->setChecked(each == item);
}

void TfrmConsole::mnuBasicPanelClick() {
    CheckLayoutItem(mnuBasicPanel);
    Layout::Arrange(*this, Layout::Basic);
}

void TfrmConsole::mnuStandarPanelClick() {
    CheckLayoutItem(mnuStandarPanel);
    Layout::Arrange(*this, Layout::Standard);
}

void TfrmConsole::mnuAdvancePanelClick() {
    CheckLayoutItem(mnuAdvancePanel);
    Layout::Arrange(*this, Layout::Advanced);
}

// Runs the click handlers, so that mark and arrangement agree. An unknown value arranges nothing
// and leaves the standard item ticked, which showEvent then carries out.
void TfrmConsole::LoadLayout() {
    switch (Layout::ReadPanel(Startup.ClassroomMode, Startup.StudyFeatures)) {
    case Layout::Basic:
        mnuBasicPanelClick();
        break;
    case Layout::Standard:
        mnuStandarPanelClick();
        break;
    case Layout::Advanced:
        mnuAdvancePanelClick();
        break;
    default:
        break;
    }
}

// Basic is saved only if its item is ticked and the other two are not; with no mark at all the
// result is Standard.
void TfrmConsole::SaveLayout() {
    int kind = Layout::Basic;
    if (mnuAdvancePanel->isChecked())
        kind = Layout::Advanced;
    else if (mnuStandarPanel->isChecked() || !mnuBasicPanel->isChecked())
        kind = Layout::Standard;
    Layout::WritePanel(kind);
}

void TfrmConsole::RestartMovie() {
    session_->PlayFullScreen();
}

// Returns true if the key is used up. The tests with Shift must come first: the scan test ignores
// Shift, so Ctrl+Shift+Left would otherwise scan instead of going to the start.
bool TfrmConsole::HandleKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    if (ctrl && shift && key == Qt::Key_Left) {
        sbnFirstClick();
    } else if (ctrl && shift && key == Qt::Key_Right) {
        sbnLastClick();
    } else if (ctrl && key == Qt::Key_R) {
        sbnPlayClick();
    } else if (ctrl && key == Qt::Key_P) {
        sbnPauseClick();
    } else if (ctrl && key == Qt::Key_S) {
        sbnStopClick();
    } else if (ctrl && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        // A key has no hold like the mouse button, so press and release follow at once and make
        // one short scan; a held key repeats it with each repeated key event.
        session_->ScanPress(key == Qt::Key_Left);
        session_->ScanRelease();
    } else {
        // The function keys do their work but still return false, so the focused control receives
        // them too.
        if (!ctrl && key == Qt::Key_F8)
            mnuAddBookMark->trigger();
        else if (!ctrl && key == Qt::Key_F9)
            mnuOBookMark->trigger();
        else if (!ctrl && key == Qt::Key_F10)
            sbnCapture->click();
        else if (!ctrl && key == Qt::Key_F11 && CurrentPlayWindow()) {
            // The film window takes over the front, so the flag is cleared and the next left click
            // on the film brings the console back.
            CurrentPlayWindow()->raise();
            CurrentPlayWindow()->activateWindow();
            ConsoleActivated = false;
        }
        return false;
    }
    return true;
}

bool TfrmConsole::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == centralWidget() && type == QEvent::Resize) {
        Layout::PlaceRows(*this);
    } else if ((watched == sbnPrev || watched == sbnNext) &&
               (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                type == QEvent::MouseButtonRelease)) {
        // Any mouse button scans, for as long as it is held; the second press of a quick double
        // click arrives as the double click.
        RunGuarded([&] {
            // The release is passed on without testing the button, so a scan still ends if the
            // button was disabled while held. The press needs the test, because the filter sees
            // mouse events before the widget can refuse them.
            if (type == QEvent::MouseButtonRelease)
                session_->ScanRelease();
            else if (static_cast<QWidget*>(watched)->isEnabled())
                session_->ScanPress(watched == sbnPrev);
        });
    } else if (watched == sbnRate && type == QEvent::MouseMove) {
        // Kept in the button's own coordinates, as sbnRateClick maps the point from there to the
        // screen.
        ratePoint_ = static_cast<QMouseEvent*>(event)->position().toPoint();
    } else if (type == QEvent::KeyPress) {
        // Key preview: the console sees a key before the control it was sent to.
        if (!IsFirstKeyReceiver(watched, this))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool controlCharacter =
            key->modifiers() & Qt::ControlModifier &&
            (key->key() == Qt::Key_P || key->key() == Qt::Key_R || key->key() == Qt::Key_S);
        bool handled = false;
        // The position bar is a media control, so its enabled state stands for a film being ready.
        // Without one, Ctrl+S is still swallowed through controlCharacter, while Ctrl+Left goes on
        // to the focused control.
        if (tbrPosition->isEnabled())
            RunGuarded([&] { handled = HandleKey(key->key(), key->modifiers()); });
        if (handled)
            return true;
        return controlCharacter;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmConsole::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!FirstShow)
        return;
    // Cleared before the timer is set, so a further show event, as from the stay-on-top option,
    // cannot queue a second opening.
    FirstShow = false;
    // After the window is on the screen, so that the dialogs of the opening have it as parent.
    QTimer::singleShot(0, this, Guarded([this] {
                           if (Startup.ClassroomMode)
                               emit OpenDictionary();
                           if (mnuBasicPanel->isChecked())
                               mnuBasicPanelClick();
                           else if (mnuAdvancePanel->isChecked())
                               mnuAdvancePanelClick();
                           else
                               mnuStandarPanelClick();
                           // May stay in a dialog until the user has chosen, so the lines below
                           // run after that choice.
                           StartupOpen();
                           // The play window's first events run before the console steps back
                           // behind it.
                           PumpMessages();
                           lower();
                           ConsoleActivated = false;
                       }));
}

void TfrmConsole::closeEvent(QCloseEvent* event) {
    // Stopped first, so that no position reading starts from this timer while the film is taken
    // down and the events below are handled.
    session_->PositionTimer()->stop();
    session_->CloseForExit();
    // The film's last events and the window's deferred deletion run before the dictionary goes.
    PumpMessages();
    // Handling the first batch can queue new events, and this second pass picks those up.
    PumpMessages();
    emit CloseDictionary();
    // The layout is read from the check marks, so the menu items must still exist; they do, since
    // closing does not yet destroy the window.
    SaveLayout();
    QMainWindow::closeEvent(event);
}

// The flag is set when the console becomes active but not cleared when it loses activation.
// FilmMouseDown relies on that, since a click on the film may already have taken the activation
// away.
void TfrmConsole::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ConsoleActivated = true;
    QMainWindow::changeEvent(event);
}

void TfrmConsole::contextMenuEvent(QContextMenuEvent* event) {
    ShowPopupMenu(event->globalPos());
}

// The size and layout marks are copied at this point because the popup's own items do not follow
// changes made elsewhere.
void TfrmConsole::ShowPopupMenu(const QPoint& globalPos) {
    for (int tag = 0; tag < 5; ++tag)
        mnuPopSizes[tag]->setChecked(mnuSizes[tag]->isChecked());
    mnuPopBasicPanel->setChecked(mnuBasicPanel->isChecked());
    mnuPopStandarPanel->setChecked(mnuStandarPanel->isChecked());
    mnuPopAdvancePanel->setChecked(mnuAdvancePanel->isChecked());
    PopupMenu1->popup(globalPos);
}

void TfrmConsole::ShowConsole() {
    raise();
    activateWindow();
}

// Left clicks on the film alternate. With the flag clear, the first brings the console forward,
// and its activation sets the flag in changeEvent; the second clears it and leaves the film in
// front; the third brings the console again. Another button clears the flag, and the right one
// also opens the menu.
void TfrmConsole::FilmMouseDown(Qt::MouseButton button, const QPoint& globalPos) {
    if (button == Qt::LeftButton && !ConsoleActivated)
        ShowConsole();
    else
        ConsoleActivated = false;
    if (button == Qt::RightButton)
        ShowPopupMenu(globalPos);
}

// Goes through the menu action, so without an open film no dialog appears; OrganiseFavourites
// works the same way.
void TfrmConsole::AddFavourite() {
    mnuAddBookMark->trigger();
}

void TfrmConsole::OrganiseFavourites() {
    mnuOBookMark->trigger();
}

// A click sent from code has no effect on a disabled button, so nothing is captured while the
// media controls are off.
void TfrmConsole::Capture() {
    sbnCapture->click();
}

// Given without a time limit, so the text stays until another message or a clearing replaces it.
void TfrmConsole::ShowHint(const QString& hint) {
    StatusBar1->showMessage(hint);
}

} // namespace tavora
