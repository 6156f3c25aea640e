#pragma once

#include <QListWidget>

namespace tavora::update {

// The files of one folder, for display only.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    void SetDirectory(const QString& folder);
};

} // namespace tavora::update
