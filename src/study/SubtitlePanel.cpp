/*
 * Builds the sentence field, the tool row and the options menu, and keeps them fitted to the
 * panel's width and height. Resizing runs PlaceControls and then PlaceTools, which hides the
 * buttons that have no room; FillOverflowItems later reads those hidden flags to offer the same
 * commands in the menu. A sentence passes from ShowSentence through ShowEnglish, which starts from
 * sentenceFont_ and shrinks a copy until the text fits, then centres the lines and applies
 * wordMarks_. The tools must exist before the menus, since CreateMenus connects to sbnOption.
 */
#include "study/SubtitlePanel.h"

#include "core/ConsoleIcons.h"
#include "study/ChineseBand.h"
#include "study/HiddenWords.h"
#include "study/MLField.h"
#include "study/ReptTime.h"
#include "study/SubtitlePanelIcons.h"
#include "study/SubtitleTicker.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

namespace tavora {

namespace {

constexpr int SubtitlePixelSize = 16;
// The smallest print a long sentence is fitted into, in points or pixels as the font is sized.
constexpr int MinFittedSize = 8;

// QFont reports a point size of -1 when it was sized in pixels, so a positive value tells which
// unit is in use.
int SizeOf(const QFont& font) {
    return font.pointSize() > 0 ? font.pointSize() : font.pixelSize();
}

// Takes one step down in the unit the font already uses; setting the other unit would change the
// scale of the print and upset the comparison with MinFittedSize.
QFont Smaller(QFont font) {
    if (font.pointSize() > 0)
        font.setPointSize(font.pointSize() - 1);
    else
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

constexpr int ToolMargin = 3;

} // namespace

TSubtitlePanel::TSubtitlePanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Panel1"));
    setFrameShape(QFrame::StyledPanel);

    lblSubTitle = new TMLField(this);
    lblSubTitle->setObjectName(QStringLiteral("lblSubTitle"));
    // The window repaints the sentence itself once it is laid out.
    lblSubTitle->SetMode(fdm_Wrap);
    QFont font(QStringLiteral("Times New Roman"));
    font.setBold(true);
    font.setPixelSize(SubtitlePixelSize);
    lblSubTitle->setFont(font);
    // Kept apart from the field's own font, which ShowEnglish may shrink for one long sentence;
    // the next sentence starts again from this size.
    sentenceFont_ = font;

    pnlTools = new QFrame(this);
    pnlTools->setObjectName(QStringLiteral("pnlTools"));
    CreateTools();
    CreateMenus();
    resize(width(), DesignHeight);
    // A hidden widget gets its resize event only when it is about to be shown, so the controls are
    // placed here directly.
    PlaceControls();
}

QToolButton* TSubtitlePanel::NewTool(const QString& name, const QString& hint, const QIcon& icon,
                                     bool toggle, bool down) {
    auto* button = new QToolButton(pnlTools);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setIcon(icon);
    button->setAutoRaise(true);
    // Must come before setChecked, which has no effect on a button that is not checkable.
    button->setCheckable(toggle);
    button->setChecked(down);
    button->resize(ButtonSize, ButtonSize);
    return button;
}

void TSubtitlePanel::CreateTools() {
    using Icons = SubtitlePanelIcons;
    sbnListen = NewTool(QStringLiteral("sbnListen"), QStringLiteral("聽力練習"),
                        Icons::Icon(Icons::Listen));
    sbnTest =
        NewTool(QStringLiteral("sbnTest"), QStringLiteral("聽力測驗"), Icons::Icon(Icons::Test));
    sbnGlossary = NewTool(QStringLiteral("sbnGlossary"), QStringLiteral("生字表"),
                          Icons::Icon(Icons::Glossary));
    sbnPlay = NewTool(QStringLiteral("sbnPlay"), QStringLiteral("播放(Ctrl+R)"),
                      ConsoleIcons::Icon(ConsoleIcons::Play));
    sbnPause = NewTool(QStringLiteral("sbnPause"), QStringLiteral("暫停(Ctrl+P)"),
                       ConsoleIcons::Icon(ConsoleIcons::Pause));
    sbnStop = NewTool(QStringLiteral("sbnStop"), QStringLiteral("停止(Ctrl+S)"),
                      ConsoleIcons::Icon(ConsoleIcons::Stop));
    sbnUp = NewTool(QStringLiteral("sbnUp"), QStringLiteral("上一句"), Icons::Icon(Icons::Up));
    sbnDown =
        NewTool(QStringLiteral("sbnDown"), QStringLiteral("下一句"), Icons::Icon(Icons::Down));
    sbnOption = NewTool(QStringLiteral("sbnOption"), QStringLiteral("重覆句子"),
                        Icons::Icon(Icons::Option), true, false);
    sbnEngText = NewTool(QStringLiteral("sbnEngText"), QStringLiteral("英文字幕"),
                         Icons::Icon(Icons::EngText), true, true);
    sbnChiText = NewTool(QStringLiteral("sbnChiText"), QStringLiteral("中文字幕"),
                         Icons::Icon(Icons::ChiText), true, false);
    sbnDefChiText = NewTool(QStringLiteral("sbnDefChiText"), QStringLiteral("影片本身的中文字幕"),
                            Icons::Icon(Icons::DefChiText), true, true);
    sbnHideWord = NewTool(QStringLiteral("sbnHideWord"), QStringLiteral("部份隱藏單字"),
                          Icons::Icon(Icons::HideWord), true, false);
    sbnConsole = NewTool(QStringLiteral("sbnConsole"), QStringLiteral("其它選項"),
                         Icons::Icon(Icons::Console));

    // Without tracking, a button reports mouse moves only while a mouse button is held down. The
    // filter needs the plain moves too, to keep PopupPoint up to date.
    for (QToolButton* button : {sbnConsole, sbnOption}) {
        button->setMouseTracking(true);
        button->installEventFilter(this);
    }
    connect(sbnConsole, &QToolButton::clicked, this, &TSubtitlePanel::sbnConsoleClick);
}

// The order is the order on screen and in the overflow menu. sbnConsole has to stay last:
// PlaceTools lays out the entries before it in a loop and places it separately.
std::array<QToolButton*, TSubtitlePanel::ToolCount> TSubtitlePanel::Tools() const {
    return {sbnListen, sbnTest,   sbnGlossary, sbnPlay,    sbnPause,      sbnStop,     sbnUp,
            sbnDown,   sbnOption, sbnEngText,  sbnChiText, sbnDefChiText, sbnHideWord, sbnConsole};
}

QAction* TSubtitlePanel::NewItem(const QString& name, const QString& caption, const QString& hint) {
    auto* item = new QAction(caption, this);
    item->setObjectName(name);
    item->setStatusTip(hint);
    item->setToolTip(hint.isEmpty() ? caption : hint);
    return item;
}

QAction* TSubtitlePanel::NewRepeatItem(const QString& name, const QString& caption, int tag,
                                       const QString& hint) {
    QAction* item = NewItem(name, caption, hint);
    item->setData(tag);
    // Tag 0 stands for a count still to be asked for. Leaving here keeps the item uncheckable,
    // outside the exclusive group and without RepeatCountChosen, so choosing it does not move the
    // check mark; CreateMenus connects it to mnuRepNClick instead.
    if (tag == 0)
        return item;
    item->setCheckable(true);
    repeatCounts_->addAction(item);
    connect(item, &QAction::triggered, this, [this, tag] { emit RepeatCountChosen(tag); });
    return item;
}

void TSubtitlePanel::CreateMenus() {
    // Needed before the first NewRepeatItem call, which adds its item to this group.
    repeatCounts_ = new QActionGroup(this);
    repeatCounts_->setExclusive(true);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    PopupMenu2->setToolTipsVisible(true);
    mnuSentRepCount = PopupMenu2->addMenu(QStringLiteral("句字重覆次數"));
    mnuSentRepCount->setObjectName(QStringLiteral("mnuSentRepCount"));
    mnuSentRepCount->setToolTipsVisible(true);
    mnuRep2 = NewRepeatItem(QStringLiteral("mnuRep2"), QStringLiteral("2 次"), 2,
                            QStringLiteral("重覆句子兩次"));
    mnuRep3 = NewRepeatItem(QStringLiteral("mnuRep3"), QStringLiteral("3 次"), 3,
                            QStringLiteral("重覆句子三次"));
    mnuRep5 = NewRepeatItem(QStringLiteral("mnuRep5"), QStringLiteral("5 次"), 5,
                            QStringLiteral("重覆句子五次"));
    mnuRepN = NewRepeatItem(QStringLiteral("mnuRepN"), QStringLiteral("n 次..."), 0,
                            QStringLiteral("自行設定句子重覆次數"));
    // setChecked does not send triggered, so this starting mark emits no RepeatCountChosen.
    mnuRep2->setChecked(true);
    mnuSentRepCount->addActions({mnuRep2, mnuRep3, mnuRep5, mnuRepN});
    connect(mnuRepN, &QAction::triggered, this, &TSubtitlePanel::mnuRepNClick);

    mnuSetHideWord = NewItem(QStringLiteral("mnuSetHideWord"), QStringLiteral("設定單字隱藏比例"));
    mnuAutoPause = NewItem(QStringLiteral("mnuAutoPause"), QStringLiteral("句末暫停"));
    mnuAutoPause->setCheckable(true);
    mnuConsole = NewItem(QStringLiteral("mnuConsole"), QStringLiteral("控制視窗(F11)"));
    mnuAddFavor = NewItem(QStringLiteral("mnuAddFavor"), QStringLiteral("加到我的最愛(F8)"));
    mnuFavor = NewItem(QStringLiteral("mnuFavor"), QStringLiteral("組織我的最愛(F9)"));
    mnuCapture = NewItem(QStringLiteral("mnuCapture"), QStringLiteral("抓取畫面(F10)"));
    PopupMenu2->addActions({mnuSetHideWord, mnuAutoPause});
    PopupMenu2->addSeparator();
    PopupMenu2->addActions({mnuConsole, mnuAddFavor, mnuFavor, mnuCapture});
    for (QAction* hidden : {mnuAddFavor, mnuFavor, mnuCapture})
        hidden->setVisible(false);

    mnuRepeatSent = NewItem(QStringLiteral("mnuRepeatSent"), QStringLiteral("重覆句子"));
    mnuRepeatSent->setCheckable(true);
    mnuRepeatSent->setVisible(false);
    // clicked arrives after the button has changed its state, also when an overflow item calls
    // click(). It is not sent for setChecked, so code that sets sbnOption directly has to set
    // mnuRepeatSent as well.
    connect(sbnOption, &QToolButton::clicked, mnuRepeatSent,
            [this] { mnuRepeatSent->setChecked(sbnOption->isChecked()); });
}

void TSubtitlePanel::EnableTools(bool on) {
    for (QToolButton* button : Tools())
        button->setEnabled(on);
}

void TSubtitlePanel::OfferGlossary(bool has) {
    const QString hint = has ? QStringLiteral("生字表") : QStringLiteral("這部影片沒有生字表");
    // This can switch the button off but never on. EnableTools(true) enables it regardless of the
    // glossary, so OfferGlossary has to be called again after it.
    sbnGlossary->setEnabled(has && sbnGlossary->isEnabled());
    sbnGlossary->setToolTip(hint);
    sbnGlossary->setStatusTip(hint);
}

void TSubtitlePanel::ShowEnglish(const QByteArray& text) {
    // A sentence the field cannot hold at the window's size of print is shown in smaller print,
    // down to a floor, rather than cut at the field's bottom (a narrow window, a small film).
    QFont font = sentenceFont_;
    // The text is set again at each size so that the runs measured belong to that size. The loop
    // ends because every round takes one off: starting at 16 with a floor of 8, it lays the text
    // out at most nine times. At the floor the sentence stays even if it is still too tall.
    for (;;) {
        lblSubTitle->setFont(font);
        lblSubTitle->SetText(text);
        // An empty text has no runs and counts as fitting, which also keeps back() from being
        // called on an empty list. Otherwise the last run's bottom decides, and it must lie
        // strictly above the field's height.
        const bool fits = lblSubTitle->RunCount() == 0 ||
                          lblSubTitle->Runs().back().Bottom < lblSubTitle->height();
        if (fits || SizeOf(font) <= MinFittedSize)
            break;
        font = Smaller(font);
    }
    // Centring waits for the final size, since each smaller print wraps the lines anew.
    for (int run = 0; run < lblSubTitle->RunCount(); ++run)
        lblSubTitle->CenterRun(run);
    // Marks belong to the text on display, so they are applied again after every change of
    // sentence.
    wordMarks_.Apply(*lblSubTitle);
    lblSubTitle->update();
}

void TSubtitlePanel::SetWordMarks(WordMarker marker) {
    wordMarks_ = std::move(marker);
    wordMarks_.Apply(*lblSubTitle);
    lblSubTitle->update();
}

// The two switches are read at the moment of the call. Clicking one later changes nothing on
// display until a sentence is shown again. Hiding works on the text handed to the field and leaves
// the sentence itself as it was.
void TSubtitlePanel::ShowSentence(const ShownSentence& sentence, bool hideWords,
                                  TChineseBand& band) {
    if (sbnEngText->isChecked())
        ShowEnglish(hideWords ? ApplyHiding(sentence.English) : sentence.English);
    else
        ShowEnglish({});
    band.ShowText(sbnChiText->isChecked() ? sentence.Chinese : QByteArray());
}

void TSubtitlePanel::SetFontSize(int points) {
    // This moves the font from the constructor's pixels to points, and SizeOf and Smaller follow.
    // Fitting happens only in ShowEnglish, so a long sentence on display needs to be shown again
    // after this call.
    sentenceFont_.setPointSize(points);
    lblSubTitle->setFont(sentenceFont_);
}

void TSubtitlePanel::sbnConsoleClick() {
    // Filled at each opening, because the hidden buttons and their check marks may have changed
    // since the last one.
    FillOverflowItems();
    PopupMenu2->popup(sbnConsole->mapToGlobal(PopupPoint));
}

void TSubtitlePanel::FillOverflowItems() {
    // Deleting an action also takes it out of the menu, so the first action read below is a
    // permanent entry and not a leftover. The old items are kept until the next opening because a
    // chosen item must still exist when it sends triggered.
    qDeleteAll(overflowItems_);
    overflowItems_.clear();
    QAction* first = PopupMenu2->actions().value(0);
    for (QToolButton* tool : Tools()) {
        // isHidden looks at the button's own flag, set by PlaceTools. isVisible would also be
        // false for every button while the panel itself is not on screen.
        if (!tool->isHidden())
            continue;
        auto* item = new QAction(tool->icon(), tool->toolTip(), PopupMenu2);
        item->setObjectName(tool->objectName() + QStringLiteral("Item"));
        item->setCheckable(tool->isCheckable());
        item->setChecked(tool->isChecked());
        item->setEnabled(tool->isEnabled());
        // The item passes its choice on as a real click, so a checkable button toggles and its
        // connected slots run just as they do from the row.
        connect(item, &QAction::triggered, tool, &QToolButton::click);
        // Each item goes in before the same permanent entry, so the items keep the left to right
        // order of Tools().
        PopupMenu2->insertAction(first, item);
        overflowItems_.push_back(item);
    }
    // The separator is recorded with the items so that the next filling deletes it too; otherwise
    // the separators would pile up.
    if (!overflowItems_.empty())
        overflowItems_.push_back(PopupMenu2->insertSeparator(first));
}

void TSubtitlePanel::mnuRepNClick() {
    TfrmRepeatTime dialog(window());
    dialog.exec();
}

bool TSubtitlePanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove)
        PopupPoint = static_cast<QMouseEvent*>(event)->position().toPoint();
    // The move is only noted, and the event goes on to the button as usual.
    return QFrame::eventFilter(watched, event);
}

void TSubtitlePanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    PlaceControls();
}

void TSubtitlePanel::PlaceControls() {
    // On a panel lower than the row, the row takes the whole height and the field gets none, never
    // a negative height. At the design height of 87 the row starts at 56, and the field has the 56
    // pixels above it.
    const int tools = std::min(ToolRowHeight, height());
    pnlTools->setGeometry(0, height() - tools, width(), tools);
    lblSubTitle->setGeometry(0, 0, width(), height() - tools);
    PlaceTools();
}

void TSubtitlePanel::PlaceTools() {
    const std::array<QToolButton*, ToolCount> tools = Tools();
    // At least one place is assumed however narrow the row is, so others cannot fall below 0 and
    // sbnConsole stays at the left edge.
    const int room = std::max(1, (pnlTools->width() - 2 * ToolMargin) / ButtonSize);
    // One place is set aside for sbnConsole. A width of 206 gives room 8 and others 7: buttons 0
    // to 6 show, 7 to 12 are hidden, and sbnConsole moves to x 178. From a width of 356 on, all
    // fourteen fit.
    const int others = room >= ToolCount ? ToolCount - 1 : room - 1;
    for (int i = 0; i + 1 < ToolCount; ++i) {
        QToolButton* tool = tools[static_cast<size_t>(i)];
        tool->move(ToolMargin + i * ButtonSize, ToolMargin);
        tool->setHidden(i >= others);
    }
    sbnConsole->move(ToolMargin + others * ButtonSize, ToolMargin);
}

} // namespace tavora
