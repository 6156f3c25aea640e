// The listening practice started from the classroom play window's sbnListen, on the real playback
// control (audio "null") with the play window's subtitle fixtures: "steps" lists 0.3 s, 0.9 s and
// 2.1 s; its sentences at 1.5 s and 1.8 s have Chinese only.
#include "study/Listen.h"

#include "QuietHost.h"
#include "SubtitleFiles.h"
#include "TestSupport.h"
#include "WidgetLookup.h"
#include "core/Discovery.h"
#include "core/PlayWindowHost.h"
#include "core/PlayerSession.h"
#include "core/Startup.h"
#include "media/ActiveMovie.h"
#include "platform/MessagePump.h"
#include "platform/Registry.h"
#include "study/MLField.h"
#include "study/PlayW.h"
#include "study/SubTitle.h"
#include "study/SubtitlePanel.h"
#include "study/SubtitleSwitches.h"

#include <QApplication>
#include <QListWidget>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace tavora;

namespace {

// Milliseconds, the unit that the QTRY macros and qWaitFor take. Follow allows four times as much,
// 80 s, because it waits for several sentences to play rather than for one change of state.
constexpr int kWait = 20000;
const QString Film = QStringLiteral(TAVORA_MEDIA_FIXTURES_DIR "/film.mpg");

using test::QuietHost;

// One sentence as the practice played it: its selection and how often the film went back to its
// start while it was the current sentence.
struct Played {
    // An index that also counts the Chinese-only sentences, so a full run through "steps" records
    // 0, 1 and 4.
    int Sentence;
    // Start and End are read from the film's selection when the sentence is first seen, in
    // seconds.
    double Start;
    double End;
    // Counts the jumps back, not the plays: a sentence played twice has 1 here.
    int Repeats = 0;
};

} // namespace

class ListenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SubtitleSwitches> switches_;
    // The session's window factory refers to host_ and *switches_. Members are destroyed in
    // reverse order, so session_ has to stay declared after both.
    QuietHost host_;
    std::unique_ptr<PlayerSession> session_;

    // Null when the session's window is not a TfrmPlayWindow; the tests use the result unchecked,
    // after OpenFilm.
    TfrmPlayWindow* Play() const { return qobject_cast<TfrmPlayWindow*>(session_->PlayWindow()); }

    // Points the film's registry entry at another subtitle fixture. A second call overwrites the
    // first, which is how a test replaces the "steps" that init registered; it has to do so before
    // OpenFilm.
    void Register(const QString& name) {
        Registry registry;
        QVERIFY(registry.OpenKey(FilmRegistryKey(FilmKeyOf(Film)), true));
        registry.WriteString(
            "SubTitle", test::SubtitlesInFilmsFolder(TAVORA_PLAYWINDOW_FIXTURES_DIR "/" + name));
        registry.WriteString("Title", "Steps");
    }

    // Returns once the film is really running, so that a test can start the practice or read the
    // duration without racing the opening of the file.
    void OpenFilm() {
        session_->Open(Film);
        QTRY_VERIFY_WITH_TIMEOUT(session_->MediaControlsEnabled(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(Play()->Movie()->CurrentState(), int(TActiveMovie::Running),
                                  kWait);
    }

    // Presses sbnListen and runs the script on the practice once it shows; the practice is closed
    // after the script whatever happened in it.
    void Practise(const std::function<void(TfrmListen&)>& script) {
        // The click on sbnListen below returns only when the modal practice has closed. The script
        // therefore has to run from this timer, inside the practice's own event loop.
        bool ran = false;
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&] {
            auto* practice = qobject_cast<TfrmListen*>(QApplication::activeModalWidget());
            if (!practice || ran)
                return;
            // Set before the script starts: scripts wait with Follow or the QTRY macros, which
            // process events, and a further tick would otherwise run the script a second time
            // inside itself.
            ran = true;
            watch.stop();
            script(*practice);
            // A failed check in the script returns from the script alone, so this line is still
            // reached. Without it the modal loop would go on and the test would hang.
            practice->bbnClose->click();
        });
        watch.start();
        test::Child<QToolButton>(Play(), "sbnListen")->click();
        // False when the click came back without a practice having shown; the checks in the script
        // would then have been skipped unnoticed.
        QVERIFY(ran);
    }

    // Follows the practice until it rests on its last listed sentence; nothing when it never does.
    static QList<Played> Follow(TfrmListen& practice, TActiveMovie& movie) {
        QList<Played> played;
        // Adds an entry only when the current sentence differs from the last one recorded. It can
        // thus be called from the start, from each position change and from the polling below
        // without making duplicates.
        auto record = [&] {
            if (played.isEmpty() || played.back().Sentence != practice.CurrentSentence)
                played << Played{practice.CurrentSentence, movie.SelectionStart(),
                                 movie.SelectionEnd()};
        };
        record();
        const auto connection = QObject::connect(
            &movie, &TActiveMovie::OnPositionChange, &practice, [&](double from, double to) {
                // Recording first makes played.back() the current sentence, so a jump is counted
                // for the sentence it belongs to.
                record();
                // Going from 0.9 back to 0.3 is a repeat of sentence 0; moving on from 1.5 to 2.1
                // goes forward and is not counted. qFuzzyCompare compares relatively and is of no
                // use around zero, which is fine here as the starts are 0.3, 0.9 and 2.1.
                if (to < from && qFuzzyCompare(to, played.back().Start))
                    ++played.back().Repeats;
            });
        const bool rested = QTest::qWaitFor(
            [&] {
                record();
                // Index 4 is the last sentence with English in "steps", so Follow fits that
                // fixture alone. The film must also have stopped, or the last sentence could still
                // have repeats to come.
                return practice.CurrentSentence == 4 &&
                       movie.CurrentState() != TActiveMovie::Running;
            },
            4 * kWait);
        // The lambda refers to locals of this function, and the practice lives on after the
        // return, so the connection must not outlast this call.
        QObject::disconnect(connection);
        if (!rested)
            played.clear(); // the practice never came to rest
        return played;
    }

private slots:
    void initTestCase() { test::UseCLocale(); }

    void init() {
        // Each test starts from an empty settings key, so nothing an earlier test stored there
        // carries over.
        Registry().DeleteKey(SettingsKey);
        QVERIFY(Registry().OpenKey(SettingsKey, true));
        // Startup is global; its flags and the film's subtitle entry are set before the session
        // and its play window are made.
        Startup.ClassroomMode = true;
        Startup.StudyFeatures = true;
        Register("steps");
        switches_ = std::make_unique<SubtitleSwitches>();
        session_ = std::make_unique<PlayerSession>([this](PlayerSession& session) {
            return new TfrmPlayWindow(session, host_, *switches_);
        });
    }

    void cleanup() {
        // The session goes while the switches its window refers to still exist; the next init
        // replaces them.
        session_.reset();
        PumpMessages();
    }

    void listsOneBlockPerSentenceWithEnglish() {
        TSubTitle subTitle;
        subTitle.Open(TAVORA_PLAYWINDOW_FIXTURES_DIR "/steps");
        QCOMPARE(subTitle.Load(), 5);
        // The second argument is the time at which the last sentence ends, since no later sentence
        // gives one.
        const ListenList list = ListenList::Build(subTitle, 3.0);
        QCOMPARE(list.Entries.size(), size_t(5));
        QCOMPARE(list.Items.size(), 9);
        // English, Chinese, empty line; the Chinese-only sentences are not listed.
        const int first[] = {0, 3, -1, -1, 6};
        // Unlisted sentences keep their place in Entries with -1 for both items, so an entry's
        // index stays the sentence's index. The last item of a block is its empty line: items 0 to
        // 2 are English, Chinese and empty.
        const int last[] = {2, 5, -1, -1, 8};
        // A sentence ends where the next one starts, even if that one is not listed: sentence 1
        // ends at 1.5, the start of a Chinese-only sentence, not at 2.1.
        const double ends[] = {0.9, 1.5, 1.8, 2.1, 3.0};
        for (int i = 0; i < 5; ++i) {
            const ListenEntry& entry = list.Entries[size_t(i)];
            QCOMPARE(entry.FirstItem, first[i]);
            QCOMPARE(entry.LastItem, last[i]);
            QCOMPARE(entry.EndTime, ends[i]);
        }
        // Of the block 6 to 8 only item 6 is English, so the first and the last English item are
        // the same.
        QCOMPARE(list.Entries[4].LastEngItem, 6);
        QCOMPARE(list.Items[3], QByteArray("Two coffees, please."));
        QVERIFY(list.Items[5].isEmpty());
        // Leads from a row of the list back to its sentence: row 7, a Chinese line, gives 4.
        QCOMPARE(list.ItemSentence, std::vector<int>({0, 0, 0, 1, 1, 1, 4, 4, 4}));
        // A timeline without sentences lists nothing: the practice does not open.
        TSubTitle none;
        QVERIFY(ListenList::Build(none, 3.0).Empty());
    }

    // A line break that ends a text starts no line of its own.
    void linesEndingInABreakAddNoItem_data() {
        QTest::addColumn<QByteArray>("english");
        QTest::addColumn<QByteArray>("chinese");
        QTest::addColumn<QList<QByteArray>>("items");
        // Without Chinese the block has no line for it, just the English and the closing empty
        // line.
        QTest::newRow("CR LF") << QByteArray("Hello.\r\n") << QByteArray()
                               << QList<QByteArray>{"Hello.", ""};
        QTest::newRow("LF") << QByteArray("Hello.\n") << QByteArray("Ni hao.\n")
                            << QList<QByteArray>{"Hello.", "Ni hao.", ""};
        // The break inside the English splits it into two items while the one at the end adds
        // none: two English, one Chinese and one empty make four.
        QTest::newRow("two lines, CR LF") << QByteArray("One,\r\ntwo.\r\n") << QByteArray("Yi.\r\n")
                                          << QList<QByteArray>{"One,", "two.", "Yi.", ""};
        QTest::newRow("no break") << QByteArray("One,\r\ntwo.") << QByteArray("Yi.")
                                  << QList<QByteArray>{"One,", "two.", "Yi.", ""};
    }
    void linesEndingInABreakAddNoItem() {
        QFETCH(QByteArray, english);
        QFETCH(QByteArray, chinese);
        QFETCH(QList<QByteArray>, items);
        SubtitleFiles files;
        files.AddRecord(0.5, files.AddEnglish(english), files.AddChinese(chinese));
        TSubTitle subTitle;
        subTitle.Open(files.Write());
        QCOMPARE(subTitle.Load(), 1);
        const ListenList list = ListenList::Build(subTitle, 3.0);
        QCOMPARE(list.Items, items);
        // The block reaches to the closing empty line; two items give a LastItem of 1.
        QCOMPARE(list.Entries[0].LastItem, int(items.size()) - 1);
    }

    void playHintSaysPlayAtStart() {
        OpenFilm();
        Practise([](TfrmListen& practice) {
            QVERIFY(practice.sbnPlay->isChecked());
            // The hint reads "play". The same text is expected in stepsPauseAndVolume after the
            // button has been let up.
            QCOMPARE(practice.sbnPlay->toolTip(), QString("播放"));
        });
    }

    void playsEachSentenceToTheNextAndAdvancesByItself() {
        OpenFilm();
        TfrmPlayWindow* window = Play();
        TActiveMovie* movie = window->Movie();
        // Taken before the practice opens, to check both the end of the last sentence and the
        // selection restored afterwards.
        const double duration = movie->Duration();
        Practise([&](TfrmListen& practice) {
            // While the practice is open the play window is hidden and its timer stands still;
            // both must be back after closing.
            QVERIFY(!window->isVisible());
            QVERIFY(!test::Child<QTimer>(window, "Timer1")->isActive());
            QCOMPARE(practice.windowTitle(), QString("聽力練習"));
            QCOMPARE(practice.size(), practice.screen()->size());
            QCOMPARE(movie->PlayCount(), 1);
            QCOMPARE(practice.CurrentSentence, 0);
            // The whole English sentence fits on one line of the field, hence a single run.
            QCOMPARE(practice.MLField1->RunCount(), 1);
            QCOMPARE(
                QByteArray(practice.MLField1->Runs()[0].Text, practice.MLField1->Runs()[0].Len),
                QByteArray("Good morning, I can't stop."));
            // From here the test presses nothing: moving from sentence to sentence is the
            // practice's own doing.
            const QList<Played> played = Follow(practice, *movie);
            QCOMPARE(played.size(), 3);
            QCOMPARE(played[0].Sentence, 0);
            QCOMPARE(played[0].Start, 0.3);
            QCOMPARE(played[0].End, 0.9);
            QCOMPARE(played[1].Sentence, 1);
            QCOMPARE(played[1].Start, 0.9);
            QCOMPARE(played[1].End, 1.5);
            // Sentences 2 and 3 have no English, so the practice jumps from 1.5 to 2.1.
            QCOMPARE(played[2].Sentence, 4);
            QCOMPARE(played[2].Start, 2.1);
            QCOMPARE(played[2].End, duration);
            for (const Played& sentence : played)
                QCOMPARE(sentence.Repeats, 0);
            // The block of the sentence is selected, nothing else.
            QCOMPARE(practice.ListView1->selectedItems().size(), 3);
            // Rows 6 to 8 are the block of sentence 4; its first row together with the count of
            // three shows that the earlier blocks were deselected.
            QVERIFY(practice.ListView1->item(6)->isSelected());
            // At the last sentence the step finds nothing.
            practice.sbnNext->click();
            QCOMPARE(practice.CurrentSentence, 4);
        });
        QVERIFY(window->isVisible());
        QVERIFY(test::Child<QTimer>(window, "Timer1")->isActive());
        // Closing gives the film its full range back; otherwise the play window would stay
        // confined to the last sentence.
        QCOMPARE(movie->SelectionStart(), 0.0);
        QCOMPARE(movie->SelectionEnd(), duration);
        QCOMPARE(movie->PlayCount(), 1);
    }

    // The play window's word marks mark its English sentence and the practice's lines alike.
    void wordMarksReachTheSentenceAndThePractice() {
        OpenFilm();
        Play()->SetWordMarks(
            [](std::string_view word) {
                // Returning nullopt leaves a word unmarked; "morning" occurs in sentence 0, the
                // one the practice opens with.
                return word == "morning" ? std::optional(WordStatus::Learning) : std::nullopt;
            },
            false);
        const auto* sentence = test::Child<TMLField>(Play(), "lblSubTitle");
        // The first sentence starts at 0.3 s, so the label may still be empty when the film has
        // just begun to run.
        QTRY_COMPARE_WITH_TIMEOUT(sentence->Marks().size(), size_t(1), kWait);
        QCOMPARE(sentence->Marks()[0].Color, QColor(LearningWordColor));
        Practise([](TfrmListen& practice) {
            QCOMPARE(practice.CurrentSentence, 0);
            QCOMPARE(practice.MLField1->Marks().size(), size_t(1));
            QCOMPARE(practice.MLField1->Marks()[0].Color, QColor(LearningWordColor));
        });
    }

    void repeatPlaysEverySentenceSedTimesTimes() {
        OpenFilm();
        TfrmPlayWindow* window = Play();
        TActiveMovie* movie = window->Movie();
        Practise([&](TfrmListen& practice) {
            practice.sbnRepeat->click();
            // Three is what sedTimes holds before the test changes it; a new value reaches the
            // film at once, without another click on sbnRepeat.
            QCOMPARE(movie->PlayCount(), 3);
            practice.sedTimes->setValue(2);
            QCOMPARE(movie->PlayCount(), 2);
            // Starts over on the first sentence, now twice each.
            practice.ListView1->clearSelection();
            // Row 1 is the Chinese line of sentence 0; PlaySentence goes by the selected row, and
            // a line in either language will do.
            practice.ListView1->item(1)->setSelected(true);
            practice.PlaySentence();
            const QList<Played> played = Follow(practice, *movie);
            QCOMPARE(played.size(), 3);
            for (const Played& sentence : played)
                QCOMPARE(sentence.Repeats, 1);
            // Letting the button up returns to a single play per sentence, though sedTimes still
            // holds 2.
            practice.sbnRepeat->click();
            QCOMPARE(movie->PlayCount(), 1);
        });
        QCOMPARE(movie->PlayCount(), 1);
    }

    void nothingToPractiseBringsThePlayWindowBack() {
        Register("chinese");
        OpenFilm();
        TfrmPlayWindow* window = Play();
        bool opened = false;
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&] {
            if (auto* practice = qobject_cast<TfrmListen*>(QApplication::activeModalWidget())) {
                opened = true;
                // Closes a practice that should not have opened; the click below would otherwise
                // not return and the test would hang instead of failing.
                practice->reject();
            }
        });
        watch.start();
        // The button does not tell beforehand that there is nothing to practise; that is found out
        // on the click.
        QVERIFY(test::Child<QToolButton>(window, "sbnListen")->isEnabled());
        test::Child<QToolButton>(window, "sbnListen")->click();
        QVERIFY(!opened);
        QVERIFY(window->isVisible());
        QVERIFY(test::Child<QTimer>(window, "Timer1")->isActive());
        QCOMPARE(window->Movie()->CurrentState(), int(TActiveMovie::Running));
        QCOMPARE(window->Movie()->SelectionEnd(), window->Movie()->Duration());
    }

    void stepsPauseAndVolume() {
        OpenFilm();
        TfrmPlayWindow* window = Play();
        TActiveMovie* movie = window->Movie();
        // Words clicked in the practice are reported through the play window's signal, so the spy
        // sits there.
        QSignalSpy words(window, &TfrmPlayWindow::StudyWordPicked);
        Practise([&](TfrmListen& practice) {
            practice.sbnPlay->click();
            QCOMPARE(practice.sbnPlay->toolTip(), QString("播放"));
            QCOMPARE(movie->CurrentState(), int(TActiveMovie::Paused));
            // At the first sentence the step back finds nothing and the sentence stays.
            practice.sbnPrev->click();
            QCOMPARE(practice.CurrentSentence, 0);
            // The step plays the new sentence even though the play button is up; the wait below is
            // for its end.
            practice.sbnNext->click();
            QCOMPARE(practice.CurrentSentence, 1);
            QCOMPARE(movie->SelectionStart(), 0.9);
            // With the play button up the practice stays on the sentence.
            QTRY_VERIFY_WITH_TIMEOUT(movie->CurrentState() != TActiveMovie::Running, kWait);
            // Three times the advance interval, so that a practice that wrongly went on would have
            // had time to do it.
            QTest::qWait(3 * TfrmListen::AdvanceInterval);
            QCOMPARE(practice.CurrentSentence, 1);
            // Clicking a Chinese line plays its sentence; the field shows the English.
            QListWidget& list = *practice.ListView1;
            // Row 7 is the second line of the block 6 to 8, so this also shows that a click on one
            // row selects the whole block.
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                              list.visualItemRect(list.item(7)).center());
            QCOMPARE(practice.CurrentSentence, 4);
            QCOMPARE(list.selectedItems().size(), 3);
            QVERIFY(!list.item(3)->isSelected());
            QCOMPARE(movie->CurrentState(), int(TActiveMovie::Running));
            // The word click looks up without pausing.
            const TextRun run = practice.MLField1->Runs()[0];
            QTest::mouseClick(practice.MLField1, Qt::LeftButton, {},
                              QPoint(run.Left + 3, (run.Top + run.Bottom) / 2));
            QCOMPARE(words.size(), 1);
            QCOMPARE(words[0][0].toByteArray(), QByteArray("Thank"));
            // The signal carries the clicked word and then the whole sentence it stands in.
            QCOMPARE(words[0][1].toByteArray(), QByteArray("Thank you."));
            QCOMPARE(movie->CurrentState(), int(TActiveMovie::Running));
            practice.tbrVolumn->setValue(3);
            QCOMPARE(session_->VolumeStep(), 3);
        });
    }
};

QTEST_MAIN(ListenTest)
#include "ListenTest.moc"
