#include "dictionary/DictionaryPictures.h"

#include "core/DrawnIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tavora {

namespace {

const QColor DeepBlue(10, 26, 52);
const QColor NightBlue(20, 52, 92);
const QColor BandTop(44, 92, 150);
const QColor BandBottom(24, 60, 106);
const QColor PaneInk(6, 18, 38);
const QColor Rim(70, 120, 180);
const QColor Gold(236, 196, 92);

// The history button's face: a small raised key with a list and a drop-down arrow. Pressed, it
// is sunk in and its drawing moves one pixel down and right.
void DrawHistoryButton(QPainter& p, const QRect& place, bool pressed) {
    p.save();
    p.translate(place.topLeft());
    const QRectF face(0.5, 0.5, place.width() - 1, place.height() - 1);
    QLinearGradient fill(0, 0, 0, place.height());
    fill.setColorAt(0, pressed ? BandBottom.darker(140) : BandTop.lighter(130));
    fill.setColorAt(1, pressed ? BandTop.darker(120) : BandBottom);
    p.setPen(QPen(pressed ? DeepBlue : Rim.lighter(130), 1));
    p.setBrush(fill);
    p.drawRoundedRect(face, 3, 3);
    const qreal shift = pressed ? 1 : 0;
    p.setPen(QPen(Gold, 1.6, Qt::SolidLine, Qt::RoundCap));
    for (int line = 0; line < 3; ++line) {
        const qreal y = 8 + shift + 4 * line;
        p.drawLine(QPointF(5 + shift, y), QPointF(16 + shift, y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Gold);
    p.drawPolygon(
        QPolygonF{{5 + shift, 22 + shift}, {16 + shift, 22 + shift}, {10.5 + shift, 28 + shift}});
    p.restore();
}

// An open book in the corner left of the edit box.
void DrawBook(QPainter& p) {
    p.save();
    p.setPen(QPen(Gold, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath pages;
    pages.moveTo(25, 12);
    pages.cubicTo(20, 9, 14, 9, 9, 11);
    pages.lineTo(9, 29);
    pages.cubicTo(14, 27, 20, 27, 25, 30);
    pages.cubicTo(30, 27, 36, 27, 41, 29);
    pages.lineTo(41, 11);
    pages.cubicTo(36, 9, 30, 9, 25, 12);
    pages.lineTo(25, 30);
    p.drawPath(pages);
    p.restore();
}

} // namespace

QPixmap DictionaryPictures::SimpleDictionaryBackground() {
    QPixmap picture(SimpleDictionarySize);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 0, picture.height());
    body.setColorAt(0, NightBlue);
    body.setColorAt(1, DeepBlue);
    p.fillRect(picture.rect(), body);

    // The band of the edit box and the buttons.
    QLinearGradient band(0, 0, 0, 38);
    band.setColorAt(0, BandTop);
    band.setColorAt(1, BandBottom);
    p.fillRect(QRect(0, 0, picture.width(), 38), band);
    p.setPen(Rim.lighter(120));
    p.drawLine(0, 38, picture.width(), 38);
    DrawBook(p);

    // One dark pane behind both columns, whatever the splitter does to them.
    p.setPen(QPen(Rim, 1));
    p.setBrush(PaneInk);
    p.drawRoundedRect(QRectF(7.5, 39.5, 344, 201), 4, 4);

    DrawHistoryButton(p, HistoryButtonPlace, false);
    return picture;
}

QPixmap DictionaryPictures::HistoryButtonDown() {
    QPixmap picture(HistoryButtonPlace.size());
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The band shows round the key's rounded corners.
    QLinearGradient band(0, -HistoryButtonPlace.top(), 0, 38 - HistoryButtonPlace.top());
    band.setColorAt(0, BandTop);
    band.setColorAt(1, BandBottom);
    p.fillRect(picture.rect(), band);
    DrawHistoryButton(p, QRect(QPoint(0, 0), HistoryButtonPlace.size()), true);
    return picture;
}

QIcon DictionaryPictures::ButtonGlyph(Glyph glyph) {
    switch (glyph) {
    case Remove:
        return DrawnIcon([](QPainter& p) {
            p.setBrush(Qt::NoBrush);
            p.drawLine(QPointF(4, 5.5), QPointF(16, 5.5));
            p.drawLine(QPointF(8, 5.5), QPointF(8.5, 3.5));
            p.drawLine(QPointF(8.5, 3.5), QPointF(11.5, 3.5));
            p.drawLine(QPointF(11.5, 3.5), QPointF(12, 5.5));
            p.drawPolyline(QPolygonF{{5.5, 5.5}, {6.5, 17}, {13.5, 17}, {14.5, 5.5}});
            p.drawLine(QPointF(10, 8), QPointF(10, 14.5));
        });
    case Save:
        return DrawnIcon([](QPainter& p) {
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(QPolygonF{{3, 3}, {14, 3}, {17, 6}, {17, 17}, {3, 17}});
            p.drawRect(QRectF(6.5, 3, 6, 4.5));
            p.drawRect(QRectF(5.5, 11, 9, 6));
        });
    case Close:
        return DrawnIcon([](QPainter& p) {
            p.drawLine(QPointF(5, 5), QPointF(15, 15));
            p.drawLine(QPointF(15, 5), QPointF(5, 15));
        });
    }
    return {};
}

} // namespace tavora
