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
#include <QStandardPaths>
#include <algorithm>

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
    if (QPrinterInfo::availablePrinters().isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
    if (printer.isValid())
        return true;
    QMessageBox::warning(parent, QApplication::applicationName(),
                         QStringLiteral("No printer installed!"));
    return false;
}

QString SafeFileName(const QString& title) {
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
        if (path.isEmpty())
            return false;
        printer.setOutputFileName(path);
    }
    {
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
      imgPrint(new QLabel), FontDialog1(new QFontDialog(this)) {
    setObjectName(QStringLiteral("frmPrnPreview"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnSetup->setObjectName(QStringLiteral("btnSetup"));
    btnFont->setObjectName(QStringLiteral("btnFont"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* button : {btnOK, btnSetup, btnFont, btnCancel})
        button->resize(ButtonWidth, ButtonHeight);
    imgPrint->setObjectName(QStringLiteral("imgPrint"));
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidget(imgPrint);
    btnOK->setDefault(true);

    if (!SubtitlePrinter)
        SubtitlePrinter = std::make_unique<TmyPrinter>();
    FontDialog1->setCurrentFont(SubtitlePrinter->BodyFont);
    connect(btnOK, &QPushButton::clicked, this, Guarded([this] { accept(); }));
    connect(btnSetup, &QPushButton::clicked, this, Guarded([this] { btnSetupClick(); }));
    connect(btnFont, &QPushButton::clicked, this, Guarded([this] { btnFontClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, Guarded([this] { reject(); }));
    ArrangeForPage();
}

void TfrmPrnPreview::ArrangeForPage() {
    const QPrinter& printer = SystemPrinter();
    const QSize screen =
        (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->geometry().size();
    const int pw = std::max(1, printer.width());
    const int ph = std::max(1, printer.height());
    const int f = std::max(pw / std::max(1, screen.width() - 150) + 1,
                           ph / std::max(1, screen.height() - 90) + 1);
    const int w = pw / f;
    const int h = ph / f;

    setFixedSize(w + ButtonWidth + 48, h + 20);
    move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
    imgPrint->setFixedSize(w, h);
    ScrollBox1->setGeometry(16, 10, w + 2, h + 2);
    btnOK->move(w + 32, 10);
    const int step = (h - 4 * ButtonHeight) / 3 + ButtonHeight;
    btnSetup->move(btnOK->x(), btnOK->y() + step);
    btnFont->move(btnOK->x(), btnOK->y() + 2 * step);
    btnCancel->move(btnOK->x(), btnOK->y() + 3 * step);
    page_ = QImage(w, h, QImage::Format_RGB32);
    page_.fill(Qt::white);
}

void TfrmPrnPreview::RenderPreview() {
    if (text_.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SubtitlePrinter->Target = &page_;
    try {
        SubtitlePrinter->RenderFirstPage(text_, SystemPrinter(), logicalDpiX());
    } catch (...) {
        SubtitlePrinter->Target = nullptr;
        QApplication::restoreOverrideCursor();
        throw;
    }
    SubtitlePrinter->Target = nullptr;
    imgPrint->setPixmap(QPixmap::fromImage(page_));
    imgPrint->update();
    QApplication::restoreOverrideCursor();
}

void TfrmPrnPreview::ApplyFont(const QFont& font) {
    SubtitlePrinter->BodyFont = font;
    RenderPreview();
}

void TfrmPrnPreview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunGuarded([this] { RenderPreview(); });
}

void TfrmPrnPreview::btnSetupClick() {
    QPrintDialog dialog(&SystemPrinter(), this);
    dialog.exec();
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
    TfrmPrnPreview& preview = PrnPreview();
    if (!PrinterReady(&preview))
        return false;
    preview.SetText(text);
    const bool print = preview.exec() == QDialog::Accepted;
    delete frmPrnPreview.data();
    return print;
}

} // namespace tavora
