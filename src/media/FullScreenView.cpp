/*
 * Shows whatever picture the owner's callback returns at each repaint, and keeps no picture
 * itself.
 */
#include "media/FullScreenView.h"

#include "media/MpvVideoRenderer.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace tavora {

FullScreenView::FullScreenView(QScreen* screen, std::function<QImage()> frame)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), frame_(std::move(frame)) {
    // Closing also deletes the view, so a plain pointer kept by the owner dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // Qt no longer clears the background, so each paint has to cover the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::BlankCursor);
    if (screen) {
        setScreen(screen);
        setGeometry(screen->geometry());
    }
}

void FullScreenView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    MpvVideoRenderer::Paint(painter, rect(), frame_());
}

void FullScreenView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

void FullScreenView::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

} // namespace tavora
