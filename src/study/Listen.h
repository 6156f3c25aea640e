#pragma once

#include "study/WordMarks.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <functional>
#include <vector>

class QListWidget;
class QSlider;
class QSpinBox;
class QTimer;
class QToolButton;

namespace tavora {

class PlayerSession;
class TMLField;
class TSubTitle;

// One sentence of the timeline as the practice lists it.
struct ListenEntry {
    int FirstItem = -1;   // first list item of the sentence; -1 when it is not listed
    int LastItem = -1;    // the empty item closing its block; -1 when not listed
    double StartTime = 0; // seconds
    double EndTime = 0;   // the next sentence's start, or the film's end for the last
    int LastEngItem = -1; // item of its last English line (listed sentences only)
};

// The list of the practice: one block per sentence with English text (its English lines, its
// Chinese lines, an empty line), every item naming its sentence.
struct ListenList {
    std::vector<ListenEntry> Entries; // one per sentence, in timeline order
    QList<QByteArray> Items;          // Big5 captions
    std::vector<int> ItemSentence;    // the sentence of each item

    // A sentence whose text cannot be read is left out of the list; its start still ends the
    // sentence before it.
    static ListenList Build(TSubTitle& subTitle, double duration);
    bool Empty() const { return Items.isEmpty(); }
};

// The listening practice: lists the film's sentences and plays them one at a time through the
// play window's control, each from its start to the next sentence's start, once or sedTimes
// times, then moves on by itself. Covers the whole screen.
class TfrmListen : public QDialog {
    Q_OBJECT
public:
    static constexpr int AdvanceInterval = 200; // milliseconds

    // The session's film must be open. The list is given already built and must not be empty.
    TfrmListen(PlayerSession& session, ListenList list, QWidget* parent = nullptr);
    ~TfrmListen() override;

    // Builds the list of the film and runs the practice modally. False (and nothing shown, the
    // film untouched) when the film has no sentence with English text.
    static bool Execute(PlayerSession& session, TSubTitle& subTitle,
                        const std::function<void(TfrmListen&)>& prepare = {});

    // Marks the learner's words in the sentence's English lines, the lines on display at once.
    void SetWordMarks(WordMarker marker);

    void PlaySentence();
    void sbnNextClick();
    void sbnPrevClick();
    void Timer1Timer();

    const ListenList& List() const { return list_; }
    int CurrentSentence = -1;

    QListWidget* ListView1;
    TMLField* MLField1;
    QToolButton* sbnPlay;
    QToolButton* sbnPrev;
    QToolButton* sbnNext;
    QToolButton* sbnRepeat;
    QSpinBox* sedTimes;
    QSlider* tbrVolumn;
    QToolButton* bbnClose;
    QTimer* Timer1;

signals:
    // An English word of the sentence was clicked: the word (Big5) and the sentence's English.
    void WordPicked(const QByteArray& word, const QByteArray& sentence);

protected:
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildWindow();
    void FillList();
    void ShowLines();
    void Step(int direction);
    void sbnPlayClick();
    void sbnRepeatClick();
    void sedTimesChange();
    void MLField1MouseDown(Qt::MouseButton button, int x, int y);
    // The session, while its film is open (the practice cannot go on without it).
    PlayerSession& FilmSession() const;

    PlayerSession& session_;
    ListenList list_;
    QByteArray shownEnglish_;
    QList<QByteArray> shownLines_;
    WordMarker wordMarks_;
};

} // namespace tavora
