/*
 * Lets the user build an ordered list of films in a modal dialog and hands it back once confirmed.
 * The list widget is the only store: the buttons change its rows, and Files reads them back from
 * top to bottom. Files picked in the add dialog first pass through WithFilmsOfImages, which turns
 * a disc image into the films on it.
 */
#include "vcdplayer/PlayList.h"

#include "core/FilmFileDialog.h"
#include "platform/DialogButtons.h"
#include "platform/DiscImage.h"
#include "platform/ErrorReport.h"

#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

namespace lindel {

using tavora::Guarded;

namespace {

// The column starts at 8 + 256 + 8 = 272, right of the list, and 272 + 72 + 8 gives the dialog's
// width of 352.
constexpr int ButtonLeft = 272;
constexpr int ButtonWidth = 72;
constexpr int ButtonHeight = 25;

// The chosen files with each disc image replaced by its films, track by track, so the list goes
// through the disc. An image without films is reported, naming it.
QStringList WithFilmsOfImages(const QStringList& chosen) {
    QStringList files;
    for (const QString& path : chosen) {
        const std::optional<tavora::ImagePath> inImage = tavora::ImagePath::Of(path);
        // Only a path that names an image as a whole, with "/" as its inner path, is expanded;
        // ordinary files and paths to something inside an image stay as they are.
        if (!inImage || inImage->inner != QLatin1String("/")) {
            files << path;
            continue;
        }
        const QStringList films = tavora::DiscImage::Open(path)->FilmPaths();
        // The throw leaves before btnAddClick has added anything, so one image without films drops
        // the whole selection.
        if (films.isEmpty())
            throw tavora::DiscImageError(
                QString("%1: the disc holds no film").arg(path).toStdString());
        for (const QString& film : films)
            files << path + film;
    }
    return files;
}

} // namespace

TfrmPlayList::TfrmPlayList(const QStringList& files, const QString& startFolder, QWidget* parent)
    : QDialog(parent), startFolder_(startFolder) {
    setObjectName("TfrmPlayList");
    setWindowTitle("播放清單");
    setFixedSize(352, 255);
    setFont(QFont("Times New Roman"));

    lstFiles = new QListWidget(this);
    lstFiles->setObjectName("lstFiles");
    lstFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstFiles->setGeometry(8, 8, 256, 239);
    lstFiles->addItems(files);

    auto place = [](QPushButton* button, const char* name, int top) {
        button->setObjectName(name);
        button->setGeometry(ButtonLeft, top, ButtonWidth, ButtonHeight);
        return button;
    };
    btnAdd = place(new QPushButton("新增", this), "btnAdd", 8);
    btnRemove = place(new QPushButton("移除", this), "btnRemove", 41);
    btnClear = place(new QPushButton("清除", this), "btnClear", 74);
    bbnOk = place(tavora::NewOkButton(this, "確定"), "bbnOk", 189);
    bbnCancel = place(tavora::NewCancelButton(this, "取消"), "bbnCancel", 222);
    // QDialog makes its push buttons auto-default, so Enter would otherwise press whichever of
    // these three has the focus.
    for (QPushButton* button : {btnAdd, btnRemove, btnClear})
        button->setAutoDefault(false);

    connect(btnAdd, &QPushButton::clicked, this, Guarded([this](bool) { btnAddClick(); }));
    connect(btnRemove, &QPushButton::clicked, this, Guarded([this](bool) { btnRemoveClick(); }));
    connect(btnClear, &QPushButton::clicked, lstFiles, &QListWidget::clear);
    connect(bbnOk, &QPushButton::clicked, this, Guarded([this](bool) { bbnOkClick(); }));
}

std::optional<QStringList> TfrmPlayList::ShowPlayList(const QStringList& files,
                                                      const QString& startFolder, QWidget* parent) {
    TfrmPlayList dialog(files, startFolder, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Files();
}

QStringList TfrmPlayList::Files() const {
    QStringList files;
    for (int i = 0; i < lstFiles->count(); ++i)
        files << lstFiles->item(i)->text();
    return files;
}

void TfrmPlayList::btnAddClick() {
    QFileDialog OpenDialog1(this);
    tavora::SetFilmFileTypes(OpenDialog1, false);
    OpenDialog1.setFileMode(QFileDialog::ExistingFiles);
    if (!startFolder_.isEmpty())
        OpenDialog1.setDirectory(startFolder_);
    if (OpenDialog1.exec() == QDialog::Accepted)
        lstFiles->addItems(WithFilmsOfImages(OpenDialog1.selectedFiles()));
}

void TfrmPlayList::btnRemoveClick() {
    // Runs from the end because taking a row moves the later ones up. With rows 1 and 2 selected,
    // taking 1 first would put the old row 2 at index 1, and a rising index would skip it.
    // takeItem gives up ownership, hence the delete.
    for (int i = lstFiles->count() - 1; i >= 0; --i) {
        if (lstFiles->item(i)->isSelected())
            delete lstFiles->takeItem(i);
    }
}

void TfrmPlayList::bbnOkClick() {
    // An empty list returns without accept(), so the dialog stays open for the user to add files
    // or cancel.
    if (lstFiles->count() == 0) {
        QMessageBox::information(this, "Lindel", "沒有選加入任何檔案.");
        return;
    }
    accept();
}

} // namespace lindel
