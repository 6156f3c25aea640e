#pragma once

#include "study/SubtitlePrinter.h"

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class QFontDialog;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace tavora {

// The program's printer: the system's default printer, or a PDF file when the system has none.
QPrinter& SystemPrinter();

// True when something can print: a printer the system lists, or else a PDF file (named when the
// learner prints). Says "No printer installed!" and gives false when neither is available.
bool PrinterReady(QWidget* parent = nullptr);

// A film title made fit to name a file: what a file name cannot hold becomes "_"; "subtitles"
// for a title that leaves nothing.
QString SafeFileName(const QString& title);

// Asks where to save a PDF file, proposing the path given; empty when the learner cancels.
using PdfPathQuestion = std::function<QString(QWidget* parent, const QString& proposed)>;
QString AskPdfPath(QWidget* parent, const QString& proposed);

// Prints the text on the system's printer. Without one, the learner names the PDF file (the
// film's title in the documents folder is proposed) and is told where it was written. False when
// the learner cancelled; throws std::runtime_error when the printer cannot be started.
bool PrintSubtitles(const QByteArray& text, const QString& filmTitle, QWidget* parent,
                    const PdfPathQuestion& ask = AskPdfPath);

// The layout and printing object the preview and the print request share; created by the
// preview when missing, discarded by the play window after a print request.
extern std::unique_ptr<TmyPrinter> SubtitlePrinter;

// The print preview: every page as it will be printed, one at a time (the paging buttons, Page Up,
// Page Down, Home and End), with the printer set-up and the body font to choose; OK means print.
class TfrmPrnPreview : public QDialog {
    Q_OBJECT
public:
    static constexpr int ButtonWidth = 88;
    static constexpr int ButtonHeight = 30;
    // The "Page n of m" line over the two paging buttons.
    static constexpr int LabelHeight = 20;
    static constexpr int PagingHeight = LabelHeight + ButtonHeight;

    explicit TfrmPrnPreview(QWidget* parent = nullptr);

    void SetText(const QByteArray& text) { text_ = text; }
    // Sizes the page picture to the printer's page scaled onto the screen, and the window and
    // buttons around it.
    void ArrangeForPage();
    // Draws every page of the text and shows the first; nothing without text.
    void RenderPreview();
    // A body font chosen in the font dialog.
    void ApplyFont(const QFont& font);
    // The page on show, as last rendered.
    const QImage& Page() const { return pages_[shown_]; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    // Shows the page of that index (from 0), kept within the pages there are.
    void ShowPage(int index);

    QPushButton* btnOK;
    QPushButton* btnSetup;
    QPushButton* btnFont;
    QPushButton* btnCancel;
    QScrollArea* ScrollBox1;
    QLabel* imgPrint;
    QFontDialog* FontDialog1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnSetupClick();
    void btnFontClick();
    void ArrangePaging(int left, int top);

    QPushButton* btnPrevPage;
    QPushButton* btnNextPage;
    QLabel* lblPage;
    QByteArray text_;
    QList<QImage> pages_;
    QList<QStringList> pageTexts_;
    int shown_ = 0;
};

// The preview window waiting for the next request; made at its first use and again after each use.
extern QPointer<TfrmPrnPreview> frmPrnPreview;

// Names the parent of the first preview window, whoever asks for it first. Building the preview
// (its font dialog, the printer) is left out of the program's start.
void SetFirstPrnPreviewParent(QWidget* parent);

// The waiting preview window, created (with the parent) when there is none.
TfrmPrnPreview& PrnPreview(QWidget* parent = nullptr);

// When a printer is ready, shows the waiting preview modally with the text and forgets it
// afterwards; true when the learner chose to print.
bool ShowPrintPreview(const QByteArray& text);

} // namespace tavora
