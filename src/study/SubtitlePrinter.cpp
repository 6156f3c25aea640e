/*
 * Flows paragraphs down numbered pages, for the printer and for preview pictures alike.
 * PrintDocument and RenderPages each supply a painter and a way to turn the page, and LayOut does
 * the rest in printer pixels, so both break pages by the same measures. LayOut sets the margins,
 * text area and CurY that PrintParagraph and DrawPageFrame read, then calls PrintParagraph until
 * each paragraph is used up. The texts drawn are collected page by page in pageTexts_.
 */
#include "study/SubtitlePrinter.h"

#include "platform/Big5.h"
#include "platform/MessagePump.h"
#include "study/Tokenizer.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tavora {
namespace {

// Unclipped, so that a token taller than the page still shows.
constexpr int kWrap = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip;
const QString kHeader = QStringLiteral("Quillon");

// Restores the painter's font when it goes out of scope.
class FontKeeper {
public:
    // Holds its own copy of the font but only a reference to the painter, which must outlive it.
    explicit FontKeeper(QPainter& painter) : painter_(painter), font_(painter.font()) {}
    ~FontKeeper() { painter_.setFont(font_); }
    FontKeeper(const FontKeeper&) = delete;
    FontKeeper& operator=(const FontKeeper&) = delete;

private:
    QPainter& painter_;
    QFont font_;
};

} // namespace

QList<QByteArray> Paragraphs(const QByteArray& text) {
    // The text ends at the first zero byte, if it has one.
    const QByteArray body = text.left(text.indexOf('\0') < 0 ? text.size() : text.indexOf('\0'));
    QList<QByteArray> paragraphs = body.split('\n');
    for (QByteArray& paragraph : paragraphs)
        if (paragraph.endsWith('\r'))
            paragraph.chop(1);
    // Only one empty piece is dropped, so blank lines before it survive: "a", CR LF, CR LF gives
    // "a" and an empty paragraph. An empty text gives no paragraphs.
    if (!paragraphs.isEmpty() && paragraphs.last().isEmpty())
        paragraphs.removeLast();
    return paragraphs;
}

QFont FontAt(const QFont& font, int dpi) {
    QFont scaled(font);
    // A font sized in pixels reports no positive point size and is taken as 12 points. At 600 dpi,
    // 12 points become 100 pixels.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 12;
    scaled.setPixelSize(std::max(1, static_cast<int>(std::lround(points * dpi / 72.0))));
    scaled.setHintingPreference(QFont::PreferNoHinting);
    return scaled;
}

TmyPrinter::TmyPrinter()
    : BodyFont(QStringLiteral("Times New Roman"), 12),
      FrameFont(QStringLiteral("Times New Roman"), 9) {}

bool TmyPrinter::PrintParagraph(const QByteArray& paragraph, int& position, QPainter& device) {
    // The rectangle is made far taller than a page so that the height returned is that of the
    // wrapped text.
    const auto measure = [&](int length) {
        return device
            .boundingRect(QRect(0, 0, TextWidth, 1 << 24), kWrap,
                          Big5ToUnicode(paragraph.mid(position, length)))
            .height();
    };
    const auto draw = [&](int length) {
        const QString piece = Big5ToUnicode(paragraph.mid(position, length));
        device.drawText(QRect(LeftMargin, TopMargin + CurY, TextWidth, TextHeight - CurY), kWrap,
                        piece);
        // The list is still empty when this method is called before any LayOut.
        if (!pageTexts_.isEmpty())
            pageTexts_.last().append(piece);
        position += length;
    };
    const int rest = static_cast<int>(paragraph.size()) - position;
    const int height = measure(rest);
    if (height + CurY < TextHeight) {
        draw(rest);
        // The gap follows a finished paragraph only, not a piece that continues overleaf.
        CurY += height + ParagraphGap;
        return false;
    }
    const std::string_view bytes(paragraph.constData(), static_cast<size_t>(paragraph.size()));
    int fits = 0;
    // Adds one token at a time and measures the whole piece again, since a new token may or may
    // not start another line.
    for (;;) {
        const int token = TokenLength(bytes, position + fits, MaxTokenLength);
        if (token == 0 || measure(fits + token) + CurY >= TextHeight) {
            // On an empty page the first token goes down even when it does not fit.
            if (fits == 0 && CurY == 0)
                fits = token;
            break;
        }
        fits += token;
    }
    if (fits > 0)
        draw(fits);
    // The continuation starts a line of its own: blanks at the break are dropped.
    while (position < paragraph.size() && paragraph[position] == ' ')
        ++position;
    return true;
}

void TmyPrinter::DrawPageFrame(QPainter& device, const QFont& frameFont, int dpi, int page) {
    FontKeeper keeper(device);
    device.setFont(frameFont);
    const int centred = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
    device.drawText(QRect(LeftMargin, 0, TextWidth, TopMargin), centred, kHeader);
    device.drawText(QRect(LeftMargin, TopMargin + TextHeight, TextWidth, Margin(dpi)), centred,
                    QStringLiteral("Page %1").arg(page));
}

void TmyPrinter::LayOut(const QByteArray& text, QPainter& painter, const QPrinter& printer,
                        const std::function<void()>& turnPage) {
    CurY = 0;
    const int dpi = printer.resolution();
    LeftMargin = TopMargin = Margin(dpi);
    TextWidth = printer.width() - LeftMargin - Margin(dpi);
    TextHeight = printer.height() - TopMargin - Margin(dpi);
    const QFont body = FontAt(BodyFont, dpi);
    const QFont frame = FontAt(FrameFont, dpi);

    painter.setFont(body);
    int page = 1;
    pageTexts_ = {{}};
    DrawPageFrame(painter, frame, dpi, page);
    for (const QByteArray& paragraph : Paragraphs(text)) {
        int position = 0;
        while (PrintParagraph(paragraph, position, painter)) {
            PumpMessages();
            turnPage();
            // Needed after each turn: RenderPages begins the painter on a new picture, which
            // resets its font.
            painter.setFont(body);
            pageTexts_.append(QStringList());
            DrawPageFrame(painter, frame, dpi, ++page);
            // PrintParagraph does not reset this itself; left as it was, the new page would count
            // as already full.
            CurY = 0;
        }
        PumpMessages();
    }
}

void TmyPrinter::PrintDocument(const QByteArray& text, QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("The printer cannot be started.");
    LayOut(text, painter, printer, [&printer] {
        if (!printer.newPage())
            throw std::runtime_error("The printer cannot start a new page.");
    });
    painter.end();
}

QList<QImage> TmyPrinter::RenderPages(const QByteArray& text, const QPrinter& printer, QSize size) {
    QList<QImage> pages;
    QPainter painter;
    const auto startPage = [&] {
        // The painter must let go of the old picture before append, which may move the pictures in
        // memory.
        if (painter.isActive())
            painter.end();
        pages.append(QImage(size, QImage::Format_RGB32));
        pages.last().fill(Qt::white);
        painter.begin(&pages.last());
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The layout draws in printer pixels and the scale shrinks it: 6000 pixels on a picture
        // 600 wide gives 0.1. The lower bound of 1 prevents division by zero.
        painter.scale(double(size.width()) / std::max(1, printer.width()),
                      double(size.height()) / std::max(1, printer.height()));
    };
    startPage();
    LayOut(text, painter, printer, startPage);
    painter.end();
    return pages;
}

} // namespace tavora
