/*
 * Runs a listening quiz on an open film: a sentence is played while its text lies under a cover,
 * and the user picks among four written versions or gives up. The constructor builds the window,
 * opens the word database and makes the first question; from then on control goes from Answer to
 * Reveal, then to NextQuestion, which covers the panel again and calls MakeQuestion. question_
 * holds the current question and is empty when nothing can be asked. Whether it still awaits an
 * answer is kept only in the enabled state of the choice buttons, which EnableChoices switches.
 */
#include "dictionary/Testting.h"

#include "core/PlayerSession.h"
#include "platform/Big5.h"
#include "platform/ErrorReport.h"
#include "platform/MessagePump.h"
#include "platform/ProgramDir.h"
#include "study/MLField.h"
#include "study/SubTitle.h"
#include "study/SubtitleWord.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <chrono>
#include <stdexcept>

namespace tavora {

namespace {

constexpr int ClientWidth = 598;
constexpr int ClientHeight = 391;
constexpr int AnswerHeight = 96;
constexpr int ChoiceRow = 33;

QLabel* NewLabel(const QString& text, QWidget* parent, const QColor& colour = {}) {
    auto* label = new QLabel(text, parent);
    if (colour.isValid())
        label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    return label;
}

} // namespace

const QString TfrmTestting::NoQuestionText = QStringLiteral("這部影片沒有可以出題的句子。");
const QString TfrmTestting::NoMoreQuestionsText = QStringLiteral("這部影片沒有新的題目了。");

TfrmTestting::TfrmTestting(PlayerSession& session, TSubTitle& subTitle, DictionaryLibrary& library,
                           const QString& databasePath, TListenBase::MessageBox messageBox,
                           QWidget* parent)
    : QDialog(parent), session_(session), subTitle_(subTitle),
      base_(library, std::move(messageBox)) {
    Random.seed(static_cast<ListenRandom::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    setObjectName("TfrmTestting");
    setWindowTitle(QStringLiteral("聽力測驗"));
    setFixedSize(ClientWidth, ClientHeight);
    BuildWindow();
    // The slider is set before its signal is connected, so that taking over the session's volume
    // does not write it back. BuildWindow must come first, since it creates the slider.
    tbrVolumn->setValue(session_.VolumeStep());
    connect(tbrVolumn, &QSlider::valueChanged, this,
            Guarded([this](int step) { session_.SetVolumeStep(step); }));
    // MakeQuestion tests whether the database is open, so this comes first. If it stays closed,
    // the window still appears, with NoQuestionText in place of the choices.
    base_.Open(databasePath);
    MakeQuestion();
}

TfrmTestting::~TfrmTestting() = default;

void TfrmTestting::Execute(PlayerSession& session, TSubTitle& subTitle, DictionaryLibrary& library,
                           const std::function<void(TfrmTestting&)>& prepare) {
    if (!session.HasFilm())
        return;
    // Without a parent: the play window, and the subtitles with it, may go while the test runs
    // (the film closes), and the test must end then.
    TfrmTestting window(session, subTitle, library, ProgramDir() + "listen.xdb",
                        TSearchEngine::ShowMessage);
    connect(&session, &PlayerSession::FilmClosing, &window, &QDialog::reject);
    // prepare gets a window whose first question has already been tried, before exec starts the
    // event loop.
    if (prepare)
        prepare(window);
    window.exec();
}

// Called at each use of the film, which can close while the test runs; a call that comes too late
// ends in the exception, not in a command to a session without a film.
PlayerSession& TfrmTestting::FilmSession() const {
    if (!session_.HasFilm())
        throw std::logic_error("the film has closed");
    return session_;
}

void TfrmTestting::BuildWindow() {
    pnlAnswer = new QFrame(this);
    pnlAnswer->setObjectName("pnlAnswer");
    pnlAnswer->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlAnswer->setGeometry(5, 5, ClientWidth - 10, AnswerHeight);
    pnlAnswer->installEventFilter(this);

    // Made before lblAnswer, whose width depends on this button: the panel is 588 wide, so the
    // button starts at 548 and the text gets 528.
    sbnNext = new QToolButton(pnlAnswer);
    sbnNext->setObjectName("sbnNext");
    sbnNext->setToolTip(QStringLiteral("下一題"));
    sbnNext->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    sbnNext->setGeometry(pnlAnswer->width() - 40, (AnswerHeight - 32) / 2, 32, 32);

    lblAnswer = new TMLField(pnlAnswer);
    lblAnswer->setObjectName("lblAnswer");
    lblAnswer->SetMode(FD_mode(fdm_AutoRefresh) | fdm_Wrap);
    QFont answerFont(QStringLiteral("新細明體"));
    answerFont.setPixelSize(16);
    answerFont.setBold(true);
    lblAnswer->setFont(answerFont);
    lblAnswer->setGeometry(10, 3, sbnNext->x() - 20, AnswerHeight - 6);

    pnlCover = new QLabel(QStringLiteral("The Answer is..."), pnlAnswer);
    pnlCover->setObjectName("pnlCover");
    pnlCover->setToolTip(QStringLiteral("正確答案"));
    pnlCover->setAlignment(Qt::AlignCenter);
    pnlCover->setAutoFillBackground(true);
    QFont coverFont(QStringLiteral("MS Sans Serif"));
    coverFont.setPixelSize(32);
    coverFont.setBold(true);
    pnlCover->setFont(coverFont);
    pnlCover->setStyleSheet(QStringLiteral("color: blue; background: palette(window);"));
    pnlCover->installEventFilter(this);
    CoverAnswer();

    sbnPlaySound = new QToolButton(this);
    sbnPlaySound->setObjectName("sbnPlaySound");
    sbnPlaySound->setText(QStringLiteral("重播題目"));
    sbnPlaySound->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    sbnPlaySound->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    sbnPlaySound->setGeometry(5, 107, 100, 26);
    NewLabel(QStringLiteral("請選擇您的答案:"), this)->setGeometry(115, 107, 200, 26);

    auto* panel1 = new QFrame(this);
    panel1->setObjectName("Panel1");
    panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel1->setGeometry(5, 138, ClientWidth - 10, 5 * ChoiceRow + 8);
    const char* names[] = {"A", "B", "C", "D", "E"};
    // Row i starts at 4 + 33 * i: 4, 37, 70, 103 and 136 in a panel 173 high. The text of the
    // fifth row is set once, after the loop, because MakeQuestion refills only the first four.
    for (int i = 0; i < 5; ++i) {
        auto* button = new QToolButton(panel1);
        button->setObjectName(QStringLiteral("sbn") + names[i]);
        button->setText(names[i]);
        button->setToolTip(i < 4 ? QStringLiteral("答案") + names[i] : QStringLiteral("下一題"));
        button->setGeometry(5, 4 + i * ChoiceRow, 28, 28);
        auto* label = new QLabel(panel1);
        label->setObjectName(QStringLiteral("lbl") + names[i]);
        label->setWordWrap(true);
        label->setGeometry(40, 4 + i * ChoiceRow, panel1->width() - 45, ChoiceRow - 2);
        sbnChoice[static_cast<size_t>(i)] = button;
        lblChoice[static_cast<size_t>(i)] = label;
        // The row index is the answer; row 4 sends -1 instead, which equals no row, so giving up
        // is counted as wrong.
        connect(button, &QToolButton::clicked, this,
                Guarded([this, i](bool) { Answer(i < 4 ? i : -1); }));
    }
    lblChoice[4]->setText(QStringLiteral("抱歉! 我放棄."));

    const int scoreTop = panel1->y() + panel1->height() + 6;
    lblNumber = NewLabel(QStringLiteral("第 0 題"), this, Qt::blue);
    lblNumber->setObjectName("lblNumber");
    lblNumber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblNumber->setGeometry(5, scoreTop, 80, 22);
    NewLabel(QStringLiteral("答對:"), this, Qt::darkGreen)->setGeometry(100, scoreTop, 40, 22);
    lblRight = NewLabel(QString(), this);
    lblRight->setObjectName("lblRight");
    lblRight->setGeometry(140, scoreTop, 50, 22);
    NewLabel(QStringLiteral("答錯:"), this, Qt::red)->setGeometry(200, scoreTop, 40, 22);
    lblWrong = NewLabel(QString(), this);
    lblWrong->setObjectName("lblWrong");
    lblWrong->setGeometry(240, scoreTop, 50, 22);
    NewLabel(QStringLiteral("正確率:"), this, Qt::blue)->setGeometry(300, scoreTop, 55, 22);
    lblCorrect = NewLabel(QString(), this);
    lblCorrect->setObjectName("lblCorrect");
    lblCorrect->setGeometry(355, scoreTop, 70, 22);
    lblShow = new QLabel(this);
    lblShow->setObjectName("lblShow");
    lblShow->setAlignment(Qt::AlignCenter);
    QFont showFont(QStringLiteral("新細明體"));
    showFont.setPixelSize(21);
    showFont.setBold(true);
    lblShow->setFont(showFont);
    lblShow->setAutoFillBackground(true);
    lblShow->setGeometry(435, scoreTop - 2, ClientWidth - 440, 28);

    const int bottom = ClientHeight - 34;
    auto speaker = [this, bottom](QStyle::StandardPixmap icon, int x) {
        auto* picture = new QLabel(this);
        picture->setPixmap(style()->standardIcon(icon).pixmap(16, 16));
        picture->setGeometry(x, bottom + 5, 16, 16);
    };
    speaker(QStyle::SP_MediaVolumeMuted, 5);
    tbrVolumn = new QSlider(Qt::Horizontal, this);
    tbrVolumn->setObjectName("tbrVolumn");
    tbrVolumn->setToolTip(QStringLiteral("聲音大小"));
    tbrVolumn->setRange(0, PlayerSession::VolumeSteps - 1);
    tbrVolumn->setGeometry(25, bottom, 150, 26);
    speaker(QStyle::SP_MediaVolume, 180);
    bbnNext = new QPushButton(QStringLiteral("下一題"), this);
    bbnNext->setObjectName("bbnNext");
    bbnNext->setGeometry(ClientWidth - 200, bottom - 2, 95, 30);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                              QStringLiteral("關閉"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(ClientWidth - 100, bottom - 2, 95, 30);

    lblRight->setText(QStringLiteral("0"));
    lblWrong->setText(QStringLiteral("0"));
    lblCorrect->setText(QStringLiteral("0.00%"));

    connect(sbnNext, &QToolButton::clicked, this, Guarded([this](bool) { NextQuestion(); }));
    connect(bbnNext, &QPushButton::clicked, this, Guarded([this](bool) { NextQuestion(); }));
    connect(sbnPlaySound, &QToolButton::clicked, this,
            Guarded([this](bool) { sbnPlaySoundClick(); }));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(lblAnswer, &TMLField::OnMouseDown, this,
            Guarded([this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                lblAnswerMouseDown(button, x, y);
            }));
}

// The cover fills the whole panel and is raised above lblAnswer and sbnNext, so until Reveal moves
// it away it also takes the mouse clicks meant for them.
void TfrmTestting::CoverAnswer() {
    pnlCover->setGeometry(0, 0, pnlAnswer->width(), pnlAnswer->height());
    pnlCover->raise();
}

// The choices and bbnNext are enabled in turn, so the user can either answer or go on. Answer and
// eventFilter read the state of sbnChoice[0] to learn whether the question is still open.
void TfrmTestting::EnableChoices(bool on) {
    for (QToolButton* button : sbnChoice)
        button->setEnabled(on);
    bbnNext->setEnabled(!on);
}

void TfrmTestting::MakeQuestion() {
    const AlternativeFinder alternatives = [this](const std::string& word) {
        return base_.FindAlternatives(word, Random);
    };
    // With the database closed no sentence is looked for and the film is not touched.
    // LastQuestionSentence goes in as the sentence asked last, or -1 before the first question.
    question_ = base_.IsOpen() ? FindQuestion(subTitle_, FilmSession().Duration(),
                                              LastQuestionSentence, alternatives, Random)
                               : std::nullopt;
    if (!question_) {
        // Nothing can be asked: say so where the choices stand; only closing is left.
        lblAnswer->Clear();
        lblAnswer->Changed();
        for (int i = 0; i < 4; ++i)
            lblChoice[static_cast<size_t>(i)]->clear();
        // A value below 0 means that this window has not asked anything yet; after a first
        // question the message speaks of no new ones instead.
        lblChoice[0]->setText(LastQuestionSentence < 0 ? NoQuestionText : NoMoreQuestionsText);
        lblChoice[0]->setStyleSheet(QString());
        EnableChoices(false);
        // EnableChoices(false) has just enabled this button, so it has to be disabled after that
        // call.
        bbnNext->setEnabled(false);
        sbnNext->setEnabled(false);
        sbnPlaySound->setEnabled(false);
        return;
    }
    LastQuestionSentence = question_->Sentence;
    AnsweredRight = false;
    CorrectChoice = question_->Choices.Correct;
    FilmSession().SetSelection(question_->Start, question_->End);
    PumpMessages();
    lblAnswer->Clear();
    lblAnswer->SetLines({question_->English, question_->Chinese});
    for (int i = 0; i < 4; ++i) {
        QLabel* label = lblChoice[static_cast<size_t>(i)];
        // The choice texts are Big5, while a QLabel takes Unicode. The style is cleared too, since
        // Reveal leaves the true sentence red.
        label->setText(Big5ToUnicode(
            QByteArray::fromStdString(question_->Choices.Texts[static_cast<size_t>(i)])));
        label->setStyleSheet(QString());
    }
    ++QuestionCount;
    lblNumber->setText(QStringLiteral("第 %1 題").arg(QuestionCount));
    EnableChoices(true);
    sbnPlaySoundClick();
}

void TfrmTestting::sbnPlaySoundClick() {
    if (!question_)
        return;
    PlayerSession& session = FilmSession();
    session.Stop();
    PumpMessages();
    session.Play();
}

void TfrmTestting::Answer(int choice) {
    // A question counts once: Reveal disables the choices, so a further answer is ignored until
    // MakeQuestion enables them again.
    if (!question_ || !sbnChoice[0]->isEnabled())
        return;
    AnsweredRight = choice == CorrectChoice;
    Reveal();
}

void TfrmTestting::Reveal() {
    if (AnsweredRight) {
        lblShow->setText(QStringLiteral("答對了!"));
        lblShow->setStyleSheet(QStringLiteral("color: blue; background: yellow;"));
    } else {
        lblShow->setText(QStringLiteral("答錯了!"));
        lblShow->setStyleSheet(QStringLiteral("color: red; background: yellow;"));
    }
    for (int i = 0; i < 4; ++i)
        lblChoice[static_cast<size_t>(i)]->setStyleSheet(
            i == CorrectChoice ? QStringLiteral("color: red;") : QString());
    EnableChoices(false);
    // At x 598, past the panel's width of 588, the cover is clipped away by its parent. It is
    // moved and not hidden, so CoverAnswer only has to put it back in place.
    pnlCover->move(pnlAnswer->width() + 10, 0);
    ++(AnsweredRight ? RightCount : WrongCount);
    lblRight->setText(QString::number(RightCount));
    lblWrong->setText(QString::number(WrongCount));
    // The share is taken of the questions asked, this one included, so the divisor is at least 1
    // when Answer calls: 2 right out of 3 gives 66.67%.
    lblCorrect->setText(QString::number(100.0 * RightCount / QuestionCount, 'f', 2) + "%");
}

void TfrmTestting::NextQuestion() {
    // The cover goes back before MakeQuestion puts the new sentence into the panel; otherwise the
    // answer could be read while it is played.
    CoverAnswer();
    PumpMessages();
    MakeQuestion();
    lblShow->clear();
    lblShow->setStyleSheet(QString());
    pnlCover->move(0, 0);
}

void TfrmTestting::lblAnswerMouseDown(Qt::MouseButton button, int x, int y) {
    if (button != Qt::LeftButton || !question_)
        return;
    // A click beside the text, or where no word is found, asks for the next question; a click on a
    // word reports it and leaves the question as it is.
    const std::optional<RunHit> hit = lblAnswer->HitTest(x, y);
    if (!hit) {
        NextQuestion();
        return;
    }
    const std::string word =
        SubtitleWordAt(std::string_view(hit->Run.Text, hit->Run.Len), hit->Offset);
    if (word.empty()) {
        NextQuestion();
        return;
    }
    // A single space is told apart from the empty result: such a click neither picks a word nor
    // moves on.
    if (word == " ")
        return;
    emit WordPicked(QByteArray::fromStdString(word), question_->English);
}

bool TfrmTestting::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // A press on the cover of an open question gives up. Returning true also ends the press
        // here; if the label passed it on to its parent pnlAnswer, the test below would go
        // straight to the next question.
        if (watched == pnlCover && question_ && sbnChoice[0]->isEnabled()) {
            RunGuarded([this] { Answer(-1); });
            return true;
        }
        if (watched == pnlAnswer && question_) {
            RunGuarded([this] { NextQuestion(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tavora
