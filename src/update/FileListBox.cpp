/*
 * Shows a folder's file names, sorted without regard to case, and rebuilds the whole list on each
 * SetDirectory; rows cannot be selected.
 */
#include "update/FileListBox.h"

#include <QDir>

namespace tavora::update {

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
}

void FileListBox::SetDirectory(const QString& folder) {
    clear();
    addItems(QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

} // namespace tavora::update
