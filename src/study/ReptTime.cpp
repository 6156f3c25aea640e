/*
 * Asks for a repeat count in a small modal dialog and stores it in the shared Study settings. Only
 * a click on OK whose input passes the check writes the count and ends with Accepted; closing the
 * dialog otherwise leaves the setting as it was.
 */
#include "study/ReptTime.h"

#include "platform/DialogButtons.h"
#include "study/StudySettings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace tavora {

namespace {
constexpr int kFewestTimes = 2;
constexpr int kMostTimes = 50;
constexpr int kTimesOnOpen = 6;
} // namespace

TfrmRepeatTime::TfrmRepeatTime(QWidget* parent)
    : QDialog(parent), sedTimes(new QSpinBox(this)), bbnOk(NewOkButton(this)),
      bbnCancel(NewCancelButton(this)) {
    setWindowTitle(QStringLiteral("重覆次數"));
    sedTimes->setRange(kFewestTimes, kMostTimes);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bbnOk);
    buttons->addWidget(bbnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sedTimes);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());

    connect(bbnOk, &QPushButton::clicked, this, &TfrmRepeatTime::bbnOkClick);
}

int TfrmRepeatTime::exec() {
    // Set anew on each run: a reused dialog shows 6 again, not the number typed last.
    sedTimes->setValue(kTimesOnOpen);
    sedTimes->selectAll();
    return QDialog::exec();
}

void TfrmRepeatTime::bbnOkClick() {
    // A number outside 2 to 50 can still be pasted: it is refused and the dialog stays open.
    if (!sedTimes->hasAcceptableInput())
        return;
    // Brings the value up to date with the typed text before it is read.
    sedTimes->interpretText();
    Study.RepeatTimes = sedTimes->value();
    accept();
}

} // namespace tavora
