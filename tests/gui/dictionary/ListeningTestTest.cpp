// The listening test on the real playback control and the shipped "listen.xdb": on the demo film
// from the classroom play window's sbnTest, and on small fixtures for the cases where nothing can
// be asked. With LISTEN_SCREENSHOTS set, the test and the practice on the demo film are saved there
// as pictures.
#include "QuietHost.h"
#include "TestSupport.h"
#include "WidgetLookup.h"
#include "classroom/Classroom.h"
#include "classroom/KeptWords.h"
#include "core/Discovery.h"
#include "core/PlayWindowHost.h"
#include "core/PlayerSession.h"
#include "core/Startup.h"
#include "dictionary/Dictionary.h"
#include "dictionary/ListenQuestion.h"
#include "dictionary/Testting.h"
#include "media/ActiveMovie.h"
#include "platform/Big5.h"
#include "platform/MessagePump.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"
#include "study/Listen.h"
#include "study/MLField.h"
#include "study/PlayW.h"
#include "study/SubTitle.h"
#include "study/SubtitlePanel.h"
#include "study/SubtitleSwitches.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <memory>

using namespace tavora;

namespace {

constexpr int kWait = 20000;
const QString DemoFilm = QStringLiteral(TAVORA_DEMO_FILM);
const QString FixtureFilm = QStringLiteral(TAVORA_MEDIA_FIXTURES_DIR "/film.mpg");

using test::QuietHost;

void SaveScreenshot(QWidget& window, const QString& name) {
    const QString dir = qEnvironmentVariable("LISTEN_SCREENSHOTS");
    if (!dir.isEmpty()) {
        PumpMessages();
        window.grab().save(QDir(dir).filePath(name));
    }
}

// The ways out of the practice and the test.
enum class Way { Escape, CloseButton, CloseBox, FilmEnd };

// The button that opens each window and the name of its 關閉 button.
struct StudyWindow {
    const char* Opener;
    const char* Close;
};
const StudyWindow Practice{"sbnListen", "bbnClose"};
const StudyWindow Test{"sbnTest", "BitBtn1"};

bool InBrackets(const QByteArray& text) {
    const QByteArray trimmed = text.trimmed();
    return trimmed.startsWith('(') && trimmed.endsWith(')');
}

} // namespace

Q_DECLARE_METATYPE(StudyWindow)
Q_DECLARE_METATYPE(Way)

class ListeningTestTest : public QObject {
    Q_OBJECT

    SubtitleSwitches switches_;
    Dictionary dictionary_;
    // Words are not kept here: the notebook would go to a folder of the test's own.
    QTemporaryDir keptFolder_;
    KeptWords kept_{keptFolder_.filePath("notebook.db"), QString(), [](const QString&) {}};
    QuietHost host_;
    std::unique_ptr<PlayerSession> session_;

    TfrmPlayWindow* Play() const { return qobject_cast<TfrmPlayWindow*>(session_->PlayWindow()); }

    void Open(const QString& film, const QString& subtitles) {
        Registry registry;
        QVERIFY(registry.OpenKey(FilmRegistryKey(FilmKeyOf(film)), true));
        registry.WriteString("SubTitle", test::SubtitlesInFilmsFolder(subtitles));
        registry.WriteString("Title", "Listening");
        session_->Open(film);
        QTRY_VERIFY_WITH_TIMEOUT(session_->MediaControlsEnabled(), kWait);
        QVERIFY(Play()->SubtitlesLoaded);
    }

    // Presses the button and runs the script on the modal window of type W once it shows; the
    // window is closed after the script whatever happened in it.
    template <class W> void RunModal(QToolButton* button, const std::function<void(W&)>& script) {
        bool ran = false;
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&] {
            auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
            if (!window || ran)
                return;
            ran = true;
            watch.stop();
            script(*window);
            window->reject();
        });
        watch.start();
        button->click();
        QVERIFY(ran);
    }

    // Opens the window with its button and runs the script on it once it shows; the script must
    // end the window itself.
    void WhileOpen(const char* opener, const std::function<void(QDialog&)>& script) {
        bool ran = false;
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&] {
            auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!window || ran)
                return;
            ran = true;
            watch.stop();
            script(*window);
        });
        watch.start();
        test::Child<QToolButton>(Play(), opener)->click();
        QVERIFY(ran);
    }

    // Leaves the open window the given way.
    void Leave(QDialog& window, const StudyWindow& kind, Way way) {
        switch (way) {
        case Way::Escape:
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                            Qt::Key_Escape);
            break;
        case Way::CloseButton:
            test::Child<QAbstractButton>(&window, kind.Close)->click();
            break;
        case Way::CloseBox:
            window.close();
            break;
        case Way::FilmEnd: {
            // The film plays to its end under the window; then the window is closed.
            QSignalSpy ended(session_.get(), &PlayerSession::FilmEnded);
            session_->SetSelection(0, session_->Duration());
            session_->Seek(session_->Duration() - 0.3);
            session_->Play();
            QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), kWait);
            window.close();
            break;
        }
        }
        QVERIFY(!window.isVisible());
    }

    // Checks the open question against its film and the rules of asking.
    static void CheckQuestion(TfrmTestting& test, TActiveMovie& movie, int previous) {
        const std::optional<ListenQuestion>& q = test.Question();
        QVERIFY(q);
        QVERIFY(q->Sentence != previous);
        QVERIFY(!InBrackets(q->English));
        QVERIFY(SplitSentence(q->English.toStdString()).Words.size() > 4);
        QCOMPARE(q->Choices.Texts[size_t(q->Choices.Correct)], q->English.toStdString());
        const SplitText original = SplitSentence(q->English.toStdString());
        for (size_t i = 0; i < 4; ++i) {
            const SplitText split = SplitSentence(q->Choices.Texts[i]);
            QCOMPARE(split.Leading, original.Leading);
            QCOMPARE(split.Following, original.Following);
            QCOMPARE(test.lblChoice[i]->text(),
                     Big5ToUnicode(QByteArray::fromStdString(q->Choices.Texts[i])));
            QVERIFY(test.sbnChoice[i]->isEnabled());
        }
        QVERIFY(!test.bbnNext->isEnabled());
        QCOMPARE(test.pnlCover->geometry(), test.pnlAnswer->rect());
        QCOMPARE(movie.SelectionStart(), q->Start);
        QCOMPARE(movie.SelectionEnd(), q->End);
        QVERIFY(q->End > q->Start);
    }

private slots:
    void initTestCase() {
        test::UseCLocale();
        QVERIFY(dictionary_.Bind([](const QString&, const QString&) {}));
    }

    void init() {
        Registry().DeleteKey(SettingsKey);
        QVERIFY(Registry().OpenKey(SettingsKey, true));
        Startup.ClassroomMode = true;
        Startup.StudyFeatures = true;
        session_ = std::make_unique<PlayerSession>([this](PlayerSession& session) {
            return ClassroomConsoleParts(switches_, dictionary_, kept_)
                .createPlayWindow(session, host_);
        });
    }

    void cleanup() {
        session_.reset();
        PumpMessages();
    }

    // However the practice or the test is left, the play window comes back with its tick, its
    // tools and the film as it was found: its play state, position and selection.
    void everyWayOutBringsThePlayWindowBack_data() {
        QTest::addColumn<StudyWindow>("kind");
        QTest::addColumn<Way>("way");
        QTest::addColumn<int>("state");
        const std::pair<const char*, StudyWindow> kinds[] = {{"practice", Practice},
                                                             {"test", Test}};
        const std::pair<const char*, Way> ways[] = {{"Esc", Way::Escape},
                                                    {"close button", Way::CloseButton},
                                                    {"close box", Way::CloseBox},
                                                    {"film end", Way::FilmEnd}};
        const std::pair<const char*, int> states[] = {{"paused", TActiveMovie::Paused},
                                                      {"running", TActiveMovie::Running}};
        for (const auto& [kindName, kind] : kinds)
            for (const auto& [wayName, way] : ways)
                for (const auto& [stateName, state] : states)
                    QTest::addRow("%s, %s, %s", kindName, wayName, stateName)
                        << kind << way << state;
    }
    void everyWayOutBringsThePlayWindowBack() {
        QFETCH(StudyWindow, kind);
        QFETCH(Way, way);
        QFETCH(int, state);
        Open(FixtureFilm, TAVORA_PLAYWINDOW_FIXTURES_DIR "/steps");
        TfrmPlayWindow* window = Play();
        TActiveMovie* movie = window->Movie();
        QTRY_COMPARE_WITH_TIMEOUT(movie->CurrentState(), int(TActiveMovie::Running), kWait);
        session_->Pause();
        session_->SetSelection(0.5, 2.5);
        session_->Seek(1.2);
        if (state == TActiveMovie::Running)
            session_->Play();
        const double position = movie->CurrentPosition();

        WhileOpen(kind.Opener, [&](QDialog& study) { Leave(study, kind, way); });
        QVERIFY(window->isVisible());
        QVERIFY(test::Child<QTimer>(window, "Timer1")->isActive());
        QCOMPARE(movie->CurrentState(), state);
        QCOMPARE(movie->SelectionStart(), 0.5);
        QCOMPARE(movie->SelectionEnd(), 2.5);
        if (state == TActiveMovie::Paused)
            QCOMPARE(movie->CurrentPosition(), position);
        else
            QVERIFY(movie->CurrentPosition() >= position - 0.05);
        // The tools still open their windows.
        for (const StudyWindow& other : {Practice, Test}) {
            bool opened = false;
            WhileOpen(other.Opener, [&](QDialog& study) {
                opened = true;
                study.reject();
            });
            QVERIFY(opened);
        }
    }

    // Closing the film (as closing the console does) ends the window with it, and nothing is
    // left of the play window.
    void closingTheFilmEndsTheWindow_data() {
        QTest::addColumn<StudyWindow>("kind");
        QTest::newRow("practice") << Practice;
        QTest::newRow("test") << Test;
    }
    void closingTheFilmEndsTheWindow() {
        QFETCH(StudyWindow, kind);
        Open(FixtureFilm, TAVORA_PLAYWINDOW_FIXTURES_DIR "/steps");
        const QPointer<TfrmPlayWindow> window = Play();
        QPointer<QDialog> left;
        WhileOpen(kind.Opener, [&](QDialog& study) {
            left = &study;
            session_->CloseForExit();
        });
        QVERIFY(!left);
        QVERIFY(!session_->HasFilm());
        QTRY_VERIFY_WITH_TIMEOUT(!window, kWait);
    }

    void demoFilmAsksRealQuestionsAndCounts() {
        Open(DemoFilm, ProgramDir() + "subtitle/demo/AVSEQ01");
        TfrmPlayWindow* window = Play();
        TActiveMovie* movie = window->Movie();
        const double duration = movie->Duration();
        RunModal<TfrmTestting>(
            test::Child<QToolButton>(window, "sbnTest"), [&](TfrmTestting& test) {
                QVERIFY(!window->isVisible());
                QVERIFY(!test::Child<QTimer>(window, "Timer1")->isActive());
                QCOMPARE(test.windowTitle(), QString("聽力測驗"));
                QCOMPARE(test.lblNumber->text(), QString("第 1 題"));
                QCOMPARE(test.lblCorrect->text(), QString("0.00%"));
                CheckQuestion(test, *movie, -1);
                SaveScreenshot(test, "listening-test-question.png");
                // Right, then given up, then right: 2 of 3.
                test.sbnChoice[size_t(test.CorrectChoice)]->click();
                QCOMPARE(test.lblShow->text(), QString("答對了!"));
                QVERIFY(test.bbnNext->isEnabled());
                QVERIFY(!test.sbnChoice[0]->isEnabled());
                QCOMPARE(test.pnlCover->x(), test.pnlAnswer->width() + 10);
                QVERIFY(test.lblChoice[size_t(test.CorrectChoice)]->styleSheet().contains("red"));
                SaveScreenshot(test, "listening-test-answer.png");
                int previous = test.Question()->Sentence;
                test.bbnNext->click();
                CheckQuestion(test, *movie, previous);
                test.sbnChoice[4]->click();
                QCOMPARE(test.lblShow->text(), QString("答錯了!"));
                previous = test.Question()->Sentence;
                test.bbnNext->click();
                CheckQuestion(test, *movie, previous);
                test.sbnChoice[size_t(test.CorrectChoice)]->click();
                QCOMPARE(test.lblRight->text(), QString("2"));
                QCOMPARE(test.lblWrong->text(), QString("1"));
                QCOMPARE(test.lblCorrect->text(), QString("66.67%"));
                // A click on the cover before answering counts as wrong.
                previous = test.Question()->Sentence;
                test.sbnNext->click();
                CheckQuestion(test, *movie, previous);
                QTest::mouseClick(test.pnlCover, Qt::LeftButton);
                QCOMPARE(test.lblWrong->text(), QString("2"));
                QCOMPARE(test.lblNumber->text(), QString("第 4 題"));
                // Many questions in a row: never the same sentence twice, always a long one.
                for (int i = 0; i < 40; ++i) {
                    previous = test.Question()->Sentence;
                    test.NextQuestion();
                    CheckQuestion(test, *movie, previous);
                }
                // The question plays from its start.
                QTRY_COMPARE_WITH_TIMEOUT(movie->CurrentState(), int(TActiveMovie::Running), kWait);
            });
        QVERIFY(window->isVisible());
        QVERIFY(test::Child<QTimer>(window, "Timer1")->isActive());
        QCOMPARE(movie->SelectionStart(), 0.0);
        QCOMPARE(movie->SelectionEnd(), duration);
    }

    // The demo film's sentences start on frame boundaries (25 frames a second), so that the
    // picture at a sentence's start is already the sentence's own.
    void demoSentencesStartOnFrames() {
        TSubTitle subTitle;
        subTitle.Open(ProgramDir() + "subtitle/demo/AVSEQ01");
        QVERIFY(subTitle.Load() > 1);
        for (const auto& entry : subTitle.Entries()) {
            const double frames = entry.Start * 25;
            QVERIFY2(qAbs(frames - std::round(frames)) < 1e-6,
                     qPrintable(QString::number(entry.Start)));
        }
    }

    void demoFilmPractice() {
        Open(DemoFilm, ProgramDir() + "subtitle/demo/AVSEQ01");
        TfrmPlayWindow* window = Play();
        RunModal<TfrmListen>(test::Child<QToolButton>(window, "sbnListen"),
                             [&](TfrmListen& practice) {
                                 QCOMPARE(practice.CurrentSentence, 0);
                                 practice.ListView1->scrollToTop();
                                 SaveScreenshot(practice, "listening-practice.png");
                             });
    }

    void oneQualifyingSentenceIsNotAskedTwiceInARow() {
        // Of "steps" only "Good morning, I can't stop." has more than four words.
        Open(FixtureFilm, TAVORA_PLAYWINDOW_FIXTURES_DIR "/steps");
        QStringList messages;
        TfrmTestting test(
            *session_, *Play()->SubTitle, dictionary_.Library(), ProgramDir() + "listen.xdb",
            [&messages](const QString& text) { messages << text; }, Play());
        QVERIFY(messages.isEmpty());
        QVERIFY(test.Question());
        QCOMPARE(test.Question()->Sentence, 0);
        test.sbnChoice[4]->click();
        // Once uncovered, a word of the sentence is looked up.
        QSignalSpy words(&test, &TfrmTestting::WordPicked);
        const TextRun run = test.lblAnswer->Runs()[0];
        const QByteArray text(run.Text, run.Len);
        const QFontMetrics metrics(test.lblAnswer->font());
        const int x = run.Left + metrics.horizontalAdvance(QString::fromLatin1(text.left(5))) +
                      metrics.horizontalAdvance("morning") / 2;
        QTest::mouseClick(test.lblAnswer, Qt::LeftButton, {},
                          QPoint(x, (run.Top + run.Bottom) / 2));
        QCOMPARE(words.size(), 1);
        QCOMPARE(words[0][0].toByteArray(), QByteArray("morning"));
        QCOMPARE(words[0][1].toByteArray(), QByteArray("Good morning, I can't stop."));
        QCOMPARE(test.Question()->Sentence, 0);
        test.bbnNext->click();
        QVERIFY(!test.Question());
        // The film had a question: what is missing is another one.
        QCOMPARE(test.lblChoice[0]->text(), TfrmTestting::NoMoreQuestionsText);
        for (QToolButton* button : test.sbnChoice)
            QVERIFY(!button->isEnabled());
        QVERIFY(!test.bbnNext->isEnabled());
        QCOMPARE(test.lblNumber->text(), QString("第 1 題"));
    }

    void missingDatabaseSaysSoAndAsksNothing() {
        Open(FixtureFilm, TAVORA_PLAYWINDOW_FIXTURES_DIR "/steps");
        QStringList messages;
        const QString missing = QDir::temp().filePath("no-such-listen.xdb");
        TfrmTestting test(
            *session_, *Play()->SubTitle, dictionary_.Library(), missing,
            [&messages](const QString& text) { messages << text; }, Play());
        QCOMPARE(messages, QStringList({"Cannot open " + missing}));
        QVERIFY(!test.Base().IsOpen());
        QVERIFY(!test.Question());
        QCOMPARE(test.lblChoice[0]->text(), TfrmTestting::NoQuestionText);
        for (QToolButton* button : test.sbnChoice)
            QVERIFY(!button->isEnabled());
        QCOMPARE(test.lblNumber->text(), QString("第 0 題"));
        test.show();
        test.BitBtn1->click();
        QVERIFY(!test.isVisible());
        QCOMPARE(test.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(ListeningTestTest)
#include "ListeningTestTest.moc"
