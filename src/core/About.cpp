/*
 * Builds a small black box without a frame, with a painted picture, labels, a button and a line of
 * text that a timer rotates. Execute creates it on the stack and blocks until it is closed. With
 * no title bar to hold, the mouse handlers move it: the press records where the drag began, moves
 * shift only the outline, and the release moves the box itself. dragging_ tells the later two
 * handlers whether a press began a drag.
 */
#include "core/About.h"

#include "platform/DialogButtons.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRubberBand>
#include <QScreen>
#include <QTimer>

namespace tavora {
namespace {

constexpr int ClientWidth = 427;
constexpr int ClientHeight = 218;
constexpr int LogoSize = 72;

const char* const ContactLines[] = {
    "Quillon Learning Media Co., Ltd.",
    "E-mail: service@quillon.example",
    "http://www.quillon.example",
};

// The maker's mark: a gold quill crossing a blue ring.
QPixmap Logo() {
    QPixmap pixmap(LogoSize, LogoSize);
    // A new pixmap holds undefined pixels until it is filled.
    pixmap.fill(Qt::black);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 110, 230), 7));
    // The pen is centred on the circle, so the 7-pixel ring reaches from 4.5 to 67.5 and stays
    // inside the 72-pixel picture.
    painter.drawEllipse(QRectF(8, 8, 56, 56));
    QPainterPath quill;
    quill.moveTo(20, 62);
    // One curve runs up to the tip and the next comes back to the start, which closes the shape
    // for the brush. Later strokes cover earlier ones, so the quill lies over the ring.
    quill.cubicTo(30, 40, 46, 18, 66, 6);
    quill.cubicTo(58, 26, 42, 46, 20, 62);
    painter.setPen(QPen(QColor(255, 215, 0), 2));
    painter.setBrush(QColor(255, 200, 40));
    painter.drawPath(quill);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawLine(QPointF(21, 61), QPointF(60, 12));
    return pixmap;
}

QLabel* NewLabel(QWidget* parent, const QString& text, const QString& style, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(style);
    label->move(x, y);
    // The size is taken after the style sheet is set, so that it fits the styled font.
    label->adjustSize();
    return label;
}

} // namespace

// The spaces at the end separate the copies, and also the last from the first once the text has
// rotated.
const QString TfrmAbout::BannerText =
    QString("QUILLON   We always deliver the BEST...             ").repeated(3);

// The outline has no parent, which makes it a window of its own, placed in screen coordinates. No
// parent deletes it, so the destructor does.
TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      outline_(new QRubberBand(QRubberBand::Rectangle)) {
    setObjectName("TfrmAbout");
    setFixedSize(ClientWidth, ClientHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);

    imgLogo = new QLabel(this);
    imgLogo->setPixmap(Logo());
    imgLogo->setGeometry(12, 12, LogoSize, LogoSize);
    lblAppName = NewLabel(this, QCoreApplication::applicationName(),
                          "color: red; font-size: 22pt; font-weight: bold;", 100, 14);
    lblMaker =
        NewLabel(this, "Quillon", "color: lime; font-size: 14pt; font-style: italic;", 100, 58);
    int y = 96;
    for (const char* line : ContactLines) {
        NewLabel(this, line, "color: aqua; font-size: 9pt;", 100, y);
        y += 20;
    }
    BitBtn1 = NewOkButton(this, "確定");
    BitBtn1->setGeometry(ClientWidth - 96, ClientHeight - 58, 80, 28);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    lblMsg = new QLabel(BannerText, this);
    lblMsg->setStyleSheet("color: maroon; background: teal; font-size: 8pt;");
    lblMsg->setGeometry(0, ClientHeight - 20, ClientWidth, 20);

    Timer1 = new QTimer(this);
    Timer1->setInterval(TimerInterval);
    connect(Timer1, &QTimer::timeout, this, &TfrmAbout::Timer1Timer);
    Timer1->start();
}

TfrmAbout::~TfrmAbout() {
    delete outline_;
}

void TfrmAbout::Execute(QWidget* parent) {
    TfrmAbout about(parent);
    about.exec();
}

void TfrmAbout::showEvent(QShowEvent* event) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The frame's rectangle is centred on the whole primary screen at each show, wherever the
        // parent is.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void TfrmAbout::Timer1Timer() {
    const QString text = lblMsg->text();
    // The first character goes to the end: "ABC" becomes "BCA". The length stays the same, so the
    // text returns to its first form after as many ticks as it has characters. front() needs a
    // text that is not empty.
    if (!text.isEmpty())
        lblMsg->setText(text.mid(1) + text.front());
}

void TfrmAbout::mousePressEvent(QMouseEvent* event) {
    // Only the bare surface drags; the labels and the button keep their presses.
    if (event->button() != Qt::LeftButton || childAt(event->position().toPoint()))
        return;
    dragging_ = true;
    dragStart_ = event->position().toPoint();
    // Starting from the present frame means that a click without a move puts the box back where it
    // was.
    dragRect_ = frameGeometry();
    outline_->setGeometry(dragRect_);
    outline_->show();
}

void TfrmAbout::mouseMoveEvent(QMouseEvent* event) {
    // A move event names no single button, so the held ones are tested.
    if (!dragging_ || !(event->buttons() & Qt::LeftButton))
        return;
    // The box stays put during the drag, so pos() plus the mouse position is the mouse on the
    // screen. A box at (300, 200), pressed at (10, 10), with the mouse now at (60, 40), gives an
    // outline at (350, 230).
    dragRect_.moveTopLeft(pos() + event->position().toPoint() - dragStart_);
    outline_->setGeometry(dragRect_);
}

void TfrmAbout::mouseReleaseEvent(QMouseEvent*) {
    if (!dragging_)
        return;
    outline_->hide();
    dragging_ = false;
    move(dragRect_.topLeft());
}

} // namespace tavora
