#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tavora {

// The hidden-word settings dialog: share, symbol and unit of the hidden-word practice.
class TfrmSetHide : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetHide(QWidget* parent = nullptr);

    // Shows the dialog modally with the current settings and stores them on a valid OK.
    static void Edit(QWidget* parent);

    QSpinBox* sedPercent;
    QComboBox* cmbSymbol;
    QRadioButton* rbnWord;
    QRadioButton* rbnLetter;
    QPushButton* bbnOk;
    QPushButton* bbnCancel;

    // Shows a message to the user; tests replace it.
    static std::function<void(QWidget*, const QString&)> ShowMessage;

private:
    void FormShow();
    void bbnOkClick();
};

} // namespace tavora
