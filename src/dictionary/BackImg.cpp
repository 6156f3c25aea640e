/*
 * Keeps two copies of a picture: bitmap_, which is shown and painted into, and clean_, from which
 * PaintArea restores. SetBitmap replaces both, dropping whatever buttons had painted. At most one
 * button is hot at a time.
 */
#include "dictionary/BackImg.h"

#include "dictionary/ImgBtn.h"

#include <QPaintEvent>
#include <QPainter>

namespace tavora {

namespace {
constexpr int kNewSide = 105;
}

TBackImg::TBackImg(QWidget* parent) : TGraphicControl(parent) {
    resize(kNewSide, kNewSide);
}

void TBackImg::SetBitmap(const QPixmap& picture) {
    bitmap_ = picture.copy();
    clean_ = picture.copy();
    BitmapChanged();
}

void TBackImg::SetAutoSize(bool on) {
    autoSize_ = on;
    BitmapChanged();
}

void TBackImg::BitmapChanged() {
    if (autoSize_ && bitmap_.width() > 0 && bitmap_.height() > 0)
        resize(bitmap_.size());
    // Opaque only when the picture covers every pixel; otherwise the parent must show through.
    setAttribute(Qt::WA_OpaquePaintEvent, bitmap_.size() == size());
    update();
}

// Drawing into the picture is no change of picture: only the area is repainted, never the whole.
void TBackImg::PaintArea(const QRect& r, const QPixmap* picture) {
    if (r.isEmpty() || bitmap_.isNull())
        return;
    {
        // The block ends this painter before repaint, which calls paintEvent at once and draws
        // from the same pixmap.
        QPainter painter(&bitmap_);
        // Source mode replaces pixels together with their alpha, so the old look cannot show
        // through transparent parts.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        if (picture)
            painter.drawPixmap(r.topLeft(), *picture, QRect(QPoint(0, 0), r.size()));
        else
            painter.drawPixmap(r.topLeft(), clean_, r);
    }
    repaint(r);
}

void TBackImg::SetHotButton(TImgBtn* button) {
    // The pointer turns null when the button is destroyed, so a deleted button is never told to
    // leave.
    if (hot_)
        hot_->Leave();
    hot_ = button;
}

void TBackImg::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y) {
    // A move that reaches the picture itself ends the hot state.
    if (hot_)
        SetHotButton(nullptr);
    TGraphicControl::MouseMove(buttons, modifiers, x, y);
}

void TBackImg::paintEvent(QPaintEvent* event) {
    if (bitmap_.isNull())
        return;
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawPixmap(area.topLeft(), bitmap_, area);
}

} // namespace tavora
