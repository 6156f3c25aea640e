/*
 * Shows a picture in a window of fixed size and moves pictures to and from files. Captures arrive
 * through ShowCapture and files through LoadPicture; both put the full image in picture_, which
 * saving reads, and a scaled-to-nothing pixmap in the label. FitClientArea then derives the window
 * size from the label, so the label's geometry has to be set first.
 */
#include "core/ShowPic.h"

#include "core/BitmapFile.h"
#include "platform/CloseKeys.h"
#include "platform/ErrorReport.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>

namespace tavora {

bool SavePictureDialog(QWidget* parent, const QImage& image, const QString& proposedName) {
    QFileDialog dialog(parent);
    dialog.setObjectName("SavePictureDialog1");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({"Bitmaps (*.bmp)", "All Files (*)"});
    // A name typed without an extension gets this one: "shot" is saved as "shot.bmp".
    dialog.setDefaultSuffix("bmp");
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString fileName = dialog.selectedFiles().first();
    QString reason;
    if (BitmapFile::Write(image, fileName, &reason))
        return true;
    QMessageBox::warning(
        parent, dialog.windowTitle(),
        QString("無法寫入檔案 %1\n%2").arg(QDir::toNativeSeparators(fileName), reason));
    return false;
}

TfrmShowPicture::TfrmShowPicture(QWidget* parent) : QMainWindow(parent, Qt::Window) {
    setObjectName("TfrmShowPicture");
    CloseOnKeys(this, {QKeySequence(Qt::Key_Escape)});
    setWindowTitle("抓取的影像");
    QMenu* file = menuBar()->addMenu("檔案(&F)");
    mnuOpen = file->addAction("開啟舊檔(&O)");
    mnuSave = file->addAction("儲存檔案(&S)");
    file->addSeparator();
    mnuClose = file->addAction("關閉(&C)");
    auto* client = new QWidget(this);
    setCentralWidget(client);
    Image1 = new QLabel(client);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setGeometry(0, 0, FirstSize, FirstSize);
    // Runs after the menu is filled, because the height it computes includes the menu bar's size
    // hint.
    FitClientArea();
    connect(mnuOpen, &QAction::triggered, this, Guarded([this](bool) { mnuOpenClick(); }));
    connect(mnuSave, &QAction::triggered, this, Guarded([this](bool) { mnuSaveClick(); }));
    connect(mnuClose, &QAction::triggered, this, &QWidget::close);
}

void TfrmShowPicture::FitClientArea() {
    // Both sizes are fixed, so the user cannot resize the window. A label of 105 by 105 under a
    // menu bar 22 high gives a window of 105 by 127.
    centralWidget()->setFixedSize(Image1->size());
    // The menu bar lies above the client area.
    setFixedSize(Image1->width(), Image1->height() + menuBar()->sizeHint().height());
}

void TfrmShowPicture::ShowCapture(const QImage& image) {
    picture_ = image;
    Image1->setGeometry(0, 0, image.width(), image.height());
    Image1->setPixmap(QPixmap::fromImage(image));
    FitClientArea();
    // Paints at once if the window is already visible, instead of waiting for the event loop; on a
    // hidden window it does nothing.
    Image1->repaint();
    show();
    raise();
}

// Each failure returns before picture_ and the label are touched, so the previous picture stays on
// show and can still be saved.
bool TfrmShowPicture::LoadPicture(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const QString shown = QDir::toNativeSeparators(fileName);
    if (suffix == "emf" || suffix == "wmf") {
        QMessageBox::warning(
            this, windowTitle(),
            QString("無法讀取 %1:\n不支援 Windows 中繼檔 (.emf, .wmf) 的格式.").arg(shown));
        return false;
    }
    QFile file(fileName);
    // Peeking leaves the read position at the start, so readAll still delivers the whole file,
    // header included. A file that cannot be opened skips this check and is reported by the image
    // reader below.
    if (file.open(QIODevice::ReadOnly) && file.peek(2) == "BM" &&
        !BitmapFile::HoldsAllPixels(file.readAll())) {
        QMessageBox::warning(
            this, windowTitle(),
            QString("無法讀取 %1:\n檔案已損壞, 其中沒有圖片的全部像素.").arg(shown));
        return false;
    }
    file.close();
    QImageReader reader(fileName);
    const QImage image = reader.read();
    if (image.isNull()) {
        QMessageBox::warning(this, windowTitle(),
                             QString("無法讀取 %1:\n%2").arg(shown, reader.errorString()));
        return false;
    }
    picture_ = image;
    // The label keeps its geometry: a larger picture shows only its top-left part, while picture_
    // holds all of it for saving.
    Image1->setPixmap(QPixmap::fromImage(image));
    FitClientArea();
    return true;
}

void TfrmShowPicture::mnuOpenClick() {
    QFileDialog dialog(this);
    dialog.setObjectName("OpenPictureDialog1");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({"All (*.bmp *.ico *.emf *.wmf)", "Bitmaps (*.bmp)", "Icons (*.ico)",
                           "Enhanced Metafiles (*.emf)", "Metafiles (*.wmf)"});
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        LoadPicture(dialog.selectedFiles().first());
}

void TfrmShowPicture::mnuSaveClick() {
    // Before the first capture or load there is nothing to save, so no dialog opens.
    if (!picture_.isNull())
        SavePictureDialog(this, picture_, {});
}

} // namespace tavora
