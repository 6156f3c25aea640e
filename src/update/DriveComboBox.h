#pragma once

#include "platform/Drives.h"

#include <QComboBox>

namespace tavora::update {

// The list of logical drives; picking one reports its root folder.
class DriveComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveComboBox(QWidget* parent = nullptr);

    // Selects the drive that holds the folder (the one with the longest matching root).
    void SelectDriveOf(const QString& folder);

signals:
    void DriveChanged(const QString& root);

private:
    QList<Drive> drives_;
};

} // namespace tavora::update
