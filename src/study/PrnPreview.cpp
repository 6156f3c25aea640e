/*
 * Previews subtitle text as page pictures and prints it on one shared printer. ShowPrintPreview
 * checks that something can print, hands the text to the waiting window and runs it modally;
 * showing the window triggers the rendering. Its result only says whether the learner confirmed,
 * and PrintSubtitles prints in a separate call. Both use SystemPrinter and SubtitlePrinter, so the
 * set-up and font chosen in the preview reach the paper. PrintSubtitles needs SubtitlePrinter to
 * exist, which building a preview window ensures.
 */
#include "study/PrnPreview.h"

#include "platform/BusyCursor.h"
#include "platform/ErrorReport.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

namespace tavora {

std::unique_ptr<TmyPrinter> SubtitlePrinter;
QPointer<TfrmPrnPreview> frmPrnPreview;

namespace {

QPointer<QWidget> FirstPreviewParent;

} // namespace

QPrinter& SystemPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

bool PrinterReady(QWidget* parent) {
    QPrinter& printer = SystemPrinter();
    // Done before the validity test, since a PDF file needs no device; PrintSubtitles later reads
    // this format to know that it must ask for a path.
    if (QPrinterInfo::availablePrinters().isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
    if (printer.isValid())
        return true;
    QMessageBox::warning(parent, QApplication::applicationName(),
                         QStringLiteral("No printer installed!"));
    return false;
}

QString SafeFileName(const QString& title) {
    // Each unfit character becomes one underscore, so "What? 1/2" gives "What_ 1_2"; blanks at the
    // ends are trimmed afterwards.
    static const QRegularExpression unfit(QStringLiteral(R"([/\\:*?"<>|\x00-\x1f])"));
    QString name = title;
    name.replace(unfit, QStringLiteral("_"));
    name = name.trimmed();
    // A name of dots alone would be no file of its own.
    if (name.isEmpty() || name.count(QLatin1Char('.')) == name.size())
        return QStringLiteral("subtitles");
    return name;
}

QString AskPdfPath(QWidget* parent, const QString& proposed) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("儲存 PDF 檔"), proposed,
                                        QStringLiteral("PDF (*.pdf)"));
}

bool PrintSubtitles(const QByteArray& text, const QString& filmTitle, QWidget* parent,
                    const PdfPathQuestion& ask) {
    QPrinter& printer = SystemPrinter();
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    if (toFile) {
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString path =
            ask(parent, QDir(documents).filePath(SafeFileName(filmTitle) + QStringLiteral(".pdf")));
        // The path must be set before printing starts; a cancelled question leaves before anything
        // is printed.
        if (path.isEmpty())
            return false;
        printer.setOutputFileName(path);
    }
    {
        // Scoped so that it is gone before the message box opens, and also when PrintDocument
        // throws.
        const BusyCursor busy;
        SubtitlePrinter->PrintDocument(text, printer);
    }
    if (toFile)
        QMessageBox::information(parent, QApplication::applicationName(),
                                 QStringLiteral("字幕已存成 PDF 檔：\n%1")
                                     .arg(QDir::toNativeSeparators(printer.outputFileName())));
    return true;
}

TfrmPrnPreview::TfrmPrnPreview(QWidget* parent)
    : QDialog(parent), btnOK(new QPushButton(QStringLiteral("確定/列印"), this)),
      btnSetup(new QPushButton(QStringLiteral("設定印表機"), this)),
      btnFont(new QPushButton(QStringLiteral("字型"), this)),
      btnCancel(new QPushButton(QStringLiteral("關閉"), this)), ScrollBox1(new QScrollArea(this)),
      imgPrint(new QLabel), FontDialog1(new QFontDialog(this)),
      btnPrevPage(new QPushButton(QStringLiteral("上一頁"), this)),
      btnNextPage(new QPushButton(QStringLiteral("下一頁"), this)), lblPage(new QLabel(this)) {
    setObjectName(QStringLiteral("frmPrnPreview"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnSetup->setObjectName(QStringLiteral("btnSetup"));
    btnFont->setObjectName(QStringLiteral("btnFont"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* button : {btnOK, btnSetup, btnFont, btnCancel})
        button->resize(ButtonWidth, ButtonHeight);
    btnPrevPage->setObjectName(QStringLiteral("btnPrevPage"));
    btnNextPage->setObjectName(QStringLiteral("btnNextPage"));
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setAlignment(Qt::AlignCenter);
    imgPrint->setObjectName(QStringLiteral("imgPrint"));
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidget(imgPrint);
    btnOK->setDefault(true);

    // An existing object is kept, and with it the body font of an earlier preview.
    if (!SubtitlePrinter)
        SubtitlePrinter = std::make_unique<TmyPrinter>();
    FontDialog1->setCurrentFont(SubtitlePrinter->BodyFont);
    connect(btnOK, &QPushButton::clicked, this, Guarded([this] { accept(); }));
    connect(btnSetup, &QPushButton::clicked, this, Guarded([this] { btnSetupClick(); }));
    connect(btnFont, &QPushButton::clicked, this, Guarded([this] { btnFontClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, Guarded([this] { reject(); }));
    connect(btnPrevPage, &QPushButton::clicked, this, [this] { ShowPage(shown_ - 1); });
    connect(btnNextPage, &QPushButton::clicked, this, [this] { ShowPage(shown_ + 1); });
    // Shortcuts, as the page picture's scroll box would take the keys for itself.
    const std::pair<Qt::Key, std::function<int()>> keys[] = {
        {Qt::Key_PageUp, [this] { return shown_ - 1; }},
        {Qt::Key_PageDown, [this] { return shown_ + 1; }},
        {Qt::Key_Home, [] { return 0; }},
        {Qt::Key_End, [this] { return PageCount() - 1; }}};
    // Targets are computed at the key press because shown_ and the page count change; each is
    // copied, as the array ends with the constructor.
    for (const auto& [key, target] : keys)
        connect(new QShortcut(key, this), &QShortcut::activated, this,
                [this, target] { ShowPage(target()); });
    ArrangeForPage();
}

void TfrmPrnPreview::ArrangeForPage() {
    const QPrinter& printer = SystemPrinter();
    const QSize screen =
        (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->geometry().size();
    const int pw = std::max(1, printer.width());
    const int ph = std::max(1, printer.height());
    // One whole divisor for both sides keeps the page's proportions, and the added 1 rounds up so
    // that it fits. A page of 4960 x 7016 on a 1920 x 1080 screen gives 2 + 1 = 3 and 7 + 1 = 8,
    // so f is 8 and the picture 620 x 877.
    const int f = std::max(pw / std::max(1, screen.width() - 150) + 1,
                           ph / std::max(1, screen.height() - 90) + 1);
    const int w = pw / f;
    const int h = ph / f;

    setFixedSize(w + ButtonWidth + 48, h + 20);
    move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
    imgPrint->setFixedSize(w, h);
    ScrollBox1->setGeometry(16, 10, w + 2, h + 2);
    btnOK->move(w + 32, 10);
    // Spreads the four buttons over the picture's height: with h at 877 the gaps are 757 / 3 = 252
    // and step is 282, so the last button ends at 886, close to the picture's lower edge.
    const int step = (h - 4 * ButtonHeight) / 3 + ButtonHeight;
    btnSetup->move(btnOK->x(), btnOK->y() + step);
    btnFont->move(btnOK->x(), btnOK->y() + 2 * step);
    btnCancel->move(btnOK->x(), btnOK->y() + 3 * step);
    // Centres the paging block in the gap between the font and close buttons: (252 - 50) / 2 = 101
    // below the font button in that example.
    ArrangePaging(btnOK->x(),
                  btnFont->y() + ButtonHeight + (step - ButtonHeight - PagingHeight) / 2);
    // ShowPage needs at least one page, as its clamp has no valid range otherwise; a blank sheet
    // serves until RenderPreview replaces it.
    QImage blank(w, h, QImage::Format_RGB32);
    blank.fill(Qt::white);
    pages_ = {blank};
    pageTexts_ = {{}};
    ShowPage(0);
}

void TfrmPrnPreview::ArrangePaging(int left, int top) {
    lblPage->setGeometry(left, top, ButtonWidth, LabelHeight);
    const int half = ButtonWidth / 2;
    btnPrevPage->setGeometry(left, top + LabelHeight, half - 2, ButtonHeight);
    btnNextPage->setGeometry(left + half + 2, top + LabelHeight, ButtonWidth - half - 2,
                             ButtonHeight);
}

void TfrmPrnPreview::ShowPage(int index) {
    // Callers may step past either end: Page Down on the last of 3 pages asks for index 3 and gets
    // 2.
    shown_ = std::clamp(index, 0, PageCount() - 1);
    imgPrint->setPixmap(QPixmap::fromImage(pages_[shown_]));
    // What the page says, for screen readers.
    imgPrint->setAccessibleDescription(pageTexts_.value(shown_).join(QLatin1Char('\n')));
    lblPage->setText(QStringLiteral("Page %1 of %2").arg(shown_ + 1).arg(PageCount()));
    btnPrevPage->setEnabled(shown_ > 0);
    btnNextPage->setEnabled(shown_ + 1 < PageCount());
}

void TfrmPrnPreview::RenderPreview() {
    if (text_.isEmpty())
        return;
    {
        const BusyCursor busy;
        // Pages are drawn at the label's size, so ArrangeForPage must have run for the current
        // paper.
        pages_ = SubtitlePrinter->RenderPages(text_, SystemPrinter(), imgPrint->size());
        pageTexts_ = SubtitlePrinter->PageTexts();
    }
    ShowPage(0);
}

void TfrmPrnPreview::ApplyFont(const QFont& font) {
    SubtitlePrinter->BodyFont = font;
    RenderPreview();
}

void TfrmPrnPreview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // SetText only stores the text, so it has to be called before the window is shown.
    RunGuarded([this] { RenderPreview(); });
}

void TfrmPrnPreview::btnSetupClick() {
    QPrintDialog dialog(&SystemPrinter(), this);
    dialog.exec();
    // Runs even when the dialog was cancelled. The order matters: arranging sets the picture size
    // that rendering reads, and leaves a blank sheet that rendering replaces.
    ArrangeForPage();
    RenderPreview();
}

void TfrmPrnPreview::btnFontClick() {
    FontDialog1->setCurrentFont(SubtitlePrinter->BodyFont);
    if (FontDialog1->exec() == QDialog::Accepted)
        ApplyFont(FontDialog1->selectedFont());
}

void SetFirstPrnPreviewParent(QWidget* parent) {
    FirstPreviewParent = parent;
}

TfrmPrnPreview& PrnPreview(QWidget* parent) {
    if (!frmPrnPreview) {
        if (FirstPreviewParent)
            parent = FirstPreviewParent;
        FirstPreviewParent.clear();
        frmPrnPreview = new TfrmPrnPreview(parent);
    }
    return *frmPrnPreview;
}

bool ShowPrintPreview(const QByteArray& text) {
    // Made before the printer check to be the message's parent; when the check fails it stays
    // waiting for the next call.
    TfrmPrnPreview& preview = PrnPreview();
    if (!PrinterReady(&preview))
        return false;
    preview.SetText(text);
    const bool print = preview.exec() == QDialog::Accepted;
    // Deleting empties the QPointer, so the next request builds a new window; preview must not be
    // used after this.
    delete frmPrnPreview.data();
    return print;
}

} // namespace tavora
