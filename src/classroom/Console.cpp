/*
 * Builds the console window and passes what the user does in it to one PlayerSession, whose
 * signals come back to set the sliders, labels and buttons. The constructor makes the widgets,
 * connects them and then loads the layout. The first show queues the opening of the dictionary and
 * a film, and closing the window puts the film away before the dictionary. The play window comes
 * from the parts, with the console as its host. ConsoleActivated is shared by the focus handling,
 * the dialogs and the film clicks, and decides whether a click on the film brings the console
 * forward.
 */
#include "classroom/Console.h"

#include "classroom/Layout.h"
#include "core/About.h"
#include "core/AddFavor.h"
#include "core/Capture.h"
#include "core/ConsoleIcons.h"
#include "core/Discovery.h"
#include "core/Favorite.h"
#include "core/FilmFileDialog.h"
#include "core/GoToPos.h"
#include "core/ShowPic.h"
#include "core/Startup.h"
#include "core/TimeFormat.h"
#include "media/ActiveMovie.h"
#include "platform/Application.h"
#include "platform/ErrorReport.h"
#include "platform/HelpWindow.h"
#include "platform/MessagePump.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <stdexcept>

namespace tavora {

namespace {

constexpr int InfoPanelHeight = 37;
constexpr int SpacerWidth = 5;
constexpr int ConsoleWidth = 485;
constexpr int HelpContext = 100;
// A position on the volume slider, which runs from 0 to VolumeSteps - 1, not a percentage.
constexpr int InitialVolume = 7;

const int NormalRateTag = 10; // "100%"

// The three size tables share one index, the size tag from 0 to 4: tag 1 is the double size in
// each. The same number is the combo box index and the value given to the session, so an entry
// moves in all three tables or in none.
const char* const SizeCaptions[5] = {"原始大小(&R)", "雙倍大小(&D)", "螢幕大小的1/1&6",
                                     "螢幕大小的1/&4", "螢幕大小的1/&2"};
// Joined to "mnu" and "mnuPop" to make object names: tag 3 gives "mnu1of4" and "mnuPop1of4".
const char* const SizeNames[5] = {"Orignal", "Double", "1of16", "1of4", "1of2"};
const char* const SizeChoices[5] = {"原始大小", "雙倍大小", "螢幕大小的 1/16", "螢幕大小的 1/4",
                                    "螢幕大小的 1/2"};

// The parent owns the panel. The name does more than label it: the style sheet of Panel8 selects
// the panel by its name.
QFrame* NewPanel(QWidget* parent, int width, int height, const QString& name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->resize(width, height);
    return panel;
}

QLabel* NewTimeLabel(QWidget* parent, const QString& name, int pointSize) {
    auto* label = new QLabel("00:00:00", parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet("color: #00e000;");
    // The label stands in no layout and keeps the size it takes here, so the bold font has to be
    // set before; sized earlier, it could cut off the digits.
    label->adjustSize();
    return label;
}

QAction* NewAction(QObject* parent, const QString& name, const QString& text) {
    auto* action = new QAction(text, parent);
    action->setObjectName(name);
    return action;
}

// Only makes the action; the caller adds it to a menu, whereas AddItem does both.
QAction* NewCheckable(QObject* parent, const QString& name, const QString& text, bool checked) {
    auto* action = NewAction(parent, name, text);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

// A menu item added to the menu, named as the handlers know it.
QAction* AddItem(QMenu* menu, const QString& name, const QString& text) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    return action;
}

} // namespace

void ShowPlayerMissing(QWidget* parent) {
    QMessageBox::information(parent, ApplicationTitle,
                             QString("你的MicroSoft Active Movie安裝不正確或沒有安裝.") + "\n" +
                                 "請重新安裝 MicroSoft Active Movie");
}

// The session keeps a lambda that reads parts_ and hands this console to each play window as its
// host. The session must therefore not be used once the console has begun to go.
TfrmConsole::TfrmConsole(ConsoleParts parts, QWidget* parent)
    : QMainWindow(parent), parts_(std::move(parts)),
      session_(std::make_unique<PlayerSession>(
          [this](PlayerSession& session) { return parts_.createPlayWindow(session, *this); })) {
    setObjectName("TfrmConsole");
    // Each step uses pointers set by earlier ones: ConnectHandlers needs the buttons and menu
    // items, ConnectDialogs the dialogs as well. Moved up, a step would connect to objects that do
    // not exist yet.
    CreateInfoPanel();
    CreateButtonRows();
    CreateMenus();
    CreateContextMenus();
    ConnectHandlers();
    ConnectSession();
    CreateDialogs();
    ConnectDialogs();

    FirstShow = true;
    // Read while Panel8 still has the height given at its creation, before LoadLayout arranges the
    // panels.
    SavedInfoHeight = Panel8->height();
    ToolBar1->setFixedHeight(0);
    resize(ConsoleWidth, height());
    move(0, 0);
    cmbWindowSize->setCurrentIndex(0);
    // The handlers are connected by now, so this also tells the session the volume, through
    // tbrVolumnChange.
    tbrVolumn->setValue(InitialVolume);
    EnableMediaControls(false);

    LoadLayout();
    Layout::FitConsole(*this);
    mnuPrint->setVisible(Startup.StudyFeatures);
    setWindowTitle(Startup.ConsoleCaption);
    // Installed on the application, so eventFilter is called for the events of its objects in
    // general and compares them with the buttons. These have to exist before the filter does.
    qApp->installEventFilter(this);
    new ConsoleKeyPreview(this, [this](ConsoleKey command) { return HandleKey(command); });
}

TfrmConsole::~TfrmConsole() {
    // The play windows call this console back; they go first.
    session_.reset();
}

void TfrmConsole::CreateInfoPanel() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    Panel8 = NewPanel(central, ConsoleWidth, InfoPanelHeight, "Panel8");
    Panel8->setAutoFillBackground(true);
    Panel8->setStyleSheet("QFrame#Panel8 { background: black; } QLabel { color: #00e000; }");
    Panel8->setFixedHeight(InfoPanelHeight);
    lblDuration = NewTimeLabel(Panel8, "lblDuration", 9);
    lblPosition = NewTimeLabel(Panel8, "lblPosition", 16);
    Label1 = new QLabel("起始:", Panel8);
    Label1->setObjectName("Label1");
    lblStart = NewTimeLabel(Panel8, "lblStart", 9);
    Label2 = new QLabel("結束:", Panel8);
    Label2->setObjectName("Label2");
    lblEnd = NewTimeLabel(Panel8, "lblEnd", 9);
    // Panel8 has no layout, so the labels get fixed places. Start and end share the columns at 260
    // and 300 and lie 16 pixels apart, at 3 and 19, within the panel's height of 37.
    lblDuration->move(8, 11);
    lblPosition->move(110, 4);
    Label1->move(260, 3);
    lblStart->move(300, 3);
    Label2->move(260, 19);
    lblEnd->move(300, 19);
}

QToolButton* TfrmConsole::NewButton(QWidget* row, const QString& name, const QString& hint,
                                    const QIcon& icon) {
    QToolButton* button = NewPictureButton(row, name, hint, icon, ButtonSize);
    button->setIconSize(QSize(18, 18));
    return button;
}

// Makes the three rows and what they hold without placing anything in them: they have no Qt
// layout, and the arranging is left to the Layout functions.
void TfrmConsole::CreateButtonRows() {
    using I = ConsoleIcons;
    QWidget* central = centralWidget();
    const int rowHeight = ButtonSize + 2;

    ToolBar1 = NewPanel(central, ConsoleWidth, 0, "ToolBar1");
    ToolBar1->hide();
    sbnOpen = NewButton(ToolBar1, "sbnOpen", "開啟檔案", I::Icon(I::Open));
    sbnClose = NewButton(ToolBar1, "sbnClose", "關閉檔案", I::Icon(I::Close));
    cmbWindowSize = new QComboBox(ToolBar1);
    cmbWindowSize->setObjectName("cmbWindowSize");
    // Filled in the order of the size tags, so that the index of a choice can go to the session as
    // it is.
    for (const char* choice : SizeChoices)
        cmbWindowSize->addItem(choice);

    ToolBar2 = NewPanel(central, ConsoleWidth, rowHeight, "ToolBar2");
    ToolBar2->setFixedHeight(rowHeight);
    sbnPlay = NewButton(ToolBar2, "sbnPlay", "播放(Ctrl+R)", I::Icon(I::Play));
    sbnPause = NewButton(ToolBar2, "sbnPause", "暫停(Ctrl+P)", I::Icon(I::Pause));
    sbnStop = NewButton(ToolBar2, "sbnStop", "停止(Ctrl+S)", I::Icon(I::Stop));
    sbnRate = NewButton(ToolBar2, "sbnRate", "播放速度", I::Icon(I::Rate));
    // With tracking on, move events come without a button held. eventFilter needs them to know
    // where on the button the pointer is when the rate menu opens.
    sbnRate->setMouseTracking(true);
    Panel6 = NewPanel(ToolBar2, SpacerWidth, ButtonSize, "Panel6");
    sbnFirst = NewButton(ToolBar2, "sbnFirst", "片頭(Ctrl+Shift+Left)", I::Icon(I::First));
    sbnPrev = NewButton(ToolBar2, "sbnPrev", "往後(Ctrl+Left)", I::Icon(I::Prev));
    sbnNext = NewButton(ToolBar2, "sbnNext", "往前(Ctrl+Right)", I::Icon(I::Next));
    sbnLast = NewButton(ToolBar2, "sbnLast", "片尾(Ctrl+Shift+Right)", I::Icon(I::Last));
    Panel1 = NewPanel(ToolBar2, SpacerWidth, ButtonSize, "Panel1");
    sbnFullScreen = NewButton(ToolBar2, "sbnFullScreen", "全螢幕", I::Icon(I::FullScreen));
    sbnRepeat = NewButton(ToolBar2, "sbnRepeat", "重覆播放", I::Icon(I::Repeat));
    sbnRepeat->setCheckable(true);
    Panel7 = NewPanel(ToolBar2, SpacerWidth, ButtonSize, "Panel7");
    sbnGoToBookMark = NewButton(ToolBar2, "sbnGoToBookMark", "我的最愛", I::Icon(I::GoToBookMark));
    sbnAddBookMark = NewButton(ToolBar2, "sbnAddBookMark", "增加我的最愛", I::Icon(I::AddBookMark));
    Panel2 = NewPanel(ToolBar2, SpacerWidth, ButtonSize, "Panel2");
    Image1 = new QLabel(ToolBar2);
    Image1->setObjectName("Image1");
    Image1->setPixmap(I::Icon(I::Speaker).pixmap(18, 18));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->resize(22, ButtonSize);
    tbrVolumn = new QSlider(Qt::Horizontal, ToolBar2);
    tbrVolumn->setObjectName("tbrVolumn");
    tbrVolumn->setRange(0, PlayerSession::VolumeSteps - 1);
    tbrVolumn->setPageStep(1);
    tbrVolumn->setTickPosition(QSlider::NoTicks);
    tbrVolumn->setToolTip("聲音大小");
    tbrVolumn->setStatusTip("聲音大小");
    tbrVolumn->resize(90, ButtonSize);
    Image2 = new QLabel(ToolBar2);
    Image2->setObjectName("Image2");
    Image2->setPixmap(I::Icon(I::LoudSpeaker).pixmap(18, 18));
    Image2->setAlignment(Qt::AlignCenter);
    Image2->resize(22, ButtonSize);
    pnlMsg = NewPanel(ToolBar2, 30, ButtonSize, "pnlMsg");

    ToolBar3 = NewPanel(central, ConsoleWidth, rowHeight, "ToolBar3");
    ToolBar3->setFixedHeight(rowHeight);
    sbnCapture = NewButton(ToolBar3, "sbnCapture", "抓取畫面", I::Icon(I::Capture));
    sbnSelectionStart =
        NewButton(ToolBar3, "sbnSelectionStart", "開始選擇", I::Icon(I::SelectionStart));
    sbnSelectionEnd = NewButton(ToolBar3, "sbnSelectionEnd", "結束選擇", I::Icon(I::SelectionEnd));
    sbnSelectionCancel =
        NewButton(ToolBar3, "sbnSelectionCancel", "取消選擇", I::Icon(I::SelectionCancel));
    sbnGoTo = NewButton(ToolBar3, "sbnGoTo", "到", I::Icon(I::GoTo));
    tbrPosition = new QSlider(Qt::Horizontal, ToolBar3);
    tbrPosition->setObjectName("tbrPosition");
    // Without a film the bar has no length. ShowFilmTimes later sets the maximum in seconds, so
    // one unit of the bar is one second.
    tbrPosition->setRange(0, 0);
    tbrPosition->setTickPosition(QSlider::NoTicks);
    tbrPosition->setToolTip("影片位置");
    tbrPosition->setStatusTip("影片位置");
    tbrPosition->resize(100, ButtonSize);

    StatusBar1 = statusBar();
    StatusBar1->setObjectName("StatusBar1");
}

void TfrmConsole::CreateMenus() {
    QMenu* file = menuBar()->addMenu("檔案(&F)");
    mnuOpen = AddItem(file, "mnuOpen", "開啟影片(&O)");
    mnuAddFilm = AddItem(file, "mnuAddFilm", "加入影片(&N)…");
    mnuAddFilm->setVisible(Startup.ClassroomMode && parts_.addFilm);
    mnuClose = AddItem(file, "mnuClose", "關閉影片(&C)");
    mnuWordHistory = AddItem(file, "mnuWordHistory", "單字查詢歷史");
    mnuNotebook = AddItem(file, "mnuNotebook", "生字本(&W)");
    mnuPrint = AddItem(file, "mnuPrint", "列印字幕(&F)");
    mnuExit = AddItem(file, "mnuExit", "離開(&X)");

    QMenu* view = menuBar()->addMenu("檢視(&V)");
    for (int tag = 0; tag < 5; ++tag) {
        mnuSizes[tag] =
            NewCheckable(this, QString("mnu") + SizeNames[tag], SizeCaptions[tag], false);
        view->addAction(mnuSizes[tag]);
    }
    mnuFullScreen = AddItem(view, "mnuFullScreen", "全螢幕(&F)");
    mnuPanel = view->addMenu("版面設定(&P)");
    mnuPanel->setObjectName("mnuPanel");
    // These three are in no action group, unlike the capture sources below; CheckLayoutItem keeps
    // one of them ticked.
    mnuBasicPanel = NewCheckable(mnuPanel, "mnuBasicPanel", "基本型(&B)", false);
    mnuStandarPanel = NewCheckable(mnuPanel, "mnuStandarPanel", "標準型(&S)", true);
    mnuAdvancePanel = NewCheckable(mnuPanel, "mnuAdvancePanel", "加強型(&A)", false);
    mnuPanel->addActions({mnuBasicPanel, mnuStandarPanel, mnuAdvancePanel});
    mnuRate = view->addMenu("播放速度(&S)");
    mnuRate->setObjectName("mnuRate");
    mnuRates = AddRateItems(mnuRate, RateTags, NormalRateTag, "mnu");

    mnuBookMark = menuBar()->addMenu("我的最愛(&A)");
    mnuBookMark->setObjectName("mnuBookMark");
    mnuAddBookMark = AddItem(mnuBookMark, "mnuAddBookMark", "加到我的最愛(&A)");
    mnuOBookMark = AddItem(mnuBookMark, "mnuOBookMark", "組織我的最愛(&O)");

    QMenu* options = menuBar()->addMenu("選項(&O)");
    mnuShowPicture = NewCheckable(options, "mnuShowPicture", "顯示抓取的圖形(&S)", true);
    mnuFromScreen = NewCheckable(options, "mnuFromScreen", "從螢幕上抓取圖形(&R)", false);
    mnuFromFile = NewCheckable(options, "mnuFromFile", "從檔案中抓取圖形(&F)", true);
    // The group makes Qt keep exactly one source ticked, so the capture button needs to ask
    // mnuFromScreen only.
    auto* source = new QActionGroup(options);
    source->addAction(mnuFromScreen);
    source->addAction(mnuFromFile);
    mnuStayOnTop = NewCheckable(options, "mnuStayOnTop", "顯示在最上層(&T)", false);
    options->addActions({mnuShowPicture, mnuFromScreen, mnuFromFile, mnuStayOnTop});
    mnuKeepWords = NewCheckable(options, "mnuKeepWords", "記住查過的單字", false);
    mnuUnderlineUnknown = NewCheckable(options, "mnuUnderlineUnknown", "不認識的單字加底線", false);
    options->addSeparator()->setVisible(Startup.ClassroomMode);
    options->addActions({mnuKeepWords, mnuUnderlineUnknown});
    // The items exist in either mode and are only hidden outside the classroom, so the connections
    // and ShowKeptWords need no tests for null.
    for (QAction* item : {mnuNotebook, mnuKeepWords, mnuUnderlineUnknown})
        item->setVisible(Startup.ClassroomMode);
    // Both are off until the kept words report their real state; this also disables the underline
    // and notebook items.
    ShowKeptWords(false, false);

    QMenu* help = menuBar()->addMenu("說明(&H)");
    mnuHelpContext = AddItem(help, "mnuHelpContext", "內容(&C)");
    mnuAbout = AddItem(help, "mnuAbout", "關於(&A)");

    mnuSetHideWord = NewAction(this, "mnuSetHideWord", "設定單字隱藏比例(&P)");
    mnuSetHideWord->setVisible(false);
}

// These items are actions of their own, not those of the menu bar. Their ticks can fall behind, so
// they are copied over just before a menu opens.
void TfrmConsole::CreateContextMenus() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    mnuPopPlay = AddItem(PopupMenu1, "mnuPopPlay", "播放(Ctrl+&R)");
    mnuPopPause = AddItem(PopupMenu1, "mnuPopPause", "暫停(Ctrl+&P)");
    mnuPopStop = AddItem(PopupMenu1, "mnuPopStop", "停止(Ctrl+&S)");
    PopupMenu1->addSeparator();
    for (int tag = 0; tag < 5; ++tag) {
        mnuPopSizes[tag] =
            NewCheckable(PopupMenu1, QString("mnuPop") + SizeNames[tag], SizeCaptions[tag], false);
        PopupMenu1->addAction(mnuPopSizes[tag]);
    }
    mnuPopFullScreen = AddItem(PopupMenu1, "mnuPopFullScreen", "全螢幕(&F)");
    PopupMenu1->addSeparator();
    mnuPopBasicPanel = NewCheckable(PopupMenu1, "mnuPopBasicPanel", "基本型版面(&B)", false);
    mnuPopStandarPanel = NewCheckable(PopupMenu1, "mnuPopStandarPanel", "標準型版面(&S)", true);
    mnuPopAdvancePanel = NewCheckable(PopupMenu1, "mnuPopAdvancePanel", "加強型版面(&A)", false);
    PopupMenu1->addActions({mnuPopBasicPanel, mnuPopStandarPanel, mnuPopAdvancePanel});

    pupRate = new QMenu(this);
    pupRate->setObjectName("pupRate");
    mnuPopRates = AddRateItems(pupRate, RateTags, NormalRateTag, "mnuPop");
}

void TfrmConsole::ConnectHandlers() {
    // The helpers take a member function or a lambda alike, with this console as receiver. A
    // button and its menu items share one handler: play ends in sbnPlayClick from the toolbar and
    // from the context menu.
    auto onClick = [this](QToolButton* button, auto handler) { OnClick(button, this, handler); };
    auto onAction = [this](QAction* action, auto handler) { OnTrigger(action, this, handler); };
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
    // The two buttons only trigger the menu items. The dialogs are therefore connected in one
    // place, and keys and play windows can come in the same way.
    connect(sbnAddBookMark, &QToolButton::clicked, mnuAddBookMark, &QAction::trigger);
    connect(sbnGoToBookMark, &QToolButton::clicked, mnuOBookMark, &QAction::trigger);
    // The bar's actions come from the user only; values set from code run no handler.
    connect(tbrPosition, &QSlider::actionTriggered, this,
            Guarded([this](int) { tbrPositionChange(); }));
    // Unlike the position bar, this one also reports values set from code, such as the first
    // volume. Qt sends valueChanged only when the value differs, so a step that comes back
    // unchanged from the session ends the circle.
    connect(tbrVolumn, &QSlider::valueChanged, this, Guarded([this](int) { tbrVolumnChange(); }));
    // The activated signal comes from a choice by the user only, so ShowWindowSize can set the box
    // without applying the size a second time.
    connect(cmbWindowSize, &QComboBox::activated, this,
            Guarded([this](int) { ApplyWindowSize(); }));

    onAction(mnuOpen, &TfrmConsole::sbnOpenClick);
    onAction(mnuAddFilm, &TfrmConsole::mnuAddFilmClick);
    onAction(mnuClose, &TfrmConsole::CloseFilm);
    // These requests leave as signals because the console holds no word history, print preview or
    // notebook itself.
    onAction(mnuWordHistory, [this] { emit WordHistoryRequested(); });
    onAction(mnuPrint, [this] { emit PrintRequested(); });
    onAction(mnuNotebook, [this] { emit NotebookRequested(); });
    // The toggled signal also comes when code changes a tick, which is why ShowKeptWords has to
    // block it.
    connect(mnuKeepWords, &QAction::toggled, this,
            Guarded([this](bool on) { emit KeepWordsChosen(on); }));
    connect(mnuUnderlineUnknown, &QAction::toggled, this,
            Guarded([this](bool on) { emit UnderlineUnknownChosen(on); }));
    // Leaves through closeEvent, as closing the window does, so the film, the dictionary and the
    // layout are put away in the same order.
    onAction(mnuExit, &TfrmConsole::close);
    onAction(mnuFullScreen, &TfrmConsole::RestartMovie);
    onAction(mnuPopFullScreen, &TfrmConsole::RestartMovie);
    onAction(mnuPopPlay, &TfrmConsole::sbnPlayClick);
    onAction(mnuPopPause, &TfrmConsole::sbnPauseClick);
    onAction(mnuPopStop, &TfrmConsole::sbnStopClick);
    for (int tag = 0; tag < 5; ++tag) {
        // The tag is captured by value: the loop variable is gone when the item is clicked.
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
    // A rate chosen in the menu bar does not touch this menu's ticks, so they are taken over each
    // time it opens.
    connect(pupRate, &QMenu::aboutToShow, this, [this] {
        for (int i = 0; i < RateCount; ++i)
            mnuPopRates[i]->setChecked(mnuRates[i]->isChecked());
    });
    // Qt hides a window whose flags change, so it has to be shown again. FirstShow is false once
    // the console has been on the screen, so this show opens no film a second time.
    connect(mnuStayOnTop, &QAction::toggled, this, [this](bool onTop) {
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

void TfrmConsole::CreateDialogs() {
    frmAddFavorites = new TfrmAddFavorites(*session_, this);
    frmGoTo = new TfrmGoTo(*session_, this);
    frmShowPicture = new TfrmShowPicture(this);
    // The capture takes the picture dialog by reference, so it is made after that dialog.
    capture_ = std::make_unique<FrameCapture>(*session_, *frmShowPicture, this);
}

void TfrmConsole::ConnectDialogs() {
    // The dialogs work on the open film; without one they do not open.
    auto withFilm = [this](auto* sender, auto signal, auto open) {
        connect(sender, signal, this, Guarded([this, open] {
                    if (session_->HasFilm())
                        open();
                }));
    };
    // A kept dialog may be open already behind another window. Showing it then changes nothing,
    // and the two calls after it bring it to the front.
    auto showKept = [](QDialog* dialog) {
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    };
    withFilm(mnuAddBookMark, &QAction::triggered, [=, this] { showKept(frmAddFavorites); });
    withFilm(mnuOBookMark, &QAction::triggered,
             [this] { TfrmFavorites::Execute(*session_, this); });
    withFilm(sbnGoTo, &QToolButton::clicked, [=, this] { showKept(frmGoTo); });
    connect(mnuAbout, &QAction::triggered, this,
            Guarded([this](bool) { TfrmAbout::Execute(this); }));
    // This goes without the film test above: the button is a media control and is disabled
    // together with them, and a disabled button ignores click() called from code too.
    connect(sbnCapture, &QToolButton::clicked, this, Guarded([this] {
                if (mnuFromScreen->isChecked())
                    capture_->CaptureFromScreen(mnuShowPicture->isChecked());
                else
                    capture_->CaptureFromFile(mnuShowPicture->isChecked());
            }));
}

// The way back from the session: what it reports is shown here whether the console, a play window
// or the film itself caused it.
void TfrmConsole::ConnectSession() {
    PlayerSession& s = *session_;
    connect(&s, &PlayerSession::StateChanged, this, &TfrmConsole::ShowMovieState);
    connect(&s, &PlayerSession::PositionJumped, this, [this](double position) {
        // A closing film's last jump is no position to show.
        if (session_->MediaControlsEnabled())
            ShowPosition(RoundSecondsHalfEven(position), position);
    });
    // Positions read during play are cut to whole seconds, while jumps are rounded: 12.7 puts the
    // bar at 12 during play and at 13 after a jump. The label gets the full value both times.
    connect(&s, &PlayerSession::PositionRead, this,
            [this](double position) { ShowPosition(TruncateSeconds(position), position); });
    connect(&s, &PlayerSession::FilmTimesKnown, this, &TfrmConsole::ShowFilmTimes);
    connect(&s, &PlayerSession::SelectionChanged, this, &TfrmConsole::ShowSelection);
    connect(&s, &PlayerSession::MediaControlsEnabledChanged, this,
            &TfrmConsole::EnableMediaControls);
    connect(&s, &PlayerSession::WindowSizeApplied, this, &TfrmConsole::ShowWindowSize);
    // The bar stays off until EnableMediaControls switches the controls on again.
    connect(&s, &PlayerSession::VolumeRefused, this, [this] { tbrVolumn->setEnabled(false); });
    // The study windows' volume bars move the console's too.
    connect(&s, &PlayerSession::VolumeStepChanged, tbrVolumn, &QSlider::setValue);
    connect(&s, &PlayerSession::PlayerMissing, this, [this] { ShowPlayerMissing(this); });
    connect(&s, &PlayerSession::FilmClosing, this, &TfrmConsole::ShowNoFilm);
}

void TfrmConsole::ShowNoFilm() {
    // A maximum of 0 already pulls the bar back to 0; the next call is still needed for the
    // position label.
    ShowFilmTimes(0, 0, 0);
    ShowPosition(0, 0);
}

// What needs an open film belongs in this list. Opening and closing films are left out, so they
// work without one. The favourites and rate menus are represented by their menu actions, which
// close off the whole menu at once. The list mixes widgets and actions, hence QObject.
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

// Switches the whole list together. When a film comes, play, pause and stop are thus all on until
// ShowMovieState narrows them to what its state allows.
void TfrmConsole::EnableMediaControls(bool enabled) {
    for (QObject* control : MediaControls()) {
        // QWidget and QAction each have their own setEnabled and share only QObject as a base, so
        // the kind has to be found out first.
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

// The range test relies on Stopped being the lowest state and Running the highest; a number
// outside them leaves the buttons as they are.
void TfrmConsole::ShowMovieState(int state) {
    // The last states of a closing film would enable the buttons of a film that is gone.
    if (!session_->MediaControlsEnabled() || state < TActiveMovie::Stopped ||
        state > TActiveMovie::Running)
        return;
    // Stopped leaves only play enabled, running leaves pause and stop, and a state between the two
    // leaves play and stop.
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

// Takes the position twice because the callers make whole seconds in different ways; the bar needs
// the whole number and the label the exact time.
void TfrmConsole::ShowPosition(int seconds, double position) {
    tbrPosition->setValue(seconds);
    lblPosition->setText(FormatSeconds(position));
}

void TfrmConsole::ShowFilmTimes(double duration, double selectionStart, double selectionEnd) {
    // The bar ends at the nearest whole second: a film of 90.6 seconds gets a bar from 0 to 91.
    tbrPosition->setMaximum(RoundSecondsHalfEven(duration));
    lblDuration->setText(FormatSeconds(duration));
    ShowSelection(selectionStart, selectionEnd);
}

void TfrmConsole::ShowSelection(double selectionStart, double selectionEnd) {
    lblStart->setText(FormatSeconds(selectionStart));
    lblEnd->setText(FormatSeconds(selectionEnd));
}

void TfrmConsole::sbnOpenClick() {
    if (Startup.ClassroomMode && parts_.chooseFilm) {
        // Open closes the current film and opens the chosen one, Browse goes on to the file
        // dialog, and another result leaves the current film alone.
        const FilmRequest request = parts_.chooseFilm(this);
        if (request.result == FilmRequest::Open)
            ReopenWith(request.path);
        if (request.result != FilmRequest::Browse) {
            // The console may have become active again when the dialog closed, which sets this
            // mark. Cleared, it lets the next left click on the film bring the console forward.
            ConsoleActivated = false;
            return;
        }
    }
    RunFileDialog();
    ConsoleActivated = false;
}

void TfrmConsole::mnuAddFilmClick() {
    if (!parts_.addFilm)
        return;
    const std::optional<QString> path = parts_.addFilm(this);
    // No path means that no film was added, and the film that is open stays open.
    if (!path)
        return;
    // The film's key made the settings key exist: the study features come on, as they would at
    // the next start.
    Startup.StudyFeatures = true;
    // The constructor set this from StudyFeatures as it was then, so the item has to be brought up
    // to date by hand.
    mnuPrint->setVisible(true);
    ReopenWith(*path);
}

// The way to change films from the dialogs, where one may be open already. The start-up film goes
// straight to OpenFilm, with nothing to close before it.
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
    // Only StartupOpen sets this folder. It lasts until a file has been chosen: a cancelled dialog
    // opens there again next time, while after a choice the folder is left to Qt.
    if (!openDialogFolder_.isEmpty())
        dialog.setDirectory(openDialogFolder_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    openDialogFolder_.clear();
    ReopenWith(dialog.selectedFiles().first());
}

void TfrmConsole::StartupOpen() {
    // Without a film argument the user is asked, with the start-up folder ready for the file
    // dialog. With one, only startupFilm can turn it into a path; if it finds none, the console
    // stays empty.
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

// This handler and its neighbours only pass the command on. The buttons do not change here but
// when the session reports its new state.
void TfrmConsole::sbnPlayClick() {
    session_->Play();
}

void TfrmConsole::sbnPauseClick() {
    session_->Pause();
}

void TfrmConsole::sbnStopClick() {
    session_->Stop();
}

void TfrmConsole::sbnFirstClick() {
    session_->GoToSelectionStart();
}

void TfrmConsole::sbnLastClick() {
    session_->GoToSelectionEnd();
}

void TfrmConsole::tbrPositionChange() {
    // While actionTriggered is sent, the slider has moved its position but not yet taken it over
    // as its value, so value() would seek to the old place.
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

// The index picks both the menu item and its rate. Qt has toggled the clicked item already, so
// choosing the current rate again would leave it unticked if the ticks were not set anew here.
void TfrmConsole::ApplyRate(int index) {
    for (QAction* item : mnuRates)
        item->setChecked(false);
    mnuRates[index]->setChecked(true);
    session_->SetRate(RateTags[index]);
}

void TfrmConsole::RateItemClick(int index) {
    ApplyRate(index);
}

void TfrmConsole::PopRateItemClick(int index) {
    ApplyRate(index);
    // The click has toggled an item of this menu as well, so its ticks are put right in the same
    // way.
    for (int i = 0; i < RateCount; ++i)
        mnuPopRates[i]->setChecked(i == index);
}

void TfrmConsole::sbnRateClick() {
    // ratePoint_ is the last pointer place seen on the button, in the button's own coordinates, so
    // the menu opens at the pointer.
    pupRate->popup(sbnRate->mapToGlobal(ratePoint_));
}

void TfrmConsole::ApplyWindowSize() {
    session_->SetWindowSize(cmbWindowSize->currentIndex());
}

// Shows a size the session has applied and does not apply it again. A number that is no tag, such
// as -1, empties the box and leaves no item ticked.
void TfrmConsole::ShowWindowSize(int size) {
    cmbWindowSize->setCurrentIndex(size);
    for (int i = 0; i < 5; ++i)
        mnuSizes[i]->setChecked(i == size);
}

void TfrmConsole::mnuOrignalClick(int tag) {
    // The box comes first, because ApplyWindowSize reads the size from it.
    cmbWindowSize->setCurrentIndex(tag);
    ApplyWindowSize();
    // Set in any case: choosing the current size again has just unticked its item. The context
    // menu needs nothing here, as it copies these ticks when it opens.
    for (int i = 0; i < 5; ++i)
        mnuSizes[i]->setChecked(i == tag);
}

// These ticks are the only record here of the current layout: the first show arranges by them and
// SaveLayout stores them.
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

void TfrmConsole::LoadLayout() {
    // Goes through the click handlers so that the tick and the arrangement agree. Another value
    // arranges nothing yet: the standard item is still ticked from CreateMenus, and the first show
    // arranges by it.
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

void TfrmConsole::SaveLayout() {
    int kind = Layout::Basic;
    // Basic is stored only when its item is the one ticked; with no tick at all the standard
    // layout is stored.
    if (mnuAdvancePanel->isChecked())
        kind = Layout::Advanced;
    else if (mnuStandarPanel->isChecked() || !mnuBasicPanel->isChecked())
        kind = Layout::Standard;
    Layout::WritePanel(kind);
}

// In spite of its name this plays the film full screen; the toolbar button and the items of both
// menus lead here.
void TfrmConsole::RestartMovie() {
    session_->PlayFullScreen();
}

// Carries out a key command by the same handlers and actions as the mouse. The result says whether
// the key is kept from the control that has the focus.
bool TfrmConsole::HandleKey(ConsoleKey command) {
    // Ctrl+R, Ctrl+P and Ctrl+S never reach a control, even while there is no film.
    const bool controlCharacter =
        command == ConsoleKey::Play || command == ConsoleKey::Pause || command == ConsoleKey::Stop;
    // The position bar stands for all media controls, since EnableMediaControls switches them
    // together: while it is disabled, no command is carried out.
    if (!tbrPosition->isEnabled())
        return controlCharacter;
    switch (command) {
    case ConsoleKey::First:
        sbnFirstClick();
        break;
    case ConsoleKey::Last:
        sbnLastClick();
        break;
    case ConsoleKey::Play:
        sbnPlayClick();
        break;
    case ConsoleKey::Pause:
        sbnPauseClick();
        break;
    case ConsoleKey::Stop:
        sbnStopClick();
        break;
    case ConsoleKey::Back:
    case ConsoleKey::Forward:
        // Press and release follow at once, so a key stroke makes one short scan, where a mouse
        // button scans for as long as it is held.
        session_->ScanPress(command == ConsoleKey::Back);
        session_->ScanRelease();
        break;
    case ConsoleKey::AddFavourite:
        // Triggering the item keeps the film test from ConnectDialogs in force for the key too.
        mnuAddBookMark->trigger();
        break;
    case ConsoleKey::Favourites:
        mnuOBookMark->trigger();
        break;
    case ConsoleKey::Capture:
        sbnCapture->click();
        break;
    case ConsoleKey::PlayWindow:
        if (SessionPlayWindow* window = CurrentPlayWindow()) {
            window->raise();
            window->activateWindow();
            // The film window is in front now, so the next left click on it should bring the
            // console back.
            ConsoleActivated = false;
        }
        break;
    case ConsoleKey::None:
        break;
    }
    // Depends on the command alone, not on whether it did anything: a request for a play window
    // that is not there gets the same answer.
    return IsControlCommand(command);
}

// Called for objects all over the application, so each branch checks the watched object first. The
// branches only look on: the event goes to the base class afterwards, and the buttons still get
// their presses.
bool TfrmConsole::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The rows have no Qt layout to move them, so they are placed anew whenever the central widget
    // changes size.
    if (watched == centralWidget() && type == QEvent::Resize) {
        Layout::PlaceRows(*this);
    } else if ((watched == sbnPrev || watched == sbnNext) &&
               (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                type == QEvent::MouseButtonRelease)) {
        // Any mouse button scans, for as long as it is held; the second press of a quick double
        // click arrives as the double click.
        RunGuarded([&] {
            // A release is passed on even if the button has been disabled since the press;
            // otherwise a scan once begun would not be ended.
            if (type == QEvent::MouseButtonRelease)
                session_->ScanRelease();
            else if (static_cast<QWidget*>(watched)->isEnabled())
                session_->ScanPress(watched == sbnPrev);
        });
    } else if (watched == sbnRate && type == QEvent::MouseMove) {
        ratePoint_ = static_cast<QMouseEvent*>(event)->position().toPoint();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmConsole::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!FirstShow)
        return;
    // Cleared before the timer runs, so that a second show in between cannot queue a second
    // opening.
    FirstShow = false;
    // After the window is on the screen, so that the dialogs of the opening have it as parent.
    QTimer::singleShot(0, this, Guarded([this] {
                           // Comes before StartupOpen, so that the dictionary is open by the time
                           // a play window can send word clicks.
                           if (Startup.ClassroomMode)
                               emit OpenDictionary();
                           // The constructor arranged the panels before the window was shown; this
                           // arranges them again now that it is on the screen.
                           if (mnuBasicPanel->isChecked())
                               mnuBasicPanelClick();
                           else if (mnuAdvancePanel->isChecked())
                               mnuAdvancePanelClick();
                           else
                               mnuStandarPanelClick();
                           StartupOpen();
                           // The play window's first events run before the console steps back
                           // behind it.
                           PumpMessages();
                           lower();
                           // The opening made the console active. With the mark cleared, the first
                           // left click on the film brings it forward.
                           ConsoleActivated = false;
                       }));
}

void TfrmConsole::closeEvent(QCloseEvent* event) {
    // Stopped first, so that no further position is read from a film that is being closed.
    session_->PositionTimer()->stop();
    session_->CloseForExit();
    // The film's last events and the window's deferred deletion run before the dictionary goes.
    PumpMessages();
    // Events handled in the first round can post new ones; the second round takes those.
    PumpMessages();
    emit CloseDictionary();
    SaveLayout();
    QMainWindow::closeEvent(event);
}

void TfrmConsole::changeEvent(QEvent* event) {
    // Only gaining the focus sets the mark. Losing it changes nothing, so when a click on the film
    // takes the focus away, FilmMouseDown can still tell that the console was in use just before.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ConsoleActivated = true;
    QMainWindow::changeEvent(event);
}

void TfrmConsole::contextMenuEvent(QContextMenuEvent* event) {
    ShowPopupMenu(event->globalPos());
}

// A right click on the film comes here too, through FilmMouseDown. The place is therefore given in
// screen coordinates and may lie outside the console.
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

// Left clicks on the film alternate. After the console was active, the first click only clears the
// mark and leaves the film in front; the next brings the console forward, and its activation sets
// the mark again. A right click clears the mark and opens the context menu.
void TfrmConsole::FilmMouseDown(Qt::MouseButton button, const QPoint& globalPos) {
    if (button == Qt::LeftButton && !ConsoleActivated)
        ShowConsole();
    else
        ConsoleActivated = false;
    if (button == Qt::RightButton)
        ShowPopupMenu(globalPos);
}

// This and the two calls below go through the console's own actions and button, so the test for an
// open film and the disabled state of the capture button count for them as well.
void TfrmConsole::AddFavourite() {
    mnuAddBookMark->trigger();
}

void TfrmConsole::OrganiseFavourites() {
    mnuOBookMark->trigger();
}

void TfrmConsole::Capture() {
    sbnCapture->click();
}

void TfrmConsole::ShowKeptWords(bool keep, bool underlineUnknown) {
    // Without the blockers, ticks set here would go out as choices of the user, and the handler
    // that called this would be run again. They end with the function.
    const QSignalBlocker keepBlocker(mnuKeepWords);
    const QSignalBlocker underlineBlocker(mnuUnderlineUnknown);
    mnuKeepWords->setChecked(keep);
    mnuUnderlineUnknown->setChecked(underlineUnknown);
    // Underlining and the notebook make sense only while words are kept. With keeping off, the
    // underline tick still shows its setting but cannot be changed.
    mnuUnderlineUnknown->setEnabled(keep);
    mnuNotebook->setEnabled(keep);
}

void TfrmConsole::ShowHint(const QString& hint) {
    // No time limit is given, so the text stays until the next hint; an empty hint clears it.
    StatusBar1->showMessage(hint);
}

} // namespace tavora
