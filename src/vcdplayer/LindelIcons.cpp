/*
 * Draws the buttons' pictures with QPainter instead of loading image files. Icon picks a painting
 * function for the picture and hands it to DrawnIcon, which supplies the painter; the helpers
 * above it draw the shapes that pictures share or vary. The shapes sit on a grid of about 20 units
 * centred on (10, 10). Brush changes carry over from one step to the next, so the order of the
 * drawing calls matters.
 */
#include "vcdplayer/LindelIcons.h"

#include "core/DrawnIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace lindel {

using tavora::DrawnIcon;
using tavora::IconInk;

namespace {

// Three arrow heads in a row, pointing back or forward.
void ArrowHeads(QPainter& p, bool forward) {
    // The heads start at 2, 7.5 and 13. Each is 6 wide, so neighbours overlap by 0.5 and the row
    // ends at 19.
    for (int i = 0; i < 3; ++i) {
        const qreal x = 2 + 5.5 * i;
        if (forward)
            p.drawPolygon(QPolygonF{{x, 5}, {x + 6, 10}, {x, 15}});
        else
            p.drawPolygon(QPolygonF{{x, 10}, {x + 6, 5}, {x + 6, 15}});
    }
}

// A page with a folded corner beside an arrow leaving it: the play list's next or previous file.
void PageAndArrow(QPainter& p, bool forward) {
    // The page is 9.5 wide and moves aside for the arrow: forward it spans 2.5 to 12 with the tip
    // at 18.5, back it spans 8 to 17.5 with the tip at 1.5.
    const qreal left = forward ? 2.5 : 8;
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(
        QPolygonF{{left, 2.5}, {left + 6, 2.5}, {left + 9.5, 6}, {left + 9.5, 17.5}, {left, 17.5}});
    p.setBrush(IconInk);
    if (forward) {
        p.drawLine(QPointF(8, 11), QPointF(15, 11));
        p.drawPolygon(QPolygonF{{18.5, 11}, {14, 7.5}, {14, 14.5}});
    } else {
        p.drawLine(QPointF(5, 11), QPointF(12, 11));
        p.drawPolygon(QPolygonF{{1.5, 11}, {6, 7.5}, {6, 14.5}});
    }
}

void Ring(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10, 10), 8, 8);
    // Callers rely on the ink brush being back: About fills its dot straight after the ring.
    p.setBrush(IconInk);
}

// Erases to transparent instead of painting. A brush must be set, or the inside of the circle
// stays; save and restore keep the clearing mode from reaching later shapes.
void Punch(QPainter& p, QPointF centre, qreal radius) {
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

} // namespace

QIcon LindelIcons::Icon(Picture picture) {
    switch (picture) {
    case AutoOpen:
        return DrawnIcon([](QPainter& p) {
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(8.5, 8.5), 6.5, 6.5);
            p.setBrush(IconInk);
            p.drawEllipse(QPointF(8.5, 8.5), 1.8, 1.8);
            // The hole is wider than the lens drawn next (4.5 against 3.2), which leaves a gap
            // between the disc's edge and the glass.
            Punch(p, QPointF(13.5, 13.5), 4.5);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(13.5, 13.5), 3.2, 3.2);
            p.drawLine(QPointF(15.8, 15.8), QPointF(19, 19));
        });
    case PlayWindow:
        return DrawnIcon([](QPainter& p) {
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(2.5, 3.5, 15, 13));
            p.setBrush(IconInk);
            p.drawRect(QRectF(2.5, 3.5, 15, 2.5));
            p.drawPolygon(QPolygonF{{8, 8.5}, {13, 11.5}, {8, 14.5}});
        });
    case WindowSize:
        return DrawnIcon([](QPainter& p) {
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(2.5, 2.5, 15, 15));
            // Shares the large window's lower left corner, so the arrow runs from it towards the
            // upper right.
            p.drawRect(QRectF(2.5, 11.5, 6, 6));
            p.drawLine(QPointF(9, 11), QPointF(14, 6));
            p.setBrush(IconInk);
            p.drawPolygon(QPolygonF{{15.5, 4.5}, {15.5, 9.5}, {10.5, 4.5}});
        });
    case ScanBack:
        return DrawnIcon([](QPainter& p) { ArrowHeads(p, false); });
    case ScanForward:
        return DrawnIcon([](QPainter& p) { ArrowHeads(p, true); });
    case PrevFile:
        return DrawnIcon([](QPainter& p) { PageAndArrow(p, false); });
    case NextFile:
        return DrawnIcon([](QPainter& p) { PageAndArrow(p, true); });
    case Option:
        return DrawnIcon([](QPainter& p) {
            p.setPen(Qt::NoPen);
            // Eight teeth at 45 degrees close the circle. Each reaches inwards to 4.8 from the
            // centre, under the wheel of radius 6, so no gap shows.
            for (int tooth = 0; tooth < 8; ++tooth) {
                p.save();
                p.translate(10, 10);
                p.rotate(45 * tooth);
                p.drawRect(QRectF(-1.7, -8.8, 3.4, 4));
                p.restore();
            }
            p.drawEllipse(QPointF(10, 10), 6, 6);
            Punch(p, QPointF(10, 10), 2.4);
        });
    case Help:
        return DrawnIcon([](QPainter& p) {
            Ring(p);
            QPainterPath mark;
            mark.moveTo(7.3, 7.8);
            mark.cubicTo(7.3, 4.4, 12.7, 4.4, 12.7, 7.8);
            mark.cubicTo(12.7, 9.8, 10, 9.8, 10, 12);
            // With a brush set, the open curve would be closed and filled.
            p.setBrush(Qt::NoBrush);
            p.drawPath(mark);
            p.setBrush(IconInk);
            p.drawEllipse(QPointF(10, 14.6), 0.9, 0.9);
        });
    case About:
        return DrawnIcon([](QPainter& p) {
            Ring(p);
            p.drawEllipse(QPointF(10, 5.6), 1.1, 1.1);
            // A serif and a foot keep the letter from reading as "!".
            p.drawPolyline(QPolygonF{{8.6, 8.6}, {10, 8.6}, {10, 14.2}});
            p.drawLine(QPointF(8, 14.2), QPointF(12, 14.2));
        });
    }
    // Reached only by a value outside the enum, which gets an empty icon.
    return {};
}

} // namespace lindel
