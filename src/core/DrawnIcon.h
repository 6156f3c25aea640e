#pragma once

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace tavora {

// The button pictures of the players are drawn in code, all in one dark ink on 20 x 20 pixels.
inline constexpr int IconSide = 20;
inline const QColor IconInk(40, 40, 40);

// A picture drawn by the function with an antialiased pen and brush in the icon ink.
template <typename Draw> QIcon DrawnIcon(Draw draw) {
    QPixmap pixmap(IconSide, IconSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(IconInk, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(IconInk);
    draw(painter);
    return QIcon(pixmap);
}

} // namespace tavora
