// The listening test on the real playback control and the shipped "listen.xdb": on the demo film
// from the classroom play window's sbnTest, and on small fixtures for the cases where nothing can
// be asked. With LISTEN_SCREENSHOTS set, the test and the practice on the demo film are saved there
// as pictures.
#include "QuietHost.h"
#include "TestSupport.h"
#include "core/Discovery.h"
#include "core/PlayWindowHost.h"
#include "core/PlayerSession.h"
#include "core/Startup.h"
#include "dictionary/Classroom.h"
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

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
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

bool InBrackets(const QByteArray& text) {
    const QByteArray trimmed = text.trimmed();
    return trimmed.startsWith('(') && trimmed.endsWith(')');
}

} // namespace

class ListeningTestTest : public QObject {
    Q_OBJECT

    SubtitleSwitches switches_;
    Dictionary dictionary_;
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
            return ClassroomConsoleParts(switches_, dictionary_).createPlayWindow(session, host_);
        });
    }

    void cleanup() {
        session_.reset();
        PumpMessages();
    }

    void demoFilmAsksRealQuestionsAndCounts() {
        Open(DemoFilm, ProgramDir() + "subtitle/demo/AVSEQ01");
        TfrmPlayWindow* window = Play();
        TActiveMovie* movie = window->ActMovie1;
        const double duration = movie->Duration();
        RunModal<TfrmTestting>(window->Panel1->sbnTest, [&](TfrmTestting& test) {
            QVERIFY(!window->isVisible());
            QVERIFY(!window->Timer1->isActive());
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
        QVERIFY(window->Timer1->isActive());
        QCOMPARE(movie->SelectionStart(), 0.0);
        QCOMPARE(movie->SelectionEnd(), duration);
    }

    void demoFilmPractice() {
        Open(DemoFilm, ProgramDir() + "subtitle/demo/AVSEQ01");
        TfrmPlayWindow* window = Play();
        RunModal<TfrmListen>(window->Panel1->sbnListen, [&](TfrmListen& practice) {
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
        QCOMPARE(test.lblChoice[0]->text(), TfrmTestting::NoQuestionText);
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
