#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace tavora::update {

class DirectoryListBox;
class DriveComboBox;
class FileListBox;

// The updater's window: pick a destination folder and write the players' new executables there
// from the packages lying beside the updater.
class TForm1 : public QDialog {
    Q_OBJECT
public:
    // `updaterDir` holds the packages; the folder controls start in `startDir`.
    TForm1(const QString& updaterDir, const QString& startDir, QWidget* parent = nullptr);

    QString Destination() const;

private:
    void FormCreate();
    void BitBtn1Click();

    QString updaterDir_;
    QLabel* Label1;
    DriveComboBox* DriveComboBox1;
    DirectoryListBox* DirectoryListBox1;
    FileListBox* FileListBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

} // namespace tavora::update
