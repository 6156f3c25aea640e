/*
 * Lets the user type a time and moves the film there while typing. Opening the dialog fills the
 * boxes from the current position with their signals blocked; after that, each text change goes
 * through BoxChange to GoToTarget, which clamps the three texts and rejects times past the end,
 * and then to the session's Seek.
 */
#include "core/GoToPos.h"

#include "core/PlayerSession.h"
#include "core/TimeFormat.h"
#include "platform/DialogButtons.h"
#include "platform/ErrorReport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>

namespace tavora {
namespace {

uint16_t BoxValue(const QString& text, int maximum) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // With a maximum of 59, "75" gives 59, while "-3" and an empty text give 0. Clamping before
    // the cast keeps the value within 16 bits.
    return ok ? uint16_t(std::clamp(value, 0, maximum)) : 0;
}

// The text of a box changes with every keystroke, also while it is empty or half typed.
QLineEdit* EditOf(QSpinBox* box) {
    return box->findChild<QLineEdit*>();
}

QSpinBox* NewBox(QWidget* parent, int maximum, int x) {
    auto* box = new QSpinBox(parent);
    box->setRange(0, maximum);
    box->setGeometry(x, 10, 44, 24);
    EditOf(box)->setMaxLength(2);
    return box;
}

} // namespace

std::optional<double> GoToTarget(const QString& hours, const QString& minutes,
                                 const QString& seconds, double duration) {
    // "1", "30" and "75" give 1:30:59, or 5459 seconds; in a film of 5400 seconds that yields
    // nothing and the position stays put.
    const double time = JoinSeconds(BoxValue(hours, TfrmGoTo::MaxHours), BoxValue(minutes, 59),
                                    BoxValue(seconds, 59), 0);
    if (time > duration)
        return std::nullopt;
    return time;
}

TfrmGoTo::TfrmGoTo(PlayerSession& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName("TfrmGoTo");
    setWindowTitle("到");
    setFixedSize(244, 44);
    sedH = NewBox(this, MaxHours, 8);
    sedM = NewBox(this, 59, 56);
    sedS = NewBox(this, 59, 104);
    BitBtn1 = NewOkButton(this, "確定");
    BitBtn1->setGeometry(156, 9, 80, 26);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    for (QSpinBox* box : {sedH, sedM, sedS})
        connect(EditOf(box), &QLineEdit::textChanged, this,
                Guarded([this](const QString&) { BoxChange(); }));
    connect(&session_, &PlayerSession::FilmClosing, this, &QDialog::close);
}

void TfrmGoTo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const SplitTime time = SplitSeconds(session_.Position());
    // Without the blockers, each setValue below would trigger a seek, the first ones to a mixture
    // of old and new boxes. They release the signals when the function returns.
    const QSignalBlocker blockH(EditOf(sedH));
    const QSignalBlocker blockM(EditOf(sedM));
    const QSignalBlocker blockS(EditOf(sedS));
    sedH->setValue(time.hours);
    sedM->setValue(time.minutes);
    sedS->setValue(time.seconds);
}

void TfrmGoTo::BoxChange() {
    if (!session_.HasFilm())
        return;
    // The texts are read rather than the boxes' values, so a half-typed entry counts as it stands.
    if (const std::optional<double> target =
            GoToTarget(sedH->text(), sedM->text(), sedS->text(), session_.Duration()))
        session_.Seek(*target);
}

} // namespace tavora
