#pragma once

#include "dictionary/ListenBase.h"
#include "dictionary/ListenQuestion.h"

#include <QByteArray>
#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;

namespace tavora {

class PlayerSession;
class TMLField;
class TSubTitle;

// The listening test: plays a random sentence of the film while its text is covered and offers
// four written sentences, the true one and three with words swapped for similar ones from
// "listen.xdb". Counts right and wrong answers for as long as the window lives.
class TfrmTestting : public QDialog {
    Q_OBJECT
public:
    // Shown in place of the choices when no sentence of the film can be asked.
    static const QString NoQuestionText;
    // Shown instead once a question was asked and no other sentence can follow it.
    static const QString NoMoreQuestionsText;

    // The session's film must be open. The database is opened through the library given.
    TfrmTestting(PlayerSession& session, TSubTitle& subTitle, DictionaryLibrary& library,
                 const QString& databasePath,
                 TListenBase::MessageBox messageBox = TSearchEngine::ShowMessage,
                 QWidget* parent = nullptr);
    ~TfrmTestting() override;

    // Runs the test on the program folder's "listen.xdb" modally.
    static void Execute(PlayerSession& session, TSubTitle& subTitle, DictionaryLibrary& library,
                        const std::function<void(TfrmTestting&)>& prepare = {});

    // Makes the next question, or shows that there is none.
    void MakeQuestion();
    // The answer is uncovered and counted.
    void Answer(int choice); // 0..3, or -1 to give up
    void Reveal();
    void NextQuestion();
    void sbnPlaySoundClick();

    const std::optional<ListenQuestion>& Question() const { return question_; }
    TListenBase& Base() { return base_; }

    ListenRandom Random;
    int QuestionCount = 0;
    int RightCount = 0;
    int WrongCount = 0;
    int CorrectChoice = 0;
    bool AnsweredRight = false;
    int LastQuestionSentence = -1;

    QFrame* pnlAnswer;
    TMLField* lblAnswer;
    QToolButton* sbnNext;
    QLabel* pnlCover;
    QToolButton* sbnPlaySound;
    std::array<QToolButton*, 5> sbnChoice; // sbnA to sbnD, then sbnE (give up)
    std::array<QLabel*, 5> lblChoice;      // lblA to lblD, then lblE
    QLabel* lblNumber;
    QLabel* lblRight;
    QLabel* lblWrong;
    QLabel* lblCorrect;
    QLabel* lblShow;
    QSlider* tbrVolumn;
    QPushButton* bbnNext;
    QPushButton* BitBtn1;

signals:
    // An English word of the uncovered sentence was clicked: the word and the sentence (Big5).
    void WordPicked(const QByteArray& word, const QByteArray& sentence);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWindow();
    void CoverAnswer();
    void EnableChoices(bool on);
    void lblAnswerMouseDown(Qt::MouseButton button, int x, int y);
    // The session, while its film is open (the test cannot go on without it).
    PlayerSession& FilmSession() const;

    PlayerSession& session_;
    TSubTitle& subTitle_;
    TListenBase base_;
    std::optional<ListenQuestion> question_;
};

} // namespace tavora
