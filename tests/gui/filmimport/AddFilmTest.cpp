// The classroom's add-film dialog on the real console and playback control: a film of the
// learner's own is imported, registered, opened with its subtitles and listed; bad input adds
// nothing; a film can be removed again.
#include "filmimport/AddFilm.h"

#include "TestSupport.h"
#include "WidgetLookup.h"
#include "classroom/Classroom.h"
#include "classroom/ClassroomStartup.h"
#include "classroom/Console.h"
#include "classroom/KeptWords.h"
#include "core/Discovery.h"
#include "core/Startup.h"
#include "dictionary/Dictionary.h"
#include "filmimport/FilmAdder.h"
#include "filmimport/FilmTrackList.h"
#include "media/ActiveMovie.h"
#include "platform/Big5.h"
#include "platform/MessagePump.h"
#include "platform/Registry.h"
#include "study/ClassroomFilms.h"
#include "study/PlayW.h"
#include "study/SelFlim.h"
#include "study/SubTitle.h"
#include "study/SubtitlePanel.h"
#include "study/SubtitleSwitches.h"
#include "study/UserFilms.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <deque>
#include <functional>
#include <memory>

using namespace tavora;

namespace {

// Milliseconds, so 20 seconds. It is an upper limit: the waits end as soon as their condition
// holds.
constexpr int kWait = 20000; // generous: the machine is shared

QString SubtitleFixture(const char* name) {
    return test::FixturePath(QStringLiteral("subtitle/") + name);
}

QStringList TitlesListed() {
    // A new dialog for each call, so the titles come from what is registered now and not from a
    // list filled earlier. It is never shown.
    TfrmSelectFlim selection;
    QStringList titles;
    for (int i = 0; i < selection.lstTitle->topLevelItemCount(); ++i)
        titles << selection.lstTitle->topLevelItem(i)->text(0);
    return titles;
}

} // namespace

// Menu actions and buttons here open modal dialogs and return when those are closed, so a test
// queues its answers first and then triggers the action. Meanwhile the timer calls WatchModal,
// which records each window and answers it; the test checks modalsSeen_ afterwards.
class AddFilmTest : public QObject {
    Q_OBJECT

    QTemporaryDir data_;
    // Apart from data_, so a test can tell the learner's own files from those the import makes. It
    // is not emptied between tests, which is why they use different film names: subtitles left
    // beside a film would be proposed.
    QTemporaryDir media_;
    std::unique_ptr<SubtitleSwitches> switches_;
    Dictionary dictionary_;
    // Words are not kept here: the notebook would go to a folder of the test's own.
    QTemporaryDir keptFolder_;
    // Has to stand after keptFolder_, because members are initialized in the order of declaration
    // and this one uses the folder's path.
    KeptWords kept_{keptFolder_.filePath("notebook.db"), QString(), [](const QString&) {}};
    // Declared after the parts it is built from, so that it is also destroyed before them.
    std::unique_ptr<TfrmConsole> console_;
    QTimer modalWatch_;
    // Each modal window is answered by the next handler; without one it is rejected.
    std::deque<std::function<void(QWidget*)>> answers_;
    // The text of a message box, or the class name of another window. A dialog that becomes active
    // again after a box is recorded again.
    QStringList modalsSeen_;

    void WatchModal() {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog waiting for the control is disabled until it has the answer.
        if (!modal || !modal->isEnabled())
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            modalsSeen_ << box->text();
        else
            modalsSeen_ << modal->metaObject()->className();
        // With no answer left, the window is rejected. Tests rely on this to cancel a dialog that
        // stays open after an error and to dismiss a message they merely want recorded.
        if (answers_.empty()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            return;
        }
        // Taken out of the queue before it runs, so the next answer already stands in front
        // whatever this one sets off.
        const auto answer = std::move(answers_.front());
        answers_.pop_front();
        answer(modal);
    }

    // Matches the XDG_DATA_HOME set in initTestCase. The slash at the end lets callers append a
    // file name directly.
    QString FilmsFolder() const { return data_.path() + "/tavora/films/"; }

    // A copy of a fixture in the learner's media folder.
    QString Put(const QString& fixture, const QString& name) {
        const QString path = media_.filePath(name);
        // QFile::copy does not overwrite, so a file of that name has to go first.
        QFile::remove(path);
        if (!QFile::copy(fixture, path))
            qWarning("cannot copy %s", qPrintable(fixture));
        return path;
    }

    // Fills the add-film dialog and presses OK once this answer has returned.
    static std::function<void(QWidget*)>
    FillAndAccept(const QString& film, const std::function<void(TfrmAddFilm&)>& fill = {}) {
        // Film and fill are captured by value because the answer runs later, from the timer, when
        // the arguments of this call are gone.
        return [film, fill](QWidget* modal) {
            auto* dialog = qobject_cast<TfrmAddFilm*>(modal);
            QVERIFY(dialog);
            dialog->edtFilm->setText(film);
            // setText does not emit editingFinished as leaving the field would, and the dialog
            // makes its proposals for subtitles and title on that signal. Emitting it before fill
            // lets fill read the proposals or replace them.
            emit dialog->edtFilm->editingFinished();
            if (fill)
                fill(*dialog);
            // A direct click would open the following message box inside the timer's own call.
            // Queued, it runs after WatchModal has returned, and the watch is free to answer that
            // box.
            QMetaObject::invokeMethod(dialog->bbnOk, &QPushButton::click, Qt::QueuedConnection);
        };
    }

    static void CloseBox(QWidget* modal) {
        // Presses OK where the box has it and Close otherwise. On the question before a removal
        // this means consent.
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            box->button(box->standardButtons().testFlag(QMessageBox::Ok) ? QMessageBox::Ok
                                                                         : QMessageBox::Close)
                ->click();
    }

    // Null while no film is open, so callers that wait test it before using it.
    TfrmPlayWindow* Play() const {
        return qobject_cast<TfrmPlayWindow*>(console_->CurrentPlayWindow());
    }

    void ExpectNothingAdded() {
        // The settings key may be missing or may exist without film keys below it; both mean that
        // no film is registered.
        QVERIFY(!Registry().KeyExists(SettingsKey) ||
                Registry().GetKeyNames(SettingsKey).isEmpty());
        QVERIFY(QDir(FilmsFolder()).entryList(QDir::Files).isEmpty());
        QVERIFY(!console_->CurrentPlayWindow());
    }

private slots:
    void initTestCase() {
        test::UseCLocale();
        QVERIFY(data_.isValid() && media_.isValid());
        // Set before the first console is made, so the films folder lies in the temporary folder
        // and not in the user's own data.
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        modalWatch_.setInterval(10);
        connect(&modalWatch_, &QTimer::timeout, this, &AddFilmTest::WatchModal);
    }

    void init() {
        // Registry keys and imported files outlast a test, since data_ lives as long as the test
        // class. Both are removed here so that each test starts without films.
        Registry().DeleteKey(SettingsKey);
        QDir(FilmsFolder()).removeRecursively();
        Startup.ClassroomMode = true;
        Startup.StudyFeatures = false; // as at a start without settings key
        Startup.FilmArgument.clear();
        answers_.clear();
        modalsSeen_.clear();
        PrepareStartup(QCoreApplication::applicationFilePath());
        // Made before the console, which is given a reference to it; cleanup() releases the two in
        // the opposite order.
        switches_ = std::make_unique<SubtitleSwitches>();
        console_ =
            std::make_unique<TfrmConsole>(ClassroomConsoleParts(*switches_, dictionary_, kept_));
        console_->FirstShow = false;
        console_->show();
        QVERIFY(QTest::qWaitForWindowExposed(console_.get()));
        modalWatch_.start();
    }

    void cleanup() {
        // Stopped first, so the watch does not run while the console is taken down. Pending events
        // are handled last and do not reach the next test.
        modalWatch_.stop();
        console_.reset();
        switches_.reset();
        PumpMessages();
    }

    void addsOpensAndListsTheFilm() {
        QVERIFY(test::Child<QAction>(console_.get(), "mnuAddFilm")->isVisible());
        QCOMPARE(test::Child<QAction>(console_.get(), "mnuAddFilm")->text(),
                 QString("加入影片(&N)…"));
        const QString film =
            Put(QStringLiteral(TAVORA_MEDIA_FIXTURES_DIR "/film.mpg"), "lesson.mpg");
        // Named after the film with a language part added, which is how the dialog finds them and
        // fills its two subtitle fields.
        Put(SubtitleFixture("pair_en.srt"), "lesson.en.srt");
        Put(SubtitleFixture("pair_zh.srt"), "lesson.cht.srt");
        const QString key = FilmKeyOf(film);
        // A first film: no settings key yet, so no study features until the film is added.
        QVERIFY(!Startup.StudyFeatures);
        QVERIFY(!test::Child<QAction>(console_.get(), "mnuPrint")->isVisible());
        QStringList proposed;
        // The proposals are noted before the title is changed, so the check below sees "lesson",
        // taken from the file name, and the registry then gets "Breakfast".
        answers_.push_back(FillAndAccept(film, [&proposed](TfrmAddFilm& dialog) {
            proposed << dialog.edtEnglish->text() << dialog.edtChinese->text()
                     << dialog.edtTitle->text();
            dialog.edtTitle->setText("Breakfast");
        }));
        answers_.push_back(&CloseBox);

        test::Child<QAction>(console_.get(), "mnuAddFilm")->trigger();

        QCOMPARE(proposed, (QStringList{media_.filePath("lesson.en.srt"),
                                        media_.filePath("lesson.cht.srt"), "lesson"}));
        // The dialog and one notice. The notice about two characters does not stop the import: the
        // film is registered all the same.
        QCOMPARE(modalsSeen_.size(), 2);
        QVERIFY2(modalsSeen_[1].startsWith("字幕中有 2 個字元"), qPrintable(modalsSeen_[1]));
        QVERIFY(modalsSeen_[1].contains("U+1F600"));

        Registry registry;
        QVERIFY(registry.OpenKey(FilmRegistryKey(key), false));
        QCOMPARE(registry.ReadString("Title"), QString("Breakfast"));
        QCOMPARE(registry.ReadString("SubTitle"), FilmsFolder() + key + ".TCD");
        // The film stays where the learner has it and its path is registered. The folder checked
        // next holds the three subtitle files alone.
        QCOMPARE(registry.ReadString(UserFilms::FilmFileValue), film);
        QCOMPARE(QDir(FilmsFolder()).entryList(QDir::Files),
                 (QStringList{key + ".CHI", key + ".STL", key + ".TCD"}));

        // The console opens it, with both subtitle lines.
        QTRY_VERIFY_WITH_TIMEOUT(Play() && Play()->Movie()->CurrentState() == TActiveMovie::Running,
                                 kWait);
        TfrmPlayWindow* window = Play();
        QCOMPARE(window->Movie()->FileName(), film);
        QVERIFY(window->SubtitlesLoaded);
        QCOMPARE(window->windowTitle(), QString("Tavora - Breakfast"));
        QVERIFY(test::Child<QAction>(console_.get(), "mnuPrint")->isVisible());
        // Paused before the jump, so the position stays at 1.5 seconds while the two subtitle
        // lines are waited for.
        window->Movie()->Pause();
        window->Movie()->SetCurrentPosition(1.5);
        test::Child<QToolButton>(window, "sbnChiText")->click();
        QTRY_COMPARE_WITH_TIMEOUT(window->ShownEnglish(),
                                  QByteArray("Good morning.\r\nCafe au lait, please."), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(test::Child<QLabel>(window, "lblChiText")->text(),
                                  QString("早安。"), kWait);

        // Listed from then on, and opened from its own file.
        QCOMPARE(TitlesListed(), QStringList{"Breakfast"});
        // The lambda stands in for the selection dialog and returns a title and a key. The path
        // that comes back must then be the film file registered under that key.
        const FilmRequest again = ChooseClassroomFilm(nullptr, [&](QWidget*) {
            return FilmChoice{FilmChoice::Ok, "Breakfast", key};
        });
        QCOMPARE(again.result, FilmRequest::Open);
        QCOMPARE(again.path, film);
    }

    void proposesAndImportsTheFilmsOwnTracks() {
        // Two subtitle files to be put into one film. The cues overlap, 0.5 to 2.0 and 0.7 to 2.2
        // seconds, so they can be paired, and the second repeats the English line below the
        // Chinese one.
        const QString english = media_.filePath("en.srt");
        const QString bilingual = media_.filePath("zh.srt");
        for (const auto& [path, text] :
             {std::pair{english, QString("1\n00:00:00,500 --> 00:00:02,000\nLet's go.\n")},
              std::pair{bilingual,
                        QString("1\n00:00:00,700 --> 00:00:02,200\n我们走吧。\nLet's go.\n")}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
        }
        const QString film = media_.filePath("tracks.mkv");
        QProcess ffmpeg;
        // The maps take all streams of the film first, then the English and the Chinese subtitles,
        // which makes these subtitle streams 0 and 1 for the language and title options.
        ffmpeg.start("ffmpeg", {"-v",
                                "error",
                                "-y",
                                "-i",
                                TAVORA_MEDIA_FIXTURES_DIR "/film.mpg",
                                "-i",
                                english,
                                "-i",
                                bilingual,
                                "-map",
                                "0",
                                "-map",
                                "1",
                                "-map",
                                "2",
                                "-c:v",
                                "mpeg1video",
                                "-c:a",
                                "mp2",
                                "-c:s",
                                "srt",
                                "-metadata:s:s:0",
                                "language=eng",
                                "-metadata:s:s:1",
                                "language=chi",
                                "-metadata:s:s:1",
                                "title=简体中文",
                                film});
        // Needs an ffmpeg program on the search path. waitForFinished also returns false when the
        // program could not be started.
        QVERIFY(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
        QStringList proposed;
        int tracks = 0;
        answers_.push_back(FillAndAccept(film, [&](TfrmAddFilm& dialog) {
            proposed << dialog.edtEnglish->text() << dialog.edtChinese->text();
            tracks = dialog.findChild<FilmTrackList*>("lstTracks")->topLevelItemCount();
        }));
        answers_.push_back(&CloseBox);

        test::Child<QAction>(console_.get(), "mnuAddFilm")->trigger();

        // The list shows the two subtitle tracks and leaves out picture and sound.
        QCOMPARE(tracks, 2);
        // A track is written as the film's path, # and a number. The numbers 2 and 3 follow from
        // the order of the maps, with the film's own streams before the subtitles.
        QCOMPARE(proposed, (QStringList{film + "#2", film + "#3"}));
        QCOMPARE(modalsSeen_.size(), 2);
        QVERIFY2(modalsSeen_[1].startsWith("英文句子 1 句, 其中 1 句有中文."),
                 qPrintable(modalsSeen_[1]));
        QVERIFY2(modalsSeen_[1].contains("簡體中文已轉為繁體中文."), qPrintable(modalsSeen_[1]));
        TSubTitle subtitle;
        subtitle.Open(FilmsFolder() + FilmKeyOf(film) + ".TCD");
        QCOMPARE(subtitle.Load(), 1);
        double start = 0;
        QByteArray englishText, chineseText;
        QVERIFY(subtitle.GetSentence(0, start, englishText, chineseText));
        QCOMPARE(englishText, QByteArray("Let's go."));
        // The simplified 们 has become 們, and the English line repeated in the Chinese cue is gone.
        QCOMPARE(Big5ToUnicode(chineseText), QString("我們走吧。"));
    }

    void badSubtitlesAddNothing() {
        const QString film = Put(QStringLiteral(TAVORA_MEDIA_FIXTURES_DIR "/film.mpg"), "x.mpg");
        const QString broken = media_.filePath("broken.srt");
        {
            QFile file(broken);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("1\n00:00:01,000 --> 00:00:02,000\nok\n\n2\n00:00:03,000 -> 00:00:04\n");
        }
        answers_.push_back(FillAndAccept(film, [&](TfrmAddFilm& dialog) {
            dialog.edtEnglish->setText(broken);
            dialog.edtChinese->setText(SubtitleFixture("pair_zh.srt"));
        }));
        answers_.push_back(&CloseBox);
        // Then the dialog, still open, is cancelled.

        test::Child<QAction>(console_.get(), "mnuAddFilm")->trigger();

        // The dialog, the error box, and the dialog again, which is rejected because no answer is
        // left.
        QCOMPARE(modalsSeen_.size(), 3);
        QVERIFY2(modalsSeen_[1].contains(broken + ":6:"), qPrintable(modalsSeen_[1]));
        QCOMPARE(modalsSeen_[2], QString("tavora::TfrmAddFilm"));
        // The first cue and the Chinese file do not lead to a partial import: one bad line stops
        // the whole of it.
        ExpectNothingAdded();
    }

    void unplayableFilmAddsNothing() {
        const QString film = Put(test::FixturePath("media/not-a-film.dat"), "notes.mpg");
        // Good subtitles stand beside it, so the refusal can come from the film alone.
        Put(SubtitleFixture("pair_en.srt"), "notes.en.srt");
        answers_.push_back(FillAndAccept(film));
        answers_.push_back(&CloseBox);

        test::Child<QAction>(console_.get(), "mnuAddFilm")->trigger();

        QCOMPARE(modalsSeen_.size(), 3);
        QVERIFY2(modalsSeen_[1].startsWith("613, "), qPrintable(modalsSeen_[1]));
        ExpectNothingAdded();
    }

    void removalAfterConfirmationDeletesKeyAndFiles() {
        const QString film = Put(QStringLiteral(TAVORA_MEDIA_FIXTURES_DIR "/film.mpg"), "r.mpg");
        // Added without the dialog, which is tested above. The empty third value means no Chinese
        // subtitles.
        const QString key =
            FilmAdder::Add({film, SubtitleFixture("pair_en.srt"), {}, "Added"}).filmKey;
        {
            Registry registry;
            // True creates the key. This entry gets a title but no film file, unlike a film the
            // learner has added.
            QVERIFY(registry.OpenKey(FilmRegistryKey("AVSEQ01.DAT2048"), true));
            registry.WriteString("Title", "Disc");
        }
        TfrmSelectFlim selection;
        QCOMPARE(selection.lstTitle->topLevelItemCount(), 2);
        QTreeWidgetItem* disc = selection.lstTitle->topLevelItem(1);
        QTreeWidgetItem* added = selection.lstTitle->topLevelItem(0);
        QCOMPARE(added->text(0), QString("Added"));
        selection.lstTitle->setCurrentItem(disc);
        // A film that was not added by the learner cannot be removed here, so the button follows
        // the selection.
        QVERIFY(!selection.bbnRemove->isEnabled());
        selection.lstTitle->setCurrentItem(added);
        QVERIFY(selection.bbnRemove->isEnabled());

        // Cancel keeps it.
        answers_.push_back([](QWidget* modal) {
            qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Cancel)->click();
        });
        selection.bbnRemove->click();
        // The selection window was never shown, so the question is the one modal window recorded.
        QCOMPARE(modalsSeen_, QStringList{"確定要移除影片 Added 和它的字幕嗎?"});
        QCOMPARE(selection.lstTitle->topLevelItemCount(), 2);
        QVERIFY(Registry().KeyExists(FilmRegistryKey(key)));

        answers_.push_back(&CloseBox);
        selection.bbnRemove->click();
        QCOMPARE(selection.lstTitle->topLevelItemCount(), 1);
        QVERIFY(!Registry().KeyExists(FilmRegistryKey(key)));
        // The removal must take the selected film's key and leave the other one.
        QVERIFY(Registry().KeyExists(FilmRegistryKey("AVSEQ01.DAT2048")));
        QVERIFY(QDir(FilmsFolder()).entryList(QDir::Files).isEmpty());
        // What the import made is deleted, but the learner's own film file stays.
        QVERIFY(QFile::exists(film));
        QCOMPARE(TitlesListed(), QStringList{"Disc"});
    }

    void movedFilmIsNamed() {
        const QString film = Put(QStringLiteral(TAVORA_MEDIA_FIXTURES_DIR "/film.mpg"), "m.mpg");
        const QString key =
            FilmAdder::Add({film, SubtitleFixture("pair_en.srt"), {}, "Moved"}).filmKey;
        // Renamed after the import, so the registered path no longer leads to a file.
        QVERIFY(QFile::rename(film, film + ".away"));
        const FilmRequest request = ChooseClassroomFilm(nullptr, [&](QWidget*) {
            return FilmChoice{FilmChoice::Ok, "Moved", key};
        });
        QCOMPARE(request.result, FilmRequest::Cancel);
        // No answer was queued, so the watch records the message and rejects it. The text gives
        // the registered path, which tells the learner where the film was expected.
        QCOMPARE(modalsSeen_, QStringList{"找不到影片檔案:\n" + film});
    }
};

QTEST_MAIN(AddFilmTest)
#include "AddFilmTest.moc"
