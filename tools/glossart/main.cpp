// Draws the glossary window's pictures into a folder: the background "glossary.bmp" and the
// pictures painted over it, "gl_Left.bmp" and "gl_Right.bmp" (the paging arrows, shown while a
// column lies before or after the view) and "gl_Close.bmp" (the close bar held down). Each of
// those is drawn on its own piece of the background, so that painting it over the background
// changes only the arrow or the bar.
// Usage: glossart FOLDER
#include "dictionary/GlossaryLayout.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cstdio>

namespace {

using namespace tavora::glossary;

const QColor Leather(92, 52, 28);
const QColor LeatherDark(58, 30, 14);
const QColor Paper(250, 244, 222);
const QColor PaperEdge(214, 198, 160);
const QColor Rule(196, 214, 232);
const QColor Ink(60, 40, 24);
const QColor Gold(226, 182, 82);
const QColor ArrowRed(196, 56, 40);

QFont Font(int pixels, bool bold) {
    QFont font(QStringLiteral("Noto Sans CJK TC"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A lined pane: ruled every line of the column's words.
void DrawColumn(QPainter& p, const QRect& column) {
    p.setPen(QPen(Rule, 1));
    for (int y = column.top() + 15; y < column.bottom(); y += 16)
        p.drawLine(column.left(), y, column.right(), y);
}

void DrawCloseBar(QPainter& p, const QRect& bar, bool pressed) {
    p.save();
    QLinearGradient fill(bar.left(), 0, bar.right(), 0);
    fill.setColorAt(0, pressed ? LeatherDark : Gold.lighter(115));
    fill.setColorAt(1, pressed ? Leather : Gold.darker(135));
    p.setPen(QPen(pressed ? LeatherDark.darker(150) : Gold.lighter(140), 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(bar).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    const int shift = pressed ? 1 : 0;
    p.setPen(pressed ? Gold : LeatherDark);
    p.setFont(Font(14, true));
    const QRect text(bar.left() + shift, bar.top() + 14 + shift, bar.width(), 18);
    p.drawText(text, Qt::AlignCenter, QStringLiteral("關"));
    p.drawText(text.translated(0, 20), Qt::AlignCenter, QStringLiteral("閉"));
    // A cross under the caption.
    const QPointF centre(bar.center().x() + 0.5 + shift, bar.top() + 82 + shift);
    p.setPen(QPen(pressed ? Gold : LeatherDark, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(-5, -5), centre + QPointF(5, 5));
    p.drawLine(centre + QPointF(5, -5), centre + QPointF(-5, 5));
    p.restore();
}

QImage Background() {
    QImage picture(ClientSize, QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient cover(0, 0, ClientSize.width(), ClientSize.height());
    cover.setColorAt(0, Leather.lighter(115));
    cover.setColorAt(1, LeatherDark);
    p.fillRect(picture.rect(), cover);

    // The page: the word columns, the arrows' margin and the entry pane.
    const QRectF page(8.5, 8.5, 283, 355);
    p.setPen(QPen(PaperEdge, 1));
    p.setBrush(Paper);
    p.drawRoundedRect(page, 6, 6);
    p.setPen(QPen(Gold, 1));
    p.drawRoundedRect(page.adjusted(-3, -3, 3, 3), 8, 8);

    p.setPen(Ink);
    p.setFont(Font(18, true));
    p.drawText(QRect(8, 14, 283, 30), Qt::AlignCenter, QStringLiteral("單字一覽表"));
    p.setPen(QPen(Gold, 1.5));
    p.drawLine(QPointF(40, 44.5), QPointF(260, 44.5));

    DrawColumn(p, Column1);
    DrawColumn(p, Column2);
    // The margin between the columns.
    p.setPen(QPen(PaperEdge, 1, Qt::DotLine));
    p.drawLine(QPointF(Column2.left() - 0.5, 52), QPointF(Column2.left() - 0.5, 214));

    // The entry pane under the columns, with room for its scroll bar.
    const QRectF entry = QRectF(EntryPane).united(QRectF(EntryScroll));
    p.setPen(QPen(PaperEdge.darker(115), 1));
    p.setBrush(Qt::white);
    p.drawRect(entry.adjusted(-2.5, -2.5, 1.5, 1.5));

    DrawCloseBar(p, ClosePicture, false);
    return picture;
}

// A piece of the background with a picture drawn on it.
template <class Draw> QImage OnBackground(const QImage& background, const QRect& place, Draw draw) {
    QImage piece = background.copy(place);
    QPainter p(&piece);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-place.topLeft());
    draw(p);
    return piece;
}

// A round arrow button over a paging button, pointing the way the view moves.
void DrawArrow(QPainter& p, const QRect& button, bool right) {
    const QPointF centre = QRectF(button).center();
    const qreal radius = std::min(button.width(), button.height()) / 2.0;
    QRadialGradient fill(centre - QPointF(3, 3), radius * 1.6);
    fill.setColorAt(0, ArrowRed.lighter(150));
    fill.setColorAt(1, ArrowRed.darker(120));
    p.setPen(QPen(ArrowRed.darker(160), 1));
    p.setBrush(fill);
    p.drawEllipse(centre, radius - 0.5, radius - 0.5);
    const qreal s = right ? 1 : -1;
    QPainterPath head;
    head.moveTo(centre + QPointF(s * 5.5, 0));
    head.lineTo(centre + QPointF(-s * 3.5, -6));
    head.lineTo(centre + QPointF(-s * 3.5, 6));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(head);
}

bool Save(const QImage& picture, const QDir& folder, const char* name) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    if (picture.convertToFormat(QImage::Format_RGB888).save(path, "BMP"))
        return true;
    std::fprintf(stderr, "glossart: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: glossart FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "glossart: cannot make %s\n", argv[1]);
        return 1;
    }
    const QImage background = Background();
    const QImage prev =
        OnBackground(background, PrevPicture, [](QPainter& p) { DrawArrow(p, PrevButton, false); });
    const QImage next = OnBackground(background, NextPicture, [](QPainter& p) {
        // A shaft from the page's margin leads into the arrow at the page's edge.
        p.setPen(QPen(ArrowRed, 2.5, Qt::SolidLine, Qt::RoundCap));
        const qreal y = QRectF(NextButton).center().y();
        p.drawLine(QPointF(NextPicture.left() + 4, y), QPointF(NextButton.left() + 2, y));
        DrawArrow(p, NextButton, true);
    });
    const QImage close = OnBackground(background, ClosePicture,
                                      [](QPainter& p) { DrawCloseBar(p, ClosePicture, true); });
    const bool written = Save(background, folder, BackgroundFile) && Save(prev, folder, PrevFile) &&
                         Save(next, folder, NextFile) && Save(close, folder, CloseFile);
    return written ? 0 : 1;
}
