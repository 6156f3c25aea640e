/*
 * Turns each paint event into a signal carrying a painter that lives only during the emission.
 */
#include "dictionary/PaintBox.h"

#include <QPainter>

namespace tavora {

TPaintBox::TPaintBox(QWidget* parent) : TGraphicControl(parent) {}

void TPaintBox::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    emit OnPaint(canvas);
}

} // namespace tavora
