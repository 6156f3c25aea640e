/*
 * Maps each Picture value to a QIcon: the transport, open and close pictures come from the
 * application's Qt style, and the others are painted by a lambda handed to DrawnIcon. DrawnIcon
 * sets an ink pen and an ink brush before it calls the lambda, so closed shapes come out filled
 * until the lambda or a helper clears the brush. Coordinates are pixels of its 20 x 20 pixmap,
 * with y growing downwards. Nothing is cached here, so a repeated call asks the style or paints
 * again.
 */
#include "core/ConsoleIcons.h"

#include "core/DrawnIcon.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace tavora {

namespace {

QIcon Standard(QStyle::StandardPixmap pixmap) {
    return QApplication::style()->standardIcon(pixmap);
}

// The spine stands at x = 6 or x = 14 and both arms end at x = 10, which makes the two brackets
// mirror images. The brush stays cleared on return, so the arrow a caller draws afterwards is an
// outline.
void Bracket(QPainter& p, bool opening) {
    const qreal x = opening ? 6 : 14;
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{{10, 3}, {x, 3}, {x, 17}, {10, 17}});
}

void Speaker(QPainter& p, int waves) {
    p.drawPolygon(QPolygonF{{3, 8}, {7, 8}, {11, 4}, {11, 16}, {7, 12}, {3, 12}});
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, hence the factor 16: from -50 degrees over
    // 100 degrees opens evenly to the right. The radii are 2.5, 5 and 7.5 around (11, 10), so a
    // third wave ends at x = 18.5, still inside the picture.
    for (int wave = 1; wave <= waves; ++wave) {
        const qreal r = 2.5 * wave;
        p.drawArc(QRectF(11 - r, 10 - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
    }
}

} // namespace

QIcon ConsoleIcons::Icon(Picture picture) {
    switch (picture) {
    case Play:
        return Standard(QStyle::SP_MediaPlay);
    case Pause:
        return Standard(QStyle::SP_MediaPause);
    case Stop:
        return Standard(QStyle::SP_MediaStop);
    case First:
        return Standard(QStyle::SP_MediaSkipBackward);
    case Prev:
        return Standard(QStyle::SP_MediaSeekBackward);
    case Next:
        return Standard(QStyle::SP_MediaSeekForward);
    case Last:
        return Standard(QStyle::SP_MediaSkipForward);
    case Open:
        return Standard(QStyle::SP_DialogOpenButton);
    case Close:
        return Standard(QStyle::SP_DialogCloseButton);
    case Rate:
        return DrawnIcon([](QPainter& p) {
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(2, 4, 16, 16), 0, 180 * 16);
            p.drawLine(QPointF(10, 12), QPointF(15, 7));
        });
    case FullScreen:
        return DrawnIcon([](QPainter& p) {
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(2.5, 4.5, 15, 11));
            p.drawPolyline(QPolygonF{{5, 9}, {5, 7}, {7, 7}});
            p.drawPolyline(QPolygonF{{13, 13}, {15, 13}, {15, 11}});
        });
    case Repeat:
        return DrawnIcon([](QPainter& p) {
            p.setBrush(Qt::NoBrush);
            // Leaves a gap of 60 degrees at the right; the brush must come back afterwards or the
            // arrow head would be hollow.
            p.drawArc(QRectF(3, 4, 14, 12), 30 * 16, 300 * 16);
            p.setBrush(IconInk);
            p.drawPolygon(QPolygonF{{17, 3}, {17, 8}, {12.5, 7}});
        });
    case GoToBookMark:
        return DrawnIcon([](QPainter& p) {
            p.drawPolygon(QPolygonF{{5, 2}, {15, 2}, {15, 18}, {10, 13}, {5, 18}});
        });
    case AddBookMark:
        return DrawnIcon([](QPainter& p) {
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(QPolygonF{{3, 2}, {11, 2}, {11, 17}, {7, 13}, {3, 17}});
            p.drawLine(QPointF(15, 5), QPointF(15, 13));
            p.drawLine(QPointF(11, 9), QPointF(19, 9));
        });
    case Speaker:
        // The qualification is needed: inside this class the plain name Speaker means the
        // enumerator, not the drawing function.
        return DrawnIcon([](QPainter& p) { tavora::Speaker(p, 1); });
    case LoudSpeaker:
        return DrawnIcon([](QPainter& p) { tavora::Speaker(p, 3); });
    case Capture:
        return DrawnIcon([](QPainter& p) {
            p.drawRoundedRect(QRectF(2, 6, 16, 11), 2, 2);
            p.drawRect(QRectF(7, 3.5, 6, 3));
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(10, 11.5), 3.3, 3.3);
        });
    case SelectionStart:
        return DrawnIcon([](QPainter& p) {
            Bracket(p, true);
            p.drawPolygon(QPolygonF{{10, 6}, {16, 10}, {10, 14}});
        });
    case SelectionEnd:
        return DrawnIcon([](QPainter& p) {
            Bracket(p, false);
            p.drawPolygon(QPolygonF{{4, 6}, {10, 10}, {4, 14}});
        });
    case SelectionCancel:
        return DrawnIcon([](QPainter& p) {
            p.drawLine(QPointF(5, 5), QPointF(15, 15));
            p.drawLine(QPointF(15, 5), QPointF(5, 15));
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(QPolygonF{{4, 2}, {2, 2}, {2, 18}, {4, 18}});
            p.drawPolyline(QPolygonF{{16, 2}, {18, 2}, {18, 18}, {16, 18}});
        });
    case GoTo:
        return DrawnIcon([](QPainter& p) {
            p.drawLine(QPointF(3, 10), QPointF(13, 10));
            p.drawPolygon(QPolygonF{{11, 5}, {16, 10}, {11, 15}});
            p.drawLine(QPointF(18, 4), QPointF(18, 16));
        });
    }
    // Reached only with a value that is no enumerator; the icon is then null.
    return {};
}

} // namespace tavora
