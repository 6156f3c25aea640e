#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QList>
#include <QSize>
#include <QStringList>
#include <functional>

class QPainter;
class QPrinter;

namespace tavora {

// Lays subtitle text out on pages and prints it: paragraphs (Big5 bytes separated by CR LF)
// flowing with word wrap inside margins of two thirds of an inch, a header line and a numbered
// footer on every page. The preview draws the same layout, in the printer's pixels, on pictures.
class TmyPrinter {
public:
    TmyPrinter();

    // Prints the whole text as one job on the printer, one page after another; throws
    // std::runtime_error when the printer cannot be started.
    void PrintDocument(const QByteArray& text, QPrinter& printer);
    // Every page of the text as the printer would print it, shrunk to pictures of the size.
    QList<QImage> RenderPages(const QByteArray& text, const QPrinter& printer, QSize size);
    // The texts placed on each page by the last printing or rendering, in order.
    const QList<QStringList>& PageTexts() const { return pageTexts_; }

    // Places the paragraph from position on; true when the page is full, with position at what
    // continues on the next page. Text that does not fit on an empty page still advances by at
    // least one token, so a page never stays empty for ever.
    bool PrintParagraph(const QByteArray& paragraph, int& position, QPainter& device);
    // Header and "Page n" footer in the margins, in the frame font; the device's font is kept.
    void DrawPageFrame(QPainter& device, const QFont& frameFont, int dpi, int page);

    QFont BodyFont;
    QFont FrameFont;
    int TextWidth = 0;
    int TextHeight = 0;
    int LeftMargin = 0;
    int TopMargin = 0;
    int CurY = 0;
    int ParagraphGap = 4;

private:
    // Margin (and footer band) of two thirds of an inch at the resolution.
    static int Margin(int dpi) { return dpi * 8 / 12; }
    // Lays the whole text out on the painter in the printer's pixels; turnPage gets the painter
    // onto a fresh page.
    void LayOut(const QByteArray& text, QPainter& painter, const QPrinter& printer,
                const std::function<void()>& turnPage);

    QList<QStringList> pageTexts_;
};

// The paragraphs of a text: the pieces between CR LF, the empty one after a final CR LF left out.
QList<QByteArray> Paragraphs(const QByteArray& text);

// The font with its pixel height for the resolution, unhinted so that it measures the same on
// the printer and on a shrunk picture of the page.
QFont FontAt(const QFont& font, int dpi);

} // namespace tavora
