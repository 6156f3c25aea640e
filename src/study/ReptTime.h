#pragma once

#include <QDialog>

class QPushButton;
class QSpinBox;

namespace tavora {

// The dialog that takes any repeat count from 2 to 50.
class TfrmRepeatTime : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRepeatTime(QWidget* parent = nullptr);

    int exec() override;

    QSpinBox* sedTimes;
    QPushButton* bbnOk;
    QPushButton* bbnCancel;

private:
    void bbnOkClick();
};

} // namespace tavora
