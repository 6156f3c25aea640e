/*
 * Shows a folder as the path leading to it followed by its subfolders. Each line carries its full
 * path as item data, and a double click feeds that path to SetDirectory, which rebuilds the list
 * and then emits DirectoryChanged.
 */
#include "update/DirectoryListBox.h"

#include <QApplication>
#include <QDir>
#include <QStyle>

namespace tavora::update {
namespace {

constexpr int kFolderRole = Qt::UserRole;

} // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { SetDirectory(item->data(kFolderRole).toString()); });
}

void DirectoryListBox::SetDirectory(const QString& folder) {
    const QString cleaned = QDir::cleanPath(QDir(folder).absolutePath());
    // A folder that does not exist leaves the list and directory_ as they were, with no signal.
    if (!QDir(cleaned).exists())
        return;
    directory_ = cleaned;

    clear();
    const QStringList parts = cleaned.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    AddLine(QStringLiteral("/"), QStringLiteral("/"), 0, true);
    QString path;
    // For /usr/share this adds usr at depth 1 with path /usr and share at depth 2 with path
    // /usr/share; the subfolders then follow at depth 3.
    for (int i = 0; i < parts.size(); ++i) {
        path += QLatin1Char('/') + parts[i];
        AddLine(parts[i], path, i + 1, true);
    }
    // Must come before the subfolders are added, while the last row is still the current folder.
    setCurrentRow(count() - 1);

    const QDir dir(cleaned);
    for (const QString& child : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        AddLine(child, dir.filePath(child), parts.size() + 1, false);
    emit DirectoryChanged(directory_);
}

void DirectoryListBox::AddLine(const QString& text, const QString& folder, int depth, bool open) {
    const QStyle* style = QApplication::style();
    auto* item = new QListWidgetItem(
        style->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon),
        QString(depth * 2, QLatin1Char(' ')) + text, this);
    item->setData(kFolderRole, folder);
}

} // namespace tavora::update
