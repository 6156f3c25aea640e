#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QList>

class QPainter;
class QPrinter;

namespace tavora {

// Lays subtitle text out on pages and prints it: paragraphs (Big5 bytes separated by CR LF)
// flowing with word wrap inside margins of two thirds of an inch, a header line and a numbered
// footer on every page. The same layout draws the first page of the preview into Target.
class TmyPrinter {
public:
    TmyPrinter();

    // Prints the whole text as one job on the printer, one page after another; throws
    // std::runtime_error when the printer cannot be started.
    void PrintDocument(const QByteArray& text, QPrinter& printer);
    // Draws the first page of the text into Target, scaled from the printer's page to Target's
    // size; screenDpi is the resolution the fonts are measured at. Nothing without a Target.
    void RenderFirstPage(const QByteArray& text, const QPrinter& printer, int screenDpi);

    // Places the paragraph from position on; true when the page is full, with position at what
    // continues on the next page. Text that does not fit on an empty page still advances by at
    // least one token, so a page never stays empty for ever.
    bool PrintParagraph(const QByteArray& paragraph, int& position, QPainter& device);
    // Header and "Page n" footer in the margins, in the frame font; the device's font is kept.
    void DrawPageFrame(QPainter& device, const QFont& frameFont, int dpi, int page);

    QImage* Target = nullptr; // preview surface, not owned
    QFont BodyFont;
    QFont FrameFont;
    int TextWidth = 0;
    int TextHeight = 0;
    int LeftMargin = 0;
    int TopMargin = 0;
    int CurY = 0;
    int ParagraphGap = 4;
    int PreviewScale = 1;

private:
    // Margin (and footer band) of two thirds of an inch at the resolution.
    static int Margin(int dpi) { return dpi * 8 / 12; }
};

// The paragraphs of a text: the pieces between CR LF, the empty one after a final CR LF left out.
QList<QByteArray> Paragraphs(const QByteArray& text);

// The font with its pixel height for the resolution, divided by the scale.
QFont FontAt(const QFont& font, int dpi, int scale = 1);

} // namespace tavora
