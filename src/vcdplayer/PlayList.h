#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>

class QListWidget;
class QPushButton;

namespace lindel {

// The play list dialog: the user gathers the films to play one after the other.
class TfrmPlayList : public QDialog {
    Q_OBJECT
public:
    // The files' own dialog starts in the folder (the system's choice when empty).
    TfrmPlayList(const QStringList& files, const QString& startFolder, QWidget* parent = nullptr);

    // Shows the dialog on a copy of the files: the list as confirmed, nothing when cancelled.
    static std::optional<QStringList>
    ShowPlayList(const QStringList& files, const QString& startFolder, QWidget* parent = nullptr);

    QStringList Files() const;
    // Where the dialog of btnAdd starts; empty leaves it to the system.
    const QString& StartFolder() const { return startFolder_; }

    QListWidget* lstFiles;
    QPushButton* btnAdd;
    QPushButton* btnRemove;
    QPushButton* btnClear;
    QPushButton* bbnOk;
    QPushButton* bbnCancel;

    void btnAddClick();
    void btnRemoveClick();
    void bbnOkClick();

private:
    QString startFolder_;
};

} // namespace lindel
