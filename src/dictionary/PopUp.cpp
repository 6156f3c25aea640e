/*
 * Shows a dictionary entry in a frameless window near the mouse and lets the user drag it or put
 * it away. ShowEntry places the window twice, because the height is known only after the text is
 * wrapped at its final width. While shown, the window filters the application's key events and
 * compares focus changes with the window that had the keyboard at the start. During a drag only
 * the outline moves, and the handlers rely on the click arriving before the mouse up.
 */
#include "dictionary/PopUp.h"

#include "dictionary/WordStatusCaption.h"
#include "platform/ErrorReport.h"
#include "study/MLField.h"

#include <QButtonGroup>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRubberBand>
#include <QScreen>
#include <QToolButton>
#include <algorithm>

namespace tavora {

namespace {

constexpr int kClientWidth = 439;
constexpr int kClientHeight = 281;
constexpr int kFontPixels = 16;
constexpr int kStatusFontPixels = 12;

} // namespace

PopUpScreen PopUpScreen::System() {
    return {[] { return QCursor::pos(); },
            [](const QPoint& point) {
                // A point can lie on no screen, so the primary one stands in; with no screen at
                // all the rectangle is empty.
                const QScreen* screen = QGuiApplication::screenAt(point);
                if (screen == nullptr)
                    screen = QGuiApplication::primaryScreen();
                return screen != nullptr ? screen->geometry() : QRect();
            }};
}

// The limits are exclusive: 127 bytes give 200, 128 give 360, 2048 still give 480 and 2049 give
// 560.
int PopUpWidth(qsizetype length) {
    if (length < 128)
        return 200;
    if (length < 512)
        return 360;
    if (length < 2049)
        return 480;
    return 560;
}

TfrmPopUp::TfrmPopUp(QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      outline_(std::make_unique<QRubberBand>(QRubberBand::Rectangle)) {
    setObjectName(QStringLiteral("frmPopUp"));
    // Works together with WindowDoesNotAcceptFocus, so that showing the pop-up leaves the keyboard
    // where it was.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0)); // silver
    setPalette(colors);

    outMean = new TMLField(this);
    outMean->setObjectName(QStringLiteral("outMean"));
    QFont font(QStringLiteral("System"));
    font.setBold(true);
    font.setPixelSize(kFontPixels);
    outMean->setFont(font);
    outMean->SetFontColor(Qt::blue);
    outMean->SetMode(FD_mode(fdm_AutoRefresh) | fdm_Wrap);
    pnlStatus_ = new QWidget(this);
    pnlStatus_->setObjectName(QStringLiteral("pnlStatus"));
    auto* statusRow = new QHBoxLayout(pnlStatus_);
    statusRow->setContentsMargins(4, 2, 4, 4);
    statusRow->addStretch(1);
    statusButtons_ = new QButtonGroup(this);
    // Indexed by the numeric value of the status, so the names must stay in the order of the enum.
    const char* statusNames[] = {"btnStatusNew", "btnStatusLearning", "btnStatusKnown"};
    QFont statusFont;
    statusFont.setPixelSize(kStatusFontPixels);
    for (const WordStatus status : kWordStatuses) {
        auto* button = new QToolButton(pnlStatus_);
        button->setObjectName(QString::fromLatin1(statusNames[static_cast<int>(status)]));
        button->setText(WordStatusCaption(status));
        button->setFont(statusFont);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        // The status value is the button's id, and the click handler casts it back.
        statusButtons_->addButton(button, static_cast<int>(status));
        statusRow->addWidget(button);
    }
    // The word's status must show at a glance: the checked button takes the highlight colours.
    pnlStatus_->setStyleSheet(QStringLiteral("QToolButton:checked { background: palette(highlight);"
                                             " color: palette(highlighted-text); }"));
    pnlStatus_->hide();
    // idClicked follows real clicks and not setChecked, so ShowStatusButtons can set the buttons
    // without StatusChosen being emitted.
    connect(statusButtons_, &QButtonGroup::idClicked, this,
            Guarded([this](int id) { emit StatusChosen(static_cast<WordStatus>(id)); }));

    // The frame is added around the client size, so the contents keep the full width and height.
    resize(kClientWidth + 2 * frameWidth(), kClientHeight + 2 * frameWidth());
    LayOutContents();

    connect(outMean, &TMLField::OnMouseDown, this, Guarded(this, &TfrmPopUp::outMeanMouseDown));
    connect(outMean, &TMLField::OnMouseMove, this, Guarded(this, &TfrmPopUp::outMeanMouseMove));
    connect(outMean, &TMLField::OnClick, this, Guarded(this, &TfrmPopUp::outMeanClick));
    connect(outMean, &TMLField::OnMouseUp, this, Guarded(this, &TfrmPopUp::outMeanMouseUp));
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            Guarded(this, &TfrmPopUp::FocusWindowChanged));
}

TfrmPopUp::~TfrmPopUp() = default;

void TfrmPopUp::ShowEntry(const QByteArray& headword, const QByteArray& entry) {
    // The mouse position is read once, so both placements use the same point and screen even if
    // the mouse moves meanwhile.
    const QPoint cursor = screen_.CursorPos();
    const QRect screen = screen_.ScreenAt(cursor);
    const int width = PopUpWidth(entry.size());
    // The field wraps the entry at the new width.
    PlaceAt(cursor, screen, width, height());

    // Automatic refresh is off while the entry is laid out; Changed is called once the window has
    // its final size.
    outMean->SetMode(outMean->Mode() & ~FD_mode(fdm_AutoRefresh));
    dictField_.Show(*outMean, entry, headword);
    outMean->SetMode(outMean->Mode() | fdm_AutoRefresh);

    // The bottom of the last run sets the height: 120 with no status row gives 130. An entry
    // without runs leaves just the margin and the row.
    const int lastBottom = outMean->RunCount() > 0 ? outMean->Runs().back().Bottom : 0;
    PlaceAt(cursor, screen, width, lastBottom + kBottomMargin + StatusRowHeight());
    outMean->Changed();
    if (!isVisible())
        show();
    raise();
}

// Below the mouse in the upper half of the screen, above it in the lower half. An entry taller
// than the screen is cut to the screen's height and kept on it.
void TfrmPopUp::PlaceAt(const QPoint& cursor, const QRect& screen, int width, int height) {
    // Limiting the height first keeps the upper bound of the clamp below from falling under the
    // lower one, which std::clamp does not allow.
    height = std::min(height, screen.height());
    const int left = screen.left() + (screen.width() - width) / 2;
    int top = cursor.y() - screen.top() < screen.height() / 2 ? cursor.y() + kMouseGap
                                                              : cursor.y() - height - kMouseGap;
    // On a screen 1080 high starting at 0, a mouse at 500 and a height of 700 give 508, which is
    // pulled up to 380 so that the bottom edge fits.
    top = std::clamp(top, screen.top(), screen.top() + screen.height() - height);
    setGeometry(left, top, width, height);
    LayOutContents();
}

void TfrmPopUp::ShowStatusButtons(std::optional<WordStatus> current) {
    // An exclusive group cannot uncheck its last button by itself.
    statusButtons_->setExclusive(false);
    // Without a current status the comparison fails for each button, so all end up unchecked.
    for (QAbstractButton* button : statusButtons_->buttons())
        button->setChecked(current && statusButtons_->id(button) == static_cast<int>(*current));
    statusButtons_->setExclusive(true);
    pnlStatus_->show();
    LayOutContents();
}

void TfrmPopUp::HideStatusButtons() {
    // The word's status must show at a glance: the checked button takes the highlight colours.
    pnlStatus_->setStyleSheet(QStringLiteral("QToolButton:checked { background: palette(highlight);"
                                             " color: palette(highlighted-text); }"));
    // The row must be hidden before the layout, which then gives its space back to the entry.
    pnlStatus_->hide();
    LayOutContents();
}

// Asks isHidden and not isVisible: a row switched on while the pop-up itself is still closed must
// already count, since ShowEntry measures before it shows the window.
int TfrmPopUp::StatusRowHeight() const {
    return pnlStatus_->isHidden() ? 0 : pnlStatus_->sizeHint().height();
}

// The entry fills the window above the status row, when there is one.
void TfrmPopUp::LayOutContents() {
    const QRect inside = contentsRect();
    const int row = StatusRowHeight();
    outMean->setGeometry(inside.adjusted(0, 0, 0, -row));
    // QRect's bottom is the last row inside, hence the + 1: with bottom 100 and a row of 30, the
    // entry ends at 70 and the buttons start at 71.
    pnlStatus_->setGeometry(inside.left(), inside.bottom() + 1 - row, inside.width(), row);
}

void TfrmPopUp::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    LayOutContents();
}

void TfrmPopUp::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    // The filter goes on the application because the keys belong to this other window and never
    // reach the pop-up.
    keyboardWindow_ = QGuiApplication::focusWindow();
    QCoreApplication::instance()->installEventFilter(this);
}

void TfrmPopUp::hideEvent(QHideEvent* event) {
    QCoreApplication::instance()->removeEventFilter(this);
    // The outline is a separate window, so it would stay on the screen if the pop-up were hidden
    // during a drag.
    EndDrag();
    QFrame::hideEvent(event);
}

// A null window, as when another program takes the keyboard, also differs from the remembered one
// and closes the pop-up.
void TfrmPopUp::FocusWindowChanged(QWindow* window) {
    if (isVisible() && window != keyboardWindow_)
        close();
}

// Esc, wherever the keyboard is, puts the meaning away first; it is asked for as a shortcut
// override so that no Esc shortcut of the window below (closing a glossary) runs as well.
bool TfrmPopUp::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        // Accepting the override makes Qt deliver Esc as a normal key press, which passes through
        // this filter again and closes the window.
        if (type == QEvent::ShortcutOverride) {
            event->accept();
        } else {
            close();
        }
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void TfrmPopUp::outMeanMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
    if (button != Qt::LeftButton)
        return;
    dragState_ = kDragging;
    grab_ = QPoint(x, y);
    dragRect_ = frameGeometry();
    outline_->setGeometry(dragRect_);
    outline_->show();
}

void TfrmPopUp::outMeanMouseMove(Qt::KeyboardModifiers, int x, int y) {
    if (dragState_ != kDragging)
        return;
    // The window stands still during the drag, so the field's coordinates stay comparable: at
    // (300, 200), grabbed at (20, 10) with the mouse now at (50, 30), the outline goes to (330,
    // 220).
    dragRect_.moveTopLeft(pos() + QPoint(x, y) - grab_);
    outline_->setGeometry(dragRect_);
}

// The click comes before the mouse up: an outline still on the window means no drag.
void TfrmPopUp::outMeanClick() {
    if (dragState_ != kDragging || dragRect_.topLeft() != pos())
        return;
    // Ending the drag first makes the mouse up that follows return early instead of moving the
    // closed window.
    EndDrag();
    close();
}

void TfrmPopUp::outMeanMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    if (dragState_ != kDragging)
        return;
    EndDrag();
    // EndDrag leaves dragRect_ alone, so the target position is still there to use.
    move(dragRect_.topLeft());
}

// Also called when no drag is on, where it changes nothing.
void TfrmPopUp::EndDrag() {
    outline_->hide();
    dragState_ = kNoDrag;
}

} // namespace tavora
