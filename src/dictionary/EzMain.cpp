#include "dictionary/EzMain.h"

#include "core/Startup.h"
#include "dictionary/Dictionary.h"
#include "dictionary/DictionaryPictures.h"
#include "dictionary/MMBtn.h"
#include "dictionary/PaintBox.h"
#include "dictionary/SearchKey.h"
#include "platform/Big5.h"
#include "platform/ErrorReport.h"
#include "platform/HelpWindow.h"
#include "study/MLField.h"
#include "study/Tokenizer.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRubberBand>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

namespace tavora {

namespace {

constexpr int kScrollPage = 4;
constexpr int kMinListWidth = 60;
constexpr int kMinEntryWidth = 65;
// Between the splitter's right edge and the entry column.
constexpr int kEntryGap = 2;
const QColor Aqua(0, 255, 255);
const QColor SplitterShadow(128, 128, 128);
const QColor SplitterRidge(192, 192, 192);

QFont SystemFont(int pixels, bool bold) {
    QFont font(QStringLiteral("System"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

TMLField* MakeField(QWidget* parent, const QRect& place, FD_mode mode, const QPixmap* background) {
    auto* field = new TMLField(parent);
    field->setGeometry(place);
    field->setFont(SystemFont(16, true));
    field->SetFontColor(Qt::white);
    field->SetMode(mode);
    // The field paints the window's picture under itself, so nothing needs erasing behind it.
    field->SetSharedBackground(background);
    field->setAttribute(Qt::WA_OpaquePaintEvent);
    return field;
}

QScrollBar* MakeScrollBar(QWidget* parent, Qt::Orientation orientation, const QRect& place) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setGeometry(place);
    bar->setPageStep(kScrollPage);
    bar->hide();
    return bar;
}

// Shows the scroll bar when the text reaches past the field's side, with a quarter of that side
// to spare; hidden, it scrolls back to the start.
void UpdateScrollBar(QScrollBar& bar, int textEnd, int side, int offset) {
    if (textEnd > side) {
        bar.setMaximum(textEnd - side + side / 4);
        bar.setValue(-offset);
        bar.show();
    } else {
        bar.hide();
        bar.setValue(0);
    }
}

// Lets the field go on painting at once only after a rebuild.
class RefreshPause {
public:
    explicit RefreshPause(TMLField& field) : field_(field), mode_(field.Mode()) {
        field_.SetMode(mode_ & ~FD_mode(fdm_AutoRefresh));
    }
    ~RefreshPause() { field_.SetMode(mode_); }
    RefreshPause(const RefreshPause&) = delete;
    RefreshPause& operator=(const RefreshPause&) = delete;

private:
    TMLField& field_;
    FD_mode mode_;
};

} // namespace

TfrmEZMain::TfrmEZMain(Dictionary& dictionary, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      dictionary_(dictionary), background_(DictionaryPictures::SimpleDictionaryBackground()) {
    setWindowTitle(QStringLiteral("簡易字典"));
    setFont(SystemFont(16, false));
    setFixedSize(DictionaryPictures::SimpleDictionarySize);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    CreateControls();
    ConnectControls();
    EntryField.WordColor = Qt::white;
    EntryField.PhoneticColor = Aqua;
    // Keys reach the window before the control that has the focus.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

TfrmEZMain::~TfrmEZMain() = default;

void TfrmEZMain::CreateControls() {
    imgBackGround = new QLabel(this);
    imgBackGround->setGeometry(rect());
    imgBackGround->setPixmap(background_);

    Bevel1 = new QFrame(this);
    Bevel1->setGeometry(50, 1, 176, 35);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    inKeyin = new QLineEdit(this);
    inKeyin->setGeometry(54, 8, 166, 23);
    inKeyin->setFrame(false);
    inKeyin->setFont(SystemFont(13, true));
    QPalette colors = inKeyin->palette();
    colors.setColor(QPalette::Base, QColor(192, 192, 192));
    colors.setColor(QPalette::Text, Qt::black);
    inKeyin->setPalette(colors);

    btnHistory = new TMMBtn(this);
    btnHistory->move(DictionaryPictures::HistoryButtonPlace.topLeft());
    btnHistory->resize(DictionaryPictures::HistoryButtonPlace.size());
    btnHistory->SetAutoSize(true);
    // The released face is part of the background.
    btnHistory->SetDownPict(DictionaryPictures::HistoryButtonDown());

    outSelect = MakeField(this, QRect(11, 41, 133, 197), FD_mode(fdm_AutoRefresh) | fdm_BackDraw,
                          &background_);
    outMean = MakeField(this, QRect(165, 43, 180, 199),
                        FD_mode(fdm_AutoRefresh) | fdm_Wrap | fdm_BackDraw, &background_);

    imgColumn = new TPaintBox(this);
    imgColumn->setGeometry(148, 41, 17, 199);
    imgColumn->setCursor(Qt::SizeHorCursor);

    HSelScroll = MakeScrollBar(this, Qt::Horizontal, QRect(9, 241, 138, 15));
    VMeanScroll = MakeScrollBar(this, Qt::Vertical, QRect(351, 42, 15, 199));

    btnHelp = new QPushButton(QStringLiteral("說明"), this);
    btnHelp->setGeometry(252, 3, 50, 33);
    btnClose = new QPushButton(QStringLiteral("關閉"), this);
    btnClose->setGeometry(305, 3, 56, 32);

    splitterOutline_ = new QRubberBand(QRubberBand::Rectangle, this);
    setTabOrder(inKeyin, btnHelp);
    setTabOrder(btnHelp, btnClose);
    inKeyin->setFocus();
}

void TfrmEZMain::ConnectControls() {
    connect(inKeyin, &QLineEdit::textChanged, this, Guarded(this, &TfrmEZMain::inKeyinChange));
    connect(outSelect, &TMLField::OnMouseDown, this,
            Guarded(this, &TfrmEZMain::outSelectMouseDown));
    connect(outSelect, &TMLField::OnMouseUp, this, Guarded(this, &TfrmEZMain::outSelectMouseUp));
    connect(outMean, &TMLField::OnMouseDown, this, Guarded(this, &TfrmEZMain::outMeanMouseDown));
    connect(HSelScroll, &QScrollBar::valueChanged, this,
            Guarded([this](int position) { outSelect->SetHScroll(-position); }));
    connect(VMeanScroll, &QScrollBar::valueChanged, this,
            Guarded([this](int position) { outMean->SetVScroll(-position); }));
    connect(btnHistory, &TMMBtn::OnMouseDown, this,
            Guarded(this, &TfrmEZMain::btnHistoryMouseDown));
    connect(btnHistory, &TMMBtn::OnClick, this,
            Guarded([this] { dictionary_.ToggleLookupHistory(this, inKeyin); }));
    connect(imgColumn, &TPaintBox::OnPaint, this, Guarded(this, &TfrmEZMain::imgColumnPaint));
    connect(imgColumn, &TPaintBox::OnMouseDown, this,
            Guarded(this, &TfrmEZMain::imgColumnMouseDown));
    connect(imgColumn, &TPaintBox::OnMouseMove, this,
            Guarded(this, &TfrmEZMain::imgColumnMouseMove));
    connect(imgColumn, &TPaintBox::OnMouseUp, this, Guarded(this, &TfrmEZMain::imgColumnMouseUp));
    connect(btnHelp, &QPushButton::clicked, this,
            Guarded([] { ShowHelp(Startup.HelpFileName, HelpContext); }));
    connect(btnClose, &QPushButton::clicked, this, Guarded(this, &TfrmEZMain::btnCloseClick));
}

std::string TfrmEZMain::EditText() const {
    return UnicodeToBig5(inKeyin->text()).toStdString();
}

TSearchEngine* TfrmEZMain::Engine() const {
    return dictionary_.Engine();
}

void TfrmEZMain::CancelFill() {
    if (Engine() && Engine()->FBusy)
        Engine()->FCancel = true;
}

// Each keystroke searches the whole text. While a lookup runs, the typing only changes the text:
// the lookup started first sees the change when its page is done and searches again.
void TfrmEZMain::inKeyinChange() {
    dictionary_.Sounds().Play(isTyping);
    const QString text = inKeyin->text();
    if (text.isEmpty())
        return;
    const bool doubleByte =
        std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 127; });
    const QColor color = doubleByte ? Qt::blue : Qt::black;
    if (inKeyin->palette().color(QPalette::Text) != color) {
        QPalette colors = inKeyin->palette();
        colors.setColor(QPalette::Text, color);
        inKeyin->setPalette(colors);
    }
    if (!Engine())
        return;
    if (Engine()->FBusy) {
        typedWhileBusy_ = true;
        return;
    }
    SearchTyped();
}

void TfrmEZMain::SearchTyped() {
    FormBusy = true;
    typedWhileBusy_ = false;
    std::string typed;
    do {
        typed = EditText();
        Engine()->Lookup(+1, typed, PageItems);
        PageCount = Engine()->FCount;
        ShowPage();
    } while (EditText() != typed);
    typedWhileBusy_ = false;
    EndLookup();
}

void TfrmEZMain::EndLookup() {
    FormBusy = false;
    if (releaseWhenIdle_) {
        deleteLater();
        return;
    }
    // Typing during a page turn has not been searched yet.
    if (typedWhileBusy_) {
        typedWhileBusy_ = false;
        if (!inKeyin->text().isEmpty())
            SearchTyped();
    }
}

void TfrmEZMain::inKeyinEnter() {
    if (PageCount >= 3 && MakeSearchKey(PageItems[1].Text) == MakeSearchKey(EditText()))
        SelectLine(1);
}

void TfrmEZMain::ShowPage() {
    {
        RefreshPause pause(*outSelect);
        outSelect->SetText(
            QByteArray::fromStdString(TSearchEngine::ItemsToText(PageItems, PageCount)));
        UpdateHSelScroll();
    }
    outSelect->repaint();
}

void TfrmEZMain::UpdateHSelScroll() {
    int widest = 0;
    for (const TextRun& run : outSelect->Runs())
        widest = std::max(widest, run.Right);
    UpdateScrollBar(*HSelScroll, widest, outSelect->width(), outSelect->HScroll());
}

void TfrmEZMain::UpdateVMeanScroll() {
    const int bottom = outMean->RunCount() > 0 ? outMean->Runs().back().Bottom : 0;
    UpdateScrollBar(*VMeanScroll, bottom, outMean->height(), outMean->VScroll());
}

const TextRun* TfrmEZMain::RunOfLine(int line) const {
    const int top = line * outSelect->LineHeight();
    for (const TextRun& run : outSelect->Runs()) {
        if (run.Top == top)
            return &run;
    }
    return nullptr;
}

void TfrmEZMain::outSelectMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int y) {
    const int line = (y - outSelect->VScroll()) / outSelect->LineHeight();
    pressedLine_ = line;
    if (line < 0 || line >= PageCount) {
        dictionary_.Sounds().Play(isRefused);
        return;
    }
    dictionary_.Sounds().Play(isClick);
    // A flash: the run keeps its colour, so the next repaint shows it as before.
    if (const TextRun* run = RunOfLine(line)) {
        TextRun flash = *run;
        flash.Color = Qt::yellow;
        outSelect->DrawRun(flash);
    }
    SelectLine(line);
}

void TfrmEZMain::outSelectMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    if (const TextRun* run = RunOfLine(pressedLine_))
        outSelect->DrawRun(*run);
}

void TfrmEZMain::SelectLine(int i) {
    if (i < 0 || i >= PageCount)
        return;
    // A copy: turning the page refills PageItems.
    const TWordItem item = PageItems[static_cast<size_t>(i)];
    if (item.Tag == TWordItem::tagNextPage) {
        TurnPage(+1);
    } else if (item.Tag == TWordItem::tagPreviousPage) {
        TurnPage(-1);
    } else {
        dictionary_.AddToLookupHistory(item);
        ShowRecord(item.RecNo);
    }
}

// A forward page begins with the last headword of this one, a backward page ends with the first.
void TfrmEZMain::TurnPage(int step) {
    if (FormBusy || !Engine())
        return;
    const int anchor = step < 0 ? 1 : PageCount - 2;
    if (anchor < 0 || anchor >= PageCount)
        return;
    FormBusy = true;
    const std::string text = PageItems[static_cast<size_t>(anchor)].Text;
    Engine()->Lookup(step, text, PageItems);
    PageCount = Engine()->FCount;
    ShowPage();
    EndLookup();
}

void TfrmEZMain::ShowRecord(int32_t record) {
    TSearchEngine* engine = Engine();
    if (!engine || !engine->GoToRecord(record))
        return;
    const QByteArray headword = QByteArray::fromStdString(engine->ReadField(engine->WordField));
    const QByteArray entry = QByteArray::fromStdString(engine->ReadField(engine->ExplainField));
    {
        RefreshPause pause(*outMean);
        EntryField.Show(*outMean, entry, headword);
        UpdateVMeanScroll();
    }
    outMean->repaint();
    inKeyin->selectAll();
}

// A word of the entry is looked up in the pop-up; a transcription (a run with its own font) is no
// word.
void TfrmEZMain::outMeanMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    const std::optional<RunHit> hit = outMean->HitTest(x, y);
    if (!hit) {
        dictionary_.Sounds().Play(isRefused);
        return;
    }
    if (hit->Run.Font)
        return;
    const std::string word =
        WordAt(std::string_view(hit->Run.Text, static_cast<size_t>(hit->Run.Len)), hit->Offset);
    if (!word.empty())
        dictionary_.ShowWordMeaning(QByteArray::fromStdString(word));
}

void TfrmEZMain::HistoryItemChosen(const TWordItem& item) {
    {
        const QSignalBlocker quiet(inKeyin);
        inKeyin->setText(Big5ToUnicode(QByteArray::fromStdString(item.Text)));
    }
    ShowRecord(item.RecNo);
}

void TfrmEZMain::btnHistoryMouseDown() {
    if (btnHistory->WaveName.isEmpty())
        dictionary_.Sounds().Play(isClick);
    else
        dictionary_.Sounds().PlayWaveFile(btnHistory->WaveName);
}

void TfrmEZMain::imgColumnPaint(QPainter& canvas) {
    const int right = imgColumn->width() - 1;
    const int bottom = imgColumn->height() - 1;
    canvas.setPen(SplitterRidge);
    for (int x = 1; x < right; x += 2)
        canvas.drawLine(x, 1, x, bottom - 1);
    canvas.setPen(Qt::white);
    canvas.drawLine(0, 0, right, 0);
    canvas.drawLine(0, 0, 0, bottom);
    canvas.setPen(SplitterShadow);
    canvas.drawLine(right, 0, right, bottom);
    canvas.drawLine(0, bottom, right, bottom);
}

void TfrmEZMain::imgColumnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int) {
    if (button != Qt::LeftButton)
        return;
    columnGrab_ = x;
    splitterRect_ = imgColumn->geometry();
    splitterOutline_->setGeometry(splitterRect_);
    splitterOutline_->show();
    splitterOutline_->raise();
}

// The outline follows the mouse, but never so far that the list gets narrower than 60 pixels or
// the entry narrower than 65.
void TfrmEZMain::imgColumnMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int) {
    if (!buttons.testFlag(Qt::LeftButton) || columnGrab_ == kNoDrag)
        return;
    dictionary_.Sounds().Play(isDrag);
    int dx = x - columnGrab_;
    dx = std::max(dx, kMinListWidth - outSelect->width());
    dx = std::min(dx, outMean->width() - kMinEntryWidth);
    splitterRect_.moveLeft(imgColumn->x() + dx);
    splitterOutline_->setGeometry(splitterRect_);
}

void TfrmEZMain::imgColumnMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    if (columnGrab_ == kNoDrag)
        return;
    splitterOutline_->hide();
    columnGrab_ = kNoDrag;
    SetColumn(splitterRect_.left());
}

void TfrmEZMain::SetColumn(int x) {
    if (x == imgColumn->x())
        return;
    {
        RefreshPause listPause(*outSelect);
        RefreshPause entryPause(*outMean);
        imgColumn->move(x, imgColumn->y());
        HSelScroll->resize(x - HSelScroll->x(), HSelScroll->height());
        outSelect->resize(x - outSelect->x() - 1, outSelect->height());
        const int entryRight = outMean->geometry().right();
        const int entryLeft = x + imgColumn->width() + kEntryGap;
        outMean->setGeometry(entryLeft, outMean->y(), entryRight - entryLeft + 1,
                             outMean->height());
        UpdateHSelScroll();
        EntryField.Layout(*outMean);
        UpdateVMeanScroll();
    }
    outSelect->update();
    outMean->update();
}

void TfrmEZMain::btnCloseClick() {
    if (FormBusy) {
        CancelFill();
        return;
    }
    close();
}

// A lookup on the stack still fills this window's page: it is asked to stop, and the window goes
// when it has returned.
void TfrmEZMain::Release() {
    hide();
    if (!FormBusy) {
        deleteLater();
        return;
    }
    releaseWhenIdle_ = true;
    CancelFill();
}

// A closed window is forgotten at once, so that the next request makes a new one.
void TfrmEZMain::closeEvent(QCloseEvent* event) {
    if (!FormBusy) {
        emit Closed();
        return QWidget::closeEvent(event);
    }
    event->ignore();
    CancelFill();
}

bool TfrmEZMain::PreviewKey(QObject* watched, const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Escape:
        CancelFill();
        return true;
    case Qt::Key_F1:
        ShowHelp(Startup.HelpFileName, HelpContext);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (watched != inKeyin)
            return false;
        inKeyinEnter();
        return true;
    default:
        return false;
    }
}

bool TfrmEZMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && PreviewKey(watched, *static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TfrmEZMain::keyPressEvent(QKeyEvent* event) {
    if (!PreviewKey(this, *event))
        QWidget::keyPressEvent(event);
}

} // namespace tavora
