/*
 * Runs a listening practice in which the film is played sentence by sentence beside a list of its
 * subtitles. ListenList turns the subtitles into rows and time spans, and the window plays the
 * span of the selected sentence and shows its English lines in a field where words can be clicked.
 * A timer moves on to the next sentence once the film has stopped running while the play button is
 * down. List rows and sentences are numbered separately: Entries leads from a sentence to its
 * rows, ItemSentence from a row back to its sentence. The session's play count is overridden for
 * as long as the practice lasts and must be given back at its end.
 */
#include "study/Listen.h"

#include "core/PlayerSession.h"
#include "media/ActiveMovie.h"
#include "platform/Big5.h"
#include "platform/BusyCursor.h"
#include "platform/ErrorReport.h"
#include "study/MLField.h"
#include "study/StudyLog.h"
#include "study/SubTitle.h"
#include "study/SubtitleWord.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>
#include <utility>

namespace tavora {

namespace {

constexpr int FieldHeight = 43;
constexpr int StripHeight = 38;
constexpr int CloseMargin = 5;
constexpr int InitialTimes = 3;
constexpr int MaxTimes = 99;

// The lines of a subtitle text, split at its line breaks (CR LF, or a lone LF); a break that
// ends the text starts no line.
QList<QByteArray> TextLines(const QByteArray& text) {
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    // "A\r\nB\r\n" splits into "A", "B" and an empty piece, which is dropped here; an empty text
    // keeps its single empty line.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Gives every sentence an entry, listed or not, so that entry numbers equal sentence numbers. If
// the first listed sentence has two English lines and one Chinese line, it takes rows 0 to 3:
// FirstItem 0, LastEngItem 1, the Chinese line in row 2 and a closing blank row as LastItem 3.
ListenList ListenList::Build(TSubTitle& subTitle, double duration) {
    ListenList list;
    const int count = subTitle.Count();
    list.Entries.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        ListenEntry& entry = list.Entries[static_cast<size_t>(i)];
        entry.StartTime = subTitle.Entries()[static_cast<size_t>(i)].Start;
        double start = 0;
        QByteArray english;
        QByteArray chinese;
        try {
            if (!subTitle.GetSentence(i, start, english, chinese))
                continue;
        } catch (const SubtitleError& error) {
            // A damaged text: the sentence is not offered.
            qCWarning(lcStudy) << "sentence" << i << "left out of the practice:" << error.what();
            continue;
        }
        // A sentence without English gets no rows, and stepping passes over it, but its start time
        // still ends the sentence before it.
        if (english.trimmed().isEmpty())
            continue;
        const auto add = [&list, i](const QByteArray& caption) {
            list.Items << caption;
            list.ItemSentence.push_back(i);
            return static_cast<int>(list.Items.size()) - 1;
        };
        const QList<QByteArray> englishLines = TextLines(english);
        for (const QByteArray& line : englishLines) {
            const int item = add(line);
            if (entry.FirstItem < 0)
                entry.FirstItem = item;
            entry.LastEngItem = item;
        }
        if (!chinese.isEmpty()) {
            for (const QByteArray& line : TextLines(chinese))
                add(line);
        }
        // The blank row sets the sentences apart and belongs to the one above, so a click on it
        // plays that sentence.
        entry.LastItem = add(QByteArray());
    }
    // A sentence lasts until the next one starts, even if that one is not listed. Starts of 10, 14
    // and 20 in a film of 25 seconds give the ends 14, 20 and 25.
    for (size_t i = 0; i + 1 < list.Entries.size(); ++i)
        list.Entries[i].EndTime = list.Entries[i + 1].StartTime;
    if (!list.Entries.empty())
        list.Entries.back().EndTime = duration;
    return list;
}

TfrmListen::TfrmListen(PlayerSession& session, ListenList list, QWidget* parent)
    : QDialog(parent), session_(session), list_(std::move(list)) {
    // The first row is selected below without a check, so an empty list has to be refused here.
    if (list_.Empty())
        throw std::invalid_argument("the practice needs at least one listed sentence");
    const BusyCursor busy;
    setObjectName("TfrmListen");
    setWindowTitle(QStringLiteral("聽力練習"));
    BuildWindow();
    FilmSession().Stop();
    setGeometry(screen()->geometry());
    // One play per sentence lets the film stop at the end of the span, which is what the timer
    // waits for. It is set before the first sentence is played.
    session_.OverridePlayCount(1);
    FillList();
    ListView1->item(0)->setSelected(true);
    PlaySentence();
    // Set before the signal is connected, so that showing the present volume does not send it back
    // to the session.
    tbrVolumn->setValue(session_.VolumeStep());
    connect(tbrVolumn, &QSlider::valueChanged, this,
            Guarded([this](int step) { session_.SetVolumeStep(step); }));
    Timer1->start();
}

TfrmListen::~TfrmListen() {
    // The window may go without being closed (its owner ends): the film keeps its count.
    session_.EndPlayCountOverride();
}

// Returns false without showing a window when there is no film or no sentence to list, and
// otherwise true once the practice has been closed.
bool TfrmListen::Execute(PlayerSession& session, TSubTitle& subTitle,
                         const std::function<void(TfrmListen&)>& prepare) {
    if (!session.HasFilm())
        return false;
    ListenList list = ListenList::Build(subTitle, session.Duration());
    if (list.Empty())
        return false;
    // Without a parent: the play window may go while the practice runs (the film closes), and
    // the practice must end then.
    TfrmListen window(session, std::move(list));
    connect(&session, &PlayerSession::FilmClosing, &window, &QDialog::reject);
    // By now the constructor has already filled the window and begun the first sentence, but the
    // window is not shown yet.
    if (prepare)
        prepare(window);
    window.exec();
    return true;
}

// Button and timer handlers reach the film through this check, so a command after the film has
// closed throws. The clean-up in done and in the destructor uses session_ directly, because it
// must also run when the film is going away.
PlayerSession& TfrmListen::FilmSession() const {
    if (!session_.HasFilm())
        throw std::logic_error("the film has closed");
    return session_;
}

void TfrmListen::BuildWindow() {
    ListView1 = new QListWidget(this);
    ListView1->setObjectName("ListView1");
    // A sentence covers several rows, which are all selected together.
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont listFont(QStringLiteral("新細明體"));
    listFont.setPixelSize(16);
    ListView1->setFont(listFont);

    MLField1 = new TMLField(this);
    MLField1->setObjectName("MLField1");
    MLField1->SetMode(FD_mode(fdm_AutoRefresh) | fdm_Wrap);
    MLField1->setFixedHeight(FieldHeight);
    QFont fieldFont(QStringLiteral("MS Sans Serif"));
    fieldFont.setPixelSize(16);
    fieldFont.setBold(true);
    MLField1->setFont(fieldFont);

    auto* strip = new QWidget(this);
    strip->setFixedHeight(StripHeight);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, CloseMargin, 0);
    const auto tool = [this, strip, row](const char* name, const QString& hint,
                                         QStyle::StandardPixmap icon) {
        auto* button = new QToolButton(strip);
        button->setObjectName(name);
        button->setToolTip(hint);
        button->setIcon(style()->standardIcon(icon));
        button->setAutoRaise(true);
        row->addWidget(button);
        return button;
    };
    sbnPlay = tool("sbnPlay", QStringLiteral("播放"), QStyle::SP_MediaPlay);
    sbnPlay->setCheckable(true);
    sbnPlay->setChecked(true);
    sbnPrev = tool("sbnPrev", QStringLiteral("上一句"), QStyle::SP_MediaSkipBackward);
    sbnNext = tool("sbnNext", QStringLiteral("下一句"), QStyle::SP_MediaSkipForward);
    sbnRepeat = tool("sbnRepeat", QStringLiteral("重覆句子"), QStyle::SP_BrowserReload);
    sbnRepeat->setCheckable(true);
    row->addWidget(new QLabel(QStringLiteral("重覆次數:"), strip));
    sedTimes = new QSpinBox(strip);
    sedTimes->setObjectName("sedTimes");
    sedTimes->setRange(1, MaxTimes);
    sedTimes->setValue(InitialTimes);
    row->addWidget(sedTimes);
    const auto speaker = [this, strip, row](QStyle::StandardPixmap icon) {
        auto* picture = new QLabel(strip);
        picture->setPixmap(style()->standardIcon(icon).pixmap(16, 16));
        row->addWidget(picture);
    };
    speaker(QStyle::SP_MediaVolumeMuted);
    tbrVolumn = new QSlider(Qt::Horizontal, strip);
    tbrVolumn->setObjectName("tbrVolumn");
    tbrVolumn->setToolTip(QStringLiteral("聲音大小"));
    tbrVolumn->setRange(0, PlayerSession::VolumeSteps - 1);
    tbrVolumn->setFixedWidth(120);
    row->addWidget(tbrVolumn);
    speaker(QStyle::SP_MediaVolume);
    row->addStretch();
    bbnClose = new QToolButton(strip);
    bbnClose->setObjectName("bbnClose");
    bbnClose->setText(QStringLiteral("關閉"));
    bbnClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    bbnClose->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    row->addWidget(bbnClose);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(ListView1, 1);
    column->addWidget(MLField1);
    column->addWidget(strip);

    Timer1 = new QTimer(this);
    Timer1->setInterval(AdvanceInterval);
    connect(Timer1, &QTimer::timeout, this, Guarded(this, &TfrmListen::Timer1Timer));
    connect(ListView1, &QListWidget::itemClicked, this,
            Guarded([this](QListWidgetItem*) { PlaySentence(); }));
    connect(sbnPlay, &QToolButton::clicked, this, Guarded([this](bool) { sbnPlayClick(); }));
    connect(sbnPrev, &QToolButton::clicked, this, Guarded([this](bool) { sbnPrevClick(); }));
    connect(sbnNext, &QToolButton::clicked, this, Guarded([this](bool) { sbnNextClick(); }));
    connect(sbnRepeat, &QToolButton::clicked, this, Guarded([this](bool) { sbnRepeatClick(); }));
    connect(sedTimes, &QSpinBox::valueChanged, this, Guarded([this](int) { sedTimesChange(); }));
    connect(bbnClose, &QToolButton::clicked, this, &QDialog::reject);
    connect(MLField1, &TMLField::OnMouseDown, this,
            Guarded([this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                MLField1MouseDown(button, x, y);
            }));
}

void TfrmListen::FillList() {
    for (int i = 0; i < list_.Items.size(); ++i) {
        auto* item = new QListWidgetItem(Big5ToUnicode(list_.Items[i]), ListView1);
        // Each row carries its sentence number, so a selected row leads straight to its entry.
        item->setData(Qt::UserRole, list_.ItemSentence[static_cast<size_t>(i)]);
    }
}

// Plays the sentence of the topmost selected row and widens the selection to all its rows. With
// rows 0 to 3 in one sentence, a click on row 2 selects all four and plays from the sentence's
// start.
void TfrmListen::PlaySentence() {
    int first = -1;
    for (int i = 0; i < ListView1->count() && first < 0; ++i) {
        if (ListView1->item(i)->isSelected())
            first = i;
    }
    if (first < 0)
        return;
    const int k = ListView1->item(first)->data(Qt::UserRole).toInt();
    CurrentSentence = k;
    const ListenEntry& entry = list_.Entries[static_cast<size_t>(k)];
    for (int i = entry.FirstItem; i <= entry.LastItem; ++i) {
        ListView1->item(i)->setSelected(true);
        ListView1->scrollToItem(ListView1->item(i));
    }
    QList<QByteArray> lines;
    // Stops at the last English row, so the Chinese lines appear in the list but not in the field.
    for (int i = entry.FirstItem; i <= entry.LastEngItem; ++i)
        lines << list_.Items[i];
    // The joined text goes out with a picked word as its context, while the separate lines are
    // kept for laying out the field again.
    shownEnglish_ = lines.join("\r\n");
    shownLines_ = lines;
    ShowLines();

    FilmSession().PlaySpan(entry.StartTime, entry.EndTime);
}

// Lays out the kept lines afresh. Centring and word marks are applied to the field's runs, so they
// have to follow SetLines each time, and also when the markers or the width change.
void TfrmListen::ShowLines() {
    MLField1->SetLines(shownLines_);
    for (int i = 0; i < MLField1->RunCount(); ++i)
        MLField1->CenterRun(i);
    wordMarks_.Apply(*MLField1);
    MLField1->update();
}

void TfrmListen::SetWordMarks(WordMarker marker) {
    wordMarks_ = std::move(marker);
    ShowLines();
}

void TfrmListen::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The lines wrap and centre at the field's width, known only once the window is laid out.
    layout()->activate();
    ShowLines();
}

// Looks for the nearest listed sentence in the given direction, which must be 1 or -1. If
// sentences 4 and 5 have no rows, a step forward from 3 lands on 6. At either end of the list
// nothing is found, and the selection and the film are left alone.
void TfrmListen::Step(int direction) {
    const int count = static_cast<int>(list_.Entries.size());
    int found = -1;
    for (int i = CurrentSentence + direction; i >= 0 && i < count && found < 0; i += direction) {
        if (list_.Entries[static_cast<size_t>(i)].FirstItem != -1)
            found = i;
    }
    if (found < 0)
        return;
    // The old rows are deselected first because PlaySentence takes the topmost selected row: on a
    // step forward the old sentence lies above the new one and would be played again.
    const QList<QListWidgetItem*> selected = ListView1->selectedItems();
    if (!selected.isEmpty()) {
        const int shown = selected.front()->data(Qt::UserRole).toInt();
        const ListenEntry& old = list_.Entries[static_cast<size_t>(shown)];
        for (int i = old.FirstItem; i <= old.LastItem; ++i)
            ListView1->item(i)->setSelected(false);
    }
    // One row is enough; PlaySentence selects the rest.
    ListView1->item(list_.Entries[static_cast<size_t>(found)].FirstItem)->setSelected(true);
    PlaySentence();
}

void TfrmListen::sbnNextClick() {
    Step(1);
}

void TfrmListen::sbnPrevClick() {
    Step(-1);
}

// With the play button up, a film that is not running counts as paused and stays on its sentence.
// After the last sentence the step finds nothing, so the ticks have no effect.
void TfrmListen::Timer1Timer() {
    if (sbnPlay->isChecked() && FilmSession().State() != TActiveMovie::Running)
        sbnNextClick();
}

void TfrmListen::sbnPlayClick() {
    // The button has already changed over when clicked arrives, so this is the new state.
    if (sbnPlay->isChecked()) {
        sbnPlay->setToolTip(QStringLiteral("暫停"));
        FilmSession().Play();
    } else {
        sbnPlay->setToolTip(QStringLiteral("播放"));
        FilmSession().Pause();
    }
}

// Pressing the button makes each sentence play as often as the times box says, and releasing it
// returns to one play.
void TfrmListen::sbnRepeatClick() {
    if (sbnRepeat->isChecked()) {
        FilmSession().OverridePlayCount(sedTimes->value());
        if (sbnPlay->isChecked())
            FilmSession().Play();
    } else {
        FilmSession().OverridePlayCount(1);
    }
}

// A new number takes effect at once only while repeat is on; otherwise it is read when repeat is
// next pressed.
void TfrmListen::sedTimesChange() {
    if (sbnRepeat->isChecked())
        FilmSession().OverridePlayCount(sedTimes->value());
}

// The hit gives the run under the pointer and the offset in its text, from which the word is cut.
// Clicks beside the text or on a blank pick nothing.
void TfrmListen::MLField1MouseDown(Qt::MouseButton button, int x, int y) {
    if (button != Qt::LeftButton)
        return;
    const std::optional<RunHit> hit = MLField1->HitTest(x, y);
    if (!hit)
        return;
    const std::string word =
        SubtitleWordAt(std::string_view(hit->Run.Text, hit->Run.Len), hit->Offset);
    if (word.empty() || word == " ")
        return;
    emit WordPicked(QByteArray::fromStdString(word), shownEnglish_);
}

// Accepting, rejecting and closing the dialog all come through here. The timer goes first, since a
// later tick would find the film stopped with the play button still down and start the next
// sentence. The destructor ends the play count override once more, so ending it twice has to stay
// harmless.
void TfrmListen::done(int result) {
    Timer1->stop();
    session_.Stop();
    session_.EndPlayCountOverride();
    QDialog::done(result);
}

} // namespace tavora
