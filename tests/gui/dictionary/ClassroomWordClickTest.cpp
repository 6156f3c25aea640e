// A word clicked in the classroom's play window, on the real playback control and the shipped
// dictionary: its entry pops up, or the simple dictionary opens on it; the word history keeps it
// with its sentence. The glossary button opens the glossary window on the film's chapter.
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
#include "dictionary/EzMain.h"
#include "dictionary/Glossary.h"
#include "dictionary/PhoneticFont.h"
#include "dictionary/PopUp.h"
#include "media/ActiveMovie.h"
#include "notebook/WordNotebook.h"
#include "platform/MessagePump.h"
#include "platform/Registry.h"
#include "study/MLField.h"
#include "study/PlayW.h"
#include "study/SubtitlePanel.h"
#include "study/SubtitleSwitches.h"
#include "study/WordMarks.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace tavora;

namespace {

constexpr int kWait = 20000;
const QString Film = QStringLiteral(TAVORA_MEDIA_FIXTURES_DIR "/film.mpg");

using test::QuietHost;

} // namespace

class ClassroomWordClickTest : public QObject {
    Q_OBJECT

    SubtitleSwitches switches_;
    Dictionary dictionary_{[](const QString&) {}};
    QTemporaryDir keptFolder_;
    std::unique_ptr<KeptWords> kept_;
    QuietHost host_;
    std::unique_ptr<PlayerSession> session_;

    TfrmPlayWindow* Play() const { return qobject_cast<TfrmPlayWindow*>(session_->PlayWindow()); }

    // Opens the film with the fixture's subtitles and stops on the first sentence.
    void OpenWithSubtitles(const char* fixture) {
        Registry registry;
        QVERIFY(registry.OpenKey(FilmRegistryKey(FilmKeyOf(Film)), true));
        registry.WriteString(
            "SubTitle",
            test::SubtitlesInFilmsFolder(QString(TAVORA_PLAYWINDOW_FIXTURES_DIR "/") + fixture));
        session_->Open(Film);
        QTRY_VERIFY_WITH_TIMEOUT(session_->MediaControlsEnabled(), kWait);
        session_->Pause();
        session_->Seek(0.5);
    }

    // Clicks the word in the shown English sentence; the film is paused for the look-up.
    void ClickWord(const QByteArray& word) {
        TMLField* field = test::Child<TMLField>(Play(), "lblSubTitle");
        QTRY_VERIFY_WITH_TIMEOUT(Play()->ShownEnglish().contains(word), kWait);
        for (const TextRun& run : field->Runs()) {
            const QByteArray text(run.Text, run.Len);
            const qsizetype at = text.indexOf(word);
            if (at < 0)
                continue;
            // The middle of the word, measured with the field's own font.
            const QFontMetrics metrics(field->font());
            const int x = run.Left + metrics.horizontalAdvance(QString::fromLatin1(text.left(at))) +
                          metrics.horizontalAdvance(QString::fromLatin1(word)) / 2;
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(x, (run.Top + run.Bottom) / 2));
            return;
        }
        QFAIL(qPrintable("no run holds " + word));
    }

private slots:
    void initTestCase() {
        test::UseCLocale();
        QVERIFY(InstallPhoneticFont([](const QString&) {}, PhoneticFontFile()));
        QVERIFY(dictionary_.Bind([](const QString&, const QString&) {}));
        dictionary_.Open();
        QVERIFY(dictionary_.Engine() && dictionary_.Engine()->FBase >= 0);
        dictionary_.CreatePopups(nullptr);
    }

    void init() {
        Registry().DeleteKey(SettingsKey);
        QVERIFY(Registry().OpenKey(SettingsKey, true));
        Startup.ClassroomMode = true;
        Startup.StudyFeatures = true;
        dictionary_.WordHistory().Clear();
        dictionary_.PopUp()->hide();
        QFile::remove(keptFolder_.filePath("notebook.db"));
        kept_ = std::make_unique<KeptWords>(keptFolder_.filePath("notebook.db"), QString(),
                                            [](const QString& text) { QFAIL(qPrintable(text)); });
        session_ = std::make_unique<PlayerSession>([this](PlayerSession& session) {
            return ClassroomConsoleParts(switches_, dictionary_, *kept_)
                .createPlayWindow(session, host_);
        });
    }

    void cleanup() {
        session_.reset();
        kept_.reset();
        PumpMessages();
    }

    void cleanupTestCase() {
        QVERIFY(dictionary_.Close());
        QVERIFY(!dictionary_.GlossaryWindow());
    }

    void aKnownFormPopsUpItsHeadword() {
        OpenWithSubtitles("steps");
        ClickWord("morning");
        QVERIFY(dictionary_.PopUp()->isVisible());
        QCOMPARE(dictionary_.LastWord(), QByteArray("morning"));
        QCOMPARE(dictionary_.WordHistory().HistoryWords(), QList<QByteArray>{"morning"});
        QCOMPARE(dictionary_.WordHistory().HistoryMeanings().first(), dictionary_.LastMeaning());
        QCOMPARE(dictionary_.WordHistory().HistorySentences().first(),
                 QByteArray("Good morning, I can't stop."));
        // The sentence is kept with its film and span, for flash cards cut from the film.
        const MetSentence met = dictionary_.WordHistory().HistoryMetSentences().first();
        QCOMPARE(met.English, QString("Good morning, I can't stop."));
        QCOMPARE(met.FilmKey, Play()->ShownMetSentence().FilmKey);
        QVERIFY(met.HasSpan());
        QCOMPARE(met.StartMs, Play()->ShownMetSentence().StartMs);
        QTRY_COMPARE_WITH_TIMEOUT(Play()->Movie()->CurrentState(), int(TActiveMovie::Paused),
                                  kWait);
    }

    void aClickWhileTheMeaningIsUpOnlyPutsItAway() {
        OpenWithSubtitles("steps");
        ClickWord("morning");
        QVERIFY(dictionary_.PopUp()->isVisible());
        ClickWord("stop");
        QVERIFY(!dictionary_.PopUp()->isVisible());
        QCOMPARE(dictionary_.LastWord(), QByteArray("morning"));
        QCOMPARE(dictionary_.WordHistory().HistoryWords(), QList<QByteArray>{"morning"});
        ClickWord("stop");
        QVERIFY(dictionary_.PopUp()->isVisible());
        QCOMPARE(dictionary_.LastWord(), QByteArray("stop"));
        QCOMPARE(dictionary_.WordHistory().HistoryWords(), (QList<QByteArray>{"morning", "stop"}));
    }

    // While words are kept, a shown meaning goes into the notebook with its sentence, the pop-up
    // offers the word's status, and a word being learnt is marked in the subtitle.
    void aShownMeaningIsKeptAndItsStatusMarksTheSubtitle() {
        QVERIFY(kept_->SetOn(true));
        OpenWithSubtitles("steps");
        ClickWord("morning");
        TfrmPopUp* popUp = dictionary_.PopUp();
        QVERIFY(popUp->isVisible());
        QVERIFY(test::Child<QWidget>(popUp, "pnlStatus")->isVisibleTo(popUp));
        QVERIFY(test::Child<QToolButton>(popUp, "btnStatusNew")->isChecked());
        const QList<NotebookWord> words = kept_->Notebook()->Words();
        QCOMPARE(words.size(), 1);
        QCOMPARE(words[0].Headword, QString("morning"));
        QCOMPARE(words[0].Sentences.size(), 1);
        QCOMPARE(words[0].Sentences[0].English, QString("Good morning, I can't stop."));
        QCOMPARE(words[0].Sentences[0].StartMs, Play()->ShownMetSentence().StartMs);

        TMLField* field = test::Child<TMLField>(Play(), "lblSubTitle");
        QVERIFY(field->Marks().empty()); // new words are not coloured until being learnt
        kept_->SetStatusOfShown(WordStatus::Learning);
        QCOMPARE(kept_->StatusOf("morning"), WordStatus::Learning);
        QTRY_COMPARE_WITH_TIMEOUT(int(field->Marks().size()), 1, kWait);
        QCOMPARE(field->Marks()[0].Color, QColor(LearningWordColor));

        // Off, the next click keeps nothing and the pop-up has no status buttons.
        popUp->close();
        QVERIFY(!kept_->SetOn(false));
        QTRY_VERIFY_WITH_TIMEOUT(field->Marks().empty(), kWait);
        ClickWord("stop");
        QVERIFY(popUp->isVisible());
        QVERIFY(!test::Child<QWidget>(popUp, "pnlStatus")->isVisibleTo(popUp));
    }

    void anUnknownWordOpensTheSimpleDictionary() {
        OpenWithSubtitles("unknown");
        ClickWord("zorblat");
        QVERIFY(!dictionary_.PopUp()->isVisible());
        QVERIFY(dictionary_.SimpleDictionary() && dictionary_.SimpleDictionary()->isVisible());
        QCOMPARE(dictionary_.SimpleDictionary()->inKeyin->text(), QString("zorblat"));
        QCOMPARE(dictionary_.WordHistory().HistoryWords(), QList<QByteArray>{"zorblat"});
        QCOMPARE(dictionary_.WordHistory().HistoryMeanings().first(), QByteArray());
        QCOMPARE(dictionary_.WordHistory().HistorySentences().first(),
                 QByteArray("The zorblat ate it."));
    }

    // The demo film's glossary, registered for the fixture film.
    void theGlossaryButtonOpensTheFilmsChapter() {
        {
            Registry registry;
            QVERIFY(registry.OpenKey(FilmRegistryKey(FilmKeyOf(Film)), true));
            registry.WriteString("Glossary", "demo.xdb");
            registry.WriteInteger("GNo", 1);
        }
        OpenWithSubtitles("steps");
        test::Child<QToolButton>(Play(), "sbnGlossary")->click();
        TfrmGlossary* glossary = dictionary_.GlossaryWindow();
        QVERIFY(glossary && glossary->isVisible());
        QCOMPARE(int(glossary->ChapterShown()), 1);
        QCOMPARE(glossary->outWord1->RunCount(), 10);
        QCOMPARE(glossary->outWord2->RunCount(), 10);
        // The window is kept: closed and asked again, the same window shows the chapter.
        glossary->close();
        test::Child<QToolButton>(Play(), "sbnGlossary")->click();
        QCOMPARE(dictionary_.GlossaryWindow(), glossary);
        QVERIFY(glossary->isVisible());
    }
};

QTEST_MAIN(ClassroomWordClickTest)
#include "ClassroomWordClickTest.moc"
