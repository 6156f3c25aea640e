/*
 * Lets the user set how much of a subtitle is hidden, with which symbol, and whether by words or
 * by letters. The constructor builds the controls and their limits, the shared Study settings are
 * copied in before the dialog is run, and OK copies them back. Cancelling leaves Study as it was.
 */
#include "study/Hide.h"

#include "platform/DialogButtons.h"
#include "study/HiddenWords.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyle>

namespace tavora {

std::function<void(QWidget*, const QString&)> TfrmSetHide::ShowMessage = [](QWidget* parent,
                                                                            const QString& text) {
    QMessageBox::information(parent, QApplication::applicationName(), text);
};

TfrmSetHide::TfrmSetHide(QWidget* parent)
    : QDialog(parent), sedPercent(new QSpinBox(this)), cmbSymbol(new QComboBox(this)),
      rbnWord(new QRadioButton(QStringLiteral("以單字為單位"), this)),
      rbnLetter(new QRadioButton(QStringLiteral("以字母為單位"), this)), bbnOk(NewOkButton(this)),
      bbnCancel(NewCancelButton(this)) {
    setWindowTitle(QStringLiteral("設定隱藏單字比例"));
    // The box clamps what it is given, so a stored share of 80 would show as 75.
    sedPercent->setRange(0, 75);
    // An emptied box (no number) counts as 0: it is corrected to the value nearest 0, not back to
    // the last one.
    sedPercent->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    cmbSymbol->setEditable(true);
    cmbSymbol->addItems({"?", "*", "_", "%", "&", "$", "#", "@"});
    // One printable single-byte character, so that the hidden text keeps its byte length.
    cmbSymbol->lineEdit()->setMaxLength(1);
    // The pattern takes one character from ! to ~, which leaves out the blank, or none at all; the
    // empty case is dealt with when OK is clicked.
    cmbSymbol->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[!-~]?")), cmbSymbol));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("隱藏比例:"), this), 0, 0);
    grid->addWidget(sedPercent, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("替代符號:"), this), 1, 0);
    grid->addWidget(cmbSymbol, 1, 1);
    grid->addWidget(rbnWord, 2, 0, 1, 3);
    grid->addWidget(rbnLetter, 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bbnOk);
    buttons->addWidget(bbnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The size hint comes from the filled layout, so this has to follow the last added control.
    setFixedSize(sizeHint());

    connect(bbnOk, &QPushButton::clicked, this, &TfrmSetHide::bbnOkClick);
}

void TfrmSetHide::Edit(QWidget* parent) {
    TfrmSetHide dialog(parent);
    dialog.FormShow();
    dialog.exec();
}

void TfrmSetHide::FormShow() {
    sedPercent->setValue(Study.HidePercent);
    cmbSymbol->setEditText(Study.HideSymbol);
    rbnWord->setChecked(Study.HideUnit == HideWholeWords);
    rbnLetter->setChecked(Study.HideUnit == HideSingleLetters);
}

// Without a symbol none of the three settings is stored, since the check comes before the first
// assignment.
void TfrmSetHide::bbnOkClick() {
    accept();
    if (cmbSymbol->currentText().isEmpty()) {
        ShowMessage(this, QStringLiteral("必需有替代符號!"));
        return;
    }
    Study.HideSymbol = cmbSymbol->currentText();
    // Takes over a number still being typed, so that the value read next is the one on the screen.
    sedPercent->interpretText();
    Study.HidePercent = sedPercent->value();
    Study.HideUnit = rbnWord->isChecked() ? HideWholeWords : HideSingleLetters;
}

} // namespace tavora
