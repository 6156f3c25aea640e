#pragma once

#include <QListWidget>

namespace tavora::update {

// A folder list as desktop users know it from the drive/folder/file trio: the path from the root
// down to the current folder, then the current folder's subfolders, indented by depth.
// A double click opens that folder.
class DirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryListBox(QWidget* parent = nullptr);

    QString Directory() const { return directory_; }
    void SetDirectory(const QString& folder);

signals:
    void DirectoryChanged(const QString& folder);

private:
    void AddLine(const QString& text, const QString& folder, int depth, bool open);

    QString directory_;
};

} // namespace tavora::update
