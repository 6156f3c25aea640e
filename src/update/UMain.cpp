/*
 * Runs the updater's dialog, from picking a folder to reporting the result. The drive box, folder
 * list and file list are tied together by signals, with the folder list holding the chosen
 * destination. A click on the update button builds the list of packages and targets and hands it
 * to InstallPackages; success closes the dialog, failure leaves it open. Whether the Tavora
 * package lies in the updater's folder decides both the window title and the number of executables
 * replaced.
 */
#include "update/UMain.h"

#include "platform/ErrorReport.h"
#include "update/DirectoryListBox.h"
#include "update/DriveComboBox.h"
#include "update/FileListBox.h"
#include "update/PackageInstaller.h"
#include "update/UpdateLog.h"

#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

namespace tavora::update {
namespace {

// The players' executables on this platform, with the packages that carry them.
constexpr auto kLindelPackage = "Lindel.fak";
constexpr auto kLindelExecutable = "Lindel";
constexpr auto kTavoraPackage = "Tavora.fak";
constexpr auto kTavoraExecutable = "Tavora";

} // namespace

TForm1::TForm1(const QString& updaterDir, const QString& startDir, QWidget* parent)
    : QDialog(parent), updaterDir_(updaterDir),
      Label1(new QLabel(QStringLiteral("請選擇目的目錄"), this)),
      DriveComboBox1(new DriveComboBox(this)), DirectoryListBox1(new DirectoryListBox(this)),
      FileListBox1(new FileListBox(this)), BitBtn1(new QPushButton(QStringLiteral("更新"), this)),
      BitBtn2(new QPushButton(QStringLiteral("取消"), this)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tavora和Lindel更新程式"));
    setFixedSize(402, 269);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(12);
    setFont(font);

    Label1->setGeometry(8, 8, 185, 16);
    DriveComboBox1->setGeometry(8, 28, 185, 22);
    DirectoryListBox1->setGeometry(8, 56, 185, 170);
    FileListBox1->setGeometry(201, 28, 193, 198);
    BitBtn1->setGeometry(201, 234, 92, 27);
    BitBtn2->setGeometry(302, 234, 92, 27);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // Enter presses the update button, Esc the cancel button (QDialog's own key handling).
    BitBtn1->setDefault(true);
    // Push buttons in a dialog are auto-default; left so, this one would take over Enter whenever
    // it has the focus.
    BitBtn2->setAutoDefault(false);

    // Choosing a drive moves the folder list, and a change of folder refreshes the file list and
    // brings the drive box into line.
    connect(DriveComboBox1, &DriveComboBox::DriveChanged, DirectoryListBox1,
            &DirectoryListBox::SetDirectory);
    connect(DirectoryListBox1, &DirectoryListBox::DirectoryChanged, FileListBox1,
            &FileListBox::SetDirectory);
    connect(DirectoryListBox1, &DirectoryListBox::DirectoryChanged, DriveComboBox1,
            &DriveComboBox::SelectDriveOf);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm1::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // Comes after the connections, so that the file list and drive box can follow the start folder
    // as well.
    DirectoryListBox1->SetDirectory(startDir);
    DirectoryListBox1->setFocus();
    FormCreate();
}

QString TForm1::Destination() const {
    return DirectoryListBox1->Directory();
}

void TForm1::FormCreate() {
    // Replaces the general title set in the constructor with that of the product being updated.
    const bool classroomUpdate = QFileInfo::exists(JoinPath(updaterDir_, kTavoraPackage));
    setWindowTitle(classroomUpdate ? QStringLiteral("Tavora更新程式")
                                   : QStringLiteral("Lindel更新程式"));
}

void TForm1::BitBtn1Click() {
    const QString destination = Destination();
    // The Lindel package is required: it is listed without a look at the disk, so a missing one
    // ends in an InstallError. The Tavora package is added only when it exists.
    QList<PackageTarget> targets = {
        {JoinPath(updaterDir_, kLindelPackage), JoinPath(destination, kLindelExecutable)}};
    const QString tavoraPackage = JoinPath(updaterDir_, kTavoraPackage);
    if (QFileInfo::exists(tavoraPackage))
        targets.append({tavoraPackage, JoinPath(destination, kTavoraExecutable)});
    try {
        InstallPackages(targets);
    } catch (const InstallError& error) {
        qCWarning(lcUpdate) << "update into" << destination << "failed:" << error.what();
        // The window stays open so that the user can pick another folder.
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(error.what()));
        return;
    }
    QMessageBox::information(this, windowTitle(), QStringLiteral("更新完成."));
    // Reached only when every target has been replaced.
    accept();
}

} // namespace tavora::update
