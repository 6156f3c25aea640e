#pragma once

#include "study/SubtitlePrinter.h"

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <memory>

class QFontDialog;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace tavora {

// The program's printer: the system's default printer, or a PDF file when the system has none.
QPrinter& SystemPrinter();

// True when something can print: a printer the system lists, or else a PDF file named after the
// film (its title + ".pdf" in the home folder). Says "No printer installed!" and gives false
// when neither is available.
bool PrinterReady(const QString& filmTitle, QWidget* parent = nullptr);

// The layout and printing object the preview and the print request share; created by the
// preview when missing, discarded by the play window after a print request.
extern std::unique_ptr<TmyPrinter> SubtitlePrinter;

// The print preview: the first page as it will be printed, with the printer set-up and the body
// font to choose; OK means print.
class TfrmPrnPreview : public QDialog {
    Q_OBJECT
public:
    static constexpr int ButtonWidth = 88;
    static constexpr int ButtonHeight = 30;

    explicit TfrmPrnPreview(QWidget* parent = nullptr);

    void SetText(const QByteArray& text) { text_ = text; }
    // Sizes the page picture to the printer's page scaled onto the screen, and the window and
    // buttons around it.
    void ArrangeForPage();
    // Draws the first page of the text into the page picture; nothing without text.
    void RenderPreview();
    // A body font chosen in the font dialog.
    void ApplyFont(const QFont& font);
    // The page as last rendered.
    const QImage& Page() const { return page_; }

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

    QByteArray text_;
    QImage page_;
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
bool ShowPrintPreview(const QByteArray& text, const QString& filmTitle);

} // namespace tavora
