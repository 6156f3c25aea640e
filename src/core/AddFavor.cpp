/*
 * Collects a start, an end and a description for the film in the session and hands them to
 * FavouritesStore. start_ and end_ hold the times; the boxes show them in whole seconds and write
 * back through StartBoxChanged and EndBoxChanged. The chosen radio button decides what sets the
 * end: the timer, the end boxes or the start. showEvent takes both times afresh, so one dialog
 * object serves many favourites. Current puts the result together for both ways of storing it.
 */
#include "core/AddFavor.h"

#include "core/FavouritesStore.h"
#include "core/PlayerSession.h"
#include "core/Startup.h"
#include "core/TimeFormat.h"
#include "platform/DialogButtons.h"
#include "platform/ErrorReport.h"
#include "platform/Registry.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>

namespace tavora {
namespace {

constexpr int DialogWidth = 345;
constexpr int DialogHeight = 212;

QSpinBox* NewTimeBox(QWidget* parent, int maximum, int x, int y) {
    auto* box = new QSpinBox(parent);
    box->setRange(0, maximum);
    box->setGeometry(x, y, 48, 22);
    return box;
}

void NewLabel(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
}

} // namespace

TfrmAddFavorites::TfrmAddFavorites(PlayerSession& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("TfrmAddFavorites");
    setWindowTitle("加到我的最愛");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(DialogWidth, DialogHeight);
    CreateControls();
    Timer1 = new QTimer(this);
    Timer1->setInterval(TimerInterval);
    connect(Timer1, &QTimer::timeout, this, Guarded(this, &TfrmAddFavorites::Timer1Timer));
    // Closing hides the dialog without deleting it, and hideEvent then stops the timer.
    connect(&session_, &PlayerSession::FilmClosing, this, &QDialog::close);
    // Placed inside the screen's width.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const int right = screen->geometry().right();
        // right() is the last pixel inside the rectangle, hence the + 1: on a screen ending at
        // 1919, a frame 351 wide moves to 1569 and ends at 1919 too.
        if (frameGeometry().right() > right)
            move(right - frameGeometry().width() + 1, y());
    }
}

void TfrmAddFavorites::CreateControls() {
    lblFrom = new QLabel("起始位置:", this);
    lblFrom->move(10, 13);
    // A label has no signal for a mouse press, so eventFilter watches for it.
    lblFrom->installEventFilter(this);
    NewLabel(this, "終止位置:", 10, 43);
    sedFromH = NewTimeBox(this, 24, 80, 10);
    sedFromM = NewTimeBox(this, 59, 150, 10);
    sedFromS = NewTimeBox(this, 59, 220, 10);
    sedToH = NewTimeBox(this, 24, 80, 40);
    sedToM = NewTimeBox(this, 59, 150, 40);
    sedToS = NewTimeBox(this, 59, 220, 40);
    for (int y : {13, 43}) {
        NewLabel(this, "時", 131, y);
        NewLabel(this, "分", 201, y);
        NewLabel(this, "秒", 271, y);
    }
    rbnAuto = new QRadioButton("自動抓取終止位置", this);
    rbnManual = new QRadioButton("手動抓取終止位置", this);
    rbnNo = new QRadioButton("不要終止位置", this);
    rbnAuto->move(80, 70);
    rbnManual->move(80, 92);
    rbnNo->move(80, 114);
    NewLabel(this, "描述:", 10, 147);
    txtDescript = new QLineEdit(this);
    txtDescript->setGeometry(80, 144, 250, 22);
    btnOk = NewOkButton(this);
    BitBtn2 = NewCancelButton(this);
    btnOk->setGeometry(150, 178, 85, 26);
    BitBtn2->setGeometry(245, 178, 85, 26);

    // clicked comes from the user's clicks and not from setChecked, so showEvent has to start the
    // timer itself.
    connect(rbnAuto, &QRadioButton::clicked, this, [this] { Timer1->start(); });
    connect(rbnManual, &QRadioButton::clicked, this, [this] { Timer1->stop(); });
    connect(rbnNo, &QRadioButton::clicked, this, [this] {
        Timer1->stop();
        // An end equal to the start means no end. StartBoxChanged keeps the two equal when the
        // start is edited afterwards.
        end_ = start_;
    });
    // valueChanged also fires when the timer fills these boxes, so EndBoxChanged must tell the
    // user's edits from those.
    for (QSpinBox* box : {sedToH, sedToM, sedToS})
        connect(box, &QSpinBox::valueChanged, this, Guarded([this](int) { EndBoxChanged(); }));
    for (QSpinBox* box : {sedFromH, sedFromM, sedFromS})
        connect(box, &QSpinBox::valueChanged, this, Guarded([this](int) { StartBoxChanged(); }));
    connect(btnOk, &QPushButton::clicked, this, Guarded(this, &TfrmAddFavorites::btnOkClick));
}

void TfrmAddFavorites::ShowTime(double time, QSpinBox* hours, QSpinBox* minutes,
                                QSpinBox* seconds) const {
    // 3725 seconds show as 1, 2 and 5. A box cuts a value above its maximum, so the hours stop at
    // 24.
    const SplitTime split = SplitSeconds(TruncateSeconds(time));
    hours->setValue(split.hours);
    minutes->setValue(split.minutes);
    seconds->setValue(split.seconds);
}

void TfrmAddFavorites::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    start_ = session_.Position();
    // Until the first tick, a second later, the favourite has no length.
    end_ = start_;
    {
        // Showing the start is no edit of it: the exact position stays the start.
        const QSignalBlocker hours(sedFromH), minutes(sedFromM), seconds(sedFromS);
        // Unblocked, StartBoxChanged would turn a start of 83.6 into 83.
        ShowTime(start_, sedFromH, sedFromM, sedFromS);
    }
    txtDescript->clear();
    // The description is all there is to type while the film goes on.
    txtDescript->setFocus();
    rbnAuto->setChecked(true);
    Timer1->start();
}

void TfrmAddFavorites::hideEvent(QHideEvent* event) {
    // Left running, the timer would go on moving end_ behind a hidden dialog.
    Timer1->stop();
    QDialog::hideEvent(event);
}

void TfrmAddFavorites::Timer1Timer() {
    if (!session_.HasFilm())
        return;
    // end_ keeps the exact position while the boxes get whole seconds. Filling them calls
    // EndBoxChanged, which returns at once unless the manual choice is set.
    end_ = session_.Position();
    ShowTime(end_, sedToH, sedToM, sedToS);
}

void TfrmAddFavorites::EndBoxChanged() {
    // Without the test for the manual choice, each tick of the timer would seek the film back to a
    // whole second.
    if (!rbnManual->isChecked() || !session_.HasFilm())
        return;
    const double chosen = JoinSeconds(sedToH->value(), sedToM->value(), sedToS->value(), 0);
    // In a film of 600 seconds, a chosen 0:15:00 gives 600. The boxes keep what was typed.
    const double end = std::min(chosen, session_.Duration());
    session_.Seek(end);
    // Set after the seek, so a seek that throws leaves the old end in place.
    end_ = end;
}

void TfrmAddFavorites::StartBoxChanged() {
    const double chosen = JoinSeconds(sedFromH->value(), sedFromM->value(), sedFromS->value(), 0);
    // Limited to the film's length like the end, but the film is not moved: only the end is shown
    // by seeking.
    start_ = std::min(chosen, session_.Duration());
    if (rbnNo->isChecked())
        end_ = start_;
}

Favourite TfrmAddFavorites::Current() const {
    // Stored from the earlier time to the later, whichever the user set first.
    const auto [start, end] = std::minmax(start_, end_);
    // A start of 90 with an end of 30 is stored as 30 to 90; start_ and end_ themselves stay as
    // they are.
    return {start, end, txtDescript->text()};
}

void TfrmAddFavorites::btnOkClick() {
    Registry registry;
    // The film's key is asked for at the press, not when the dialog was shown. If storing throws,
    // close() is not reached.
    FavouritesStore(registry, Startup.IniFileName, session_.FilmKey()).AddUser(Current());
    close();
}

void TfrmAddFavorites::AddToIniFile() {
    Registry registry;
    FavouritesStore store(registry, Startup.IniFileName, session_.FilmKey());
    // Either result is reported and the dialog stays open, unlike after OK.
    if (store.AddBuiltIn(Current()))
        QMessageBox::information(this, windowTitle(), "Add to ini ok");
    else
        QMessageBox::warning(this, windowTitle(), IniFailure(Startup.IniFileName));
}

QString TfrmAddFavorites::IniFailure(const QString& iniFileName) {
    // An installed program folder belongs to the system: say so rather than leave the user to
    // guess why nothing was written.
    const QFileInfo folder(QFileInfo(iniFileName).absolutePath());
    QString message = "Add to ini failed: " + iniFileName;
    // When the folder can be written, the cause lies elsewhere and the message names just the
    // file.
    if (!folder.isDir() || !folder.isWritable())
        message += "\nIt cannot be written there: its folder " + folder.filePath() +
                   " is read-only. Add built-in favourites in a copy of the program folder that "
                   "you may write to.";
    return message;
}

bool TfrmAddFavorites::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblFrom && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::AltModifier;
        // Both keys must be down; either alone fails the comparison. Shift held as well makes no
        // difference, because the mask drops it.
        if (mouse->button() == Qt::RightButton && (mouse->modifiers() & both) == both) {
            RunGuarded([this] { AddToIniFile(); });
            // The press is used up here and does not reach the label.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tavora
