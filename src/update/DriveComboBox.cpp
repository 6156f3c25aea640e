/*
 * Lists the drives read once at construction, with rows in the order of drives_, so that a row
 * number is also an index there: a pick emits that drive's root, and SelectDriveOf finds the row
 * for a folder.
 */
#include "update/DriveComboBox.h"

#include <QSignalBlocker>

namespace tavora::update {
namespace {

// The closing slash keeps prefix matches to whole folder names: /media/usb/ is no prefix of
// /media/usb2/.
QString RootWithSlash(const QString& root) {
    return root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
}

} // namespace

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent), drives_(Drives::List()) {
    for (const Drive& drive : drives_)
        addItem(QStringLiteral("%1: [%2]")
                    .arg(QChar::fromLatin1(drive.letter), RootWithSlash(drive.root)));
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < drives_.size())
            emit DriveChanged(RootWithSlash(drives_[index].root));
    });
}

void DriveComboBox::SelectDriveOf(const QString& folder) {
    const QString path = RootWithSlash(folder);
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < drives_.size(); ++i) {
        const QString root = RootWithSlash(drives_[i].root);
        if (path.startsWith(root) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    const QSignalBlocker quiet(this);
    // With no matching root best is still -1, which leaves no drive selected.
    setCurrentIndex(best);
}

} // namespace tavora::update
