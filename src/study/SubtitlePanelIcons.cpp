/*
 * Draws the tool pictures with painter calls, each handed to DrawnIcon as a small function. Icon
 * picks the drawing, while Lettered and Triangle hold the shapes that several pictures share.
 * Outlines switch the brush off first, and solid parts drawn after them in the same picture set it
 * back to IconInk.
 */
#include "study/SubtitlePanelIcons.h"

#include "core/DrawnIcon.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace tavora {

namespace {

// Letters in a box: the subtitle switches name the text they show.
QIcon Lettered(const QString& letters, bool crossed) {
    return DrawnIcon([&](QPainter& p) {
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(1.5, 3.5, 17, 13), 2, 2);
        QFont font;
        // Three letters such as A_C get the smaller print to fit the box 17 units wide; a single
        // letter can take 11 pixels.
        font.setPixelSize(letters.size() > 1 ? 8 : 11);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(1.5, 3.5, 17, 13), Qt::AlignCenter, letters);
        if (crossed)
            p.drawLine(QPointF(3, 17), QPointF(17, 3));
    });
}

// y grows downwards, so the upward tip lies at 3 above its base at 11, and the downward one at 17
// below its base at 9.
void Triangle(QPainter& p, bool up) {
    const qreal tip = up ? 3 : 17;
    const qreal base = up ? 11 : 9;
    p.drawPolygon(QPolygonF{{10, tip}, {16, base}, {4, base}});
}

} // namespace

QIcon SubtitlePanelIcons::Icon(Picture picture) {
    switch (picture) {
    case Listen:
        return DrawnIcon([](QPainter& p) {
            p.setBrush(Qt::NoBrush);
            // Angles are in sixteenths of a degree, counterclockwise from three o'clock, so this
            // is the upper half of the circle.
            p.drawArc(QRectF(3, 3, 14, 14), 0, 180 * 16);
            p.setBrush(IconInk);
            p.drawRoundedRect(QRectF(2, 10, 4, 7), 1, 1);
            p.drawRoundedRect(QRectF(14, 10, 4, 7), 1, 1);
        });
    case Test:
        return DrawnIcon([](QPainter& p) {
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(3.5, 2.5, 13, 15));
            p.drawPolyline(QPolygonF{{6, 10}, {9, 13}, {14, 6}});
        });
    case Glossary:
        return DrawnIcon([](QPainter& p) {
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(QPolygonF{{10, 5}, {3, 3}, {3, 16}, {10, 18}, {17, 16}, {17, 3}});
            p.drawLine(QPointF(10, 5), QPointF(10, 18));
        });
    case Up:
        return DrawnIcon([](QPainter& p) {
            Triangle(p, true);
            p.drawLine(QPointF(4, 15), QPointF(16, 15));
        });
    case Down:
        return DrawnIcon([](QPainter& p) {
            Triangle(p, false);
            p.drawLine(QPointF(4, 5), QPointF(16, 5));
        });
    case Option:
        return DrawnIcon([](QPainter& p) {
            p.setBrush(Qt::NoBrush);
            p.drawLine(QPointF(3, 6), QPointF(14, 6));
            p.drawLine(QPointF(3, 10), QPointF(14, 10));
            // Starts at six o'clock and runs up the right side to (14, 6), where the upper line
            // ends.
            p.drawArc(QRectF(10, 6, 8, 8), -90 * 16, 180 * 16);
            p.setBrush(IconInk);
            p.drawPolygon(QPolygonF{{3, 14}, {8, 11}, {8, 17}});
        });
    case EngText:
        return Lettered(QStringLiteral("E"), false);
    case ChiText:
        return Lettered(QStringLiteral("中"), false);
    case DefChiText:
        return Lettered(QStringLiteral("中"), true);
    case HideWord:
        return Lettered(QStringLiteral("A_C"), false);
    case Console:
        return DrawnIcon([](QPainter& p) {
            // The dots are centred at x 4, 10 and 16.
            for (int dot = 0; dot < 3; ++dot)
                p.drawEllipse(QPointF(4 + 6 * dot, 10), 1.6, 1.6);
        });
    }
    // Reached only by a value outside the enumeration, which gets an empty icon.
    return {};
}

} // namespace tavora
