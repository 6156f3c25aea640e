/*
 * Turns Qt mouse events into virtual handlers whose base versions emit the matching signals. A
 * left press sets leftPressed_, and a release inside the control then calls Click before MouseUp,
 * so a subclass has handled the click by the time it sees the release. An override that leaves out
 * the base handler suppresses the signal.
 */
#include "dictionary/GraphicControl.h"

#include <QMouseEvent>

namespace tavora {

TGraphicControl::TGraphicControl(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt reports moves only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
}

void TGraphicControl::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x,
                                int y) {
    emit OnMouseDown(button, modifiers, x, y);
}

void TGraphicControl::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x,
                                int y) {
    emit OnMouseMove(buttons, modifiers, x, y);
}

void TGraphicControl::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x,
                              int y) {
    emit OnMouseUp(button, modifiers, x, y);
}

void TGraphicControl::Click() {
    emit OnClick();
}

void TGraphicControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        leftPressed_ = true;
    const QPoint at = event->position().toPoint();
    MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

// The second press of a double click is no start of a click.
void TGraphicControl::mouseDoubleClickEvent(QMouseEvent* event) {
    emit OnDblClick();
    const QPoint at = event->position().toPoint();
    MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void TGraphicControl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    MouseMove(event->buttons(), event->modifiers(), at.x(), at.y());
}

void TGraphicControl::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && leftPressed_) {
        // Cleared wherever the release happens: Qt keeps sending the mouse to the pressed widget,
        // so a press dragged off the control ends here without a click.
        leftPressed_ = false;
        if (rect().contains(at))
            Click();
    }
    MouseUp(event->button(), event->modifiers(), at.x(), at.y());
}

} // namespace tavora
