// Flash cards sent to AnkiConnect (a server of the test's own on 127.0.0.1) and made from the word
// history window: the choice, the progress dialog, the package or the notes sent, the fallback
// when Anki is not running.
#include "anki/AnkiExport.h"

#include "FakeAnkiConnect.h"
#include "anki/AnkiConnect.h"
#include "anki/DeckCutter.h"
#include "dictionary/WordHist.h"
#include "platform/Big5.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace tavora;

namespace {

const QString DemoFilm = QStringLiteral(TAVORA_DEMO_FILM);
// ExportFromWindow's film lookup knows this one key, so a history sentence has to carry exactly
// this text to be matched with DemoFilm.
const QString DemoKey = QStringLiteral("film.mpg4096");

// The sentence is built around the word, so "morning" gives "Good morning!" and the test can
// predict "Good <b>morning</b>!" in the Sentence field. Sound and picture are ready-made bytes
// chosen by the caller; an empty array stands for a clip that could not be had.
AnkiNote Note(const QString& word, const QByteArray& sound, const QByteArray& picture) {
    const MetSentence met{.FilmKey = DemoKey,
                          .StartMs = 1000,
                          .EndMs = 3000,
                          .English = "Good " + word + "!",
                          .Chinese = "早安！"};
    return MakeAnkiNote({.Word = word,
                         .PhoneticIpa = "ˈmɔrnɪŋ",
                         .Meaning = "n. 早晨",
                         .Sentence = met,
                         .FilmPath = DemoFilm},
                        {.Sound = sound, .Picture = picture, .Problems = {}});
}

// A request without "params" gives an empty object, so a missing field shows up as a failed
// comparison and not as a crash.
QJsonObject Params(const QJsonObject& request) {
    return request.value("params").toObject();
}

// A port on 127.0.0.1 where nothing listens.
quint16 UnusedPort() {
    // Listening without a port number lets the system pick a free one. The probe is destroyed on
    // return, which closes the port again while its number is kept.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

// The export blocks in modal windows, so a test cannot answer them from its own code. It fills
// answers_ beforehand, and modalWatch_ fires inside the event loops of those windows and runs
// Watch, which looks up the answer and notes in seen_ what came up. The tests then check the
// windows, the package file or the requests the fake server received.
class AnkiExportTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // Filled once by initTestCase and left unchanged by the tests: three words, hence the three
    // cards or notes that the window tests count.
    TWordHistory history_;
    QTimer modalWatch_;
    // Answers to modal windows by object name (or, for a message box without one, its text).
    QMap<QString, std::function<void(QWidget*)>> answers_;
    // In order of appearance, so last() is the closing message. Joined with " | " it also explains
    // a failed check.
    QStringList seen_;
    // Stays at -1 until Watch has caught a visible progress dialog.
    int progressMaximum_ = -1;
    bool cancelProgress_ = false;

    // Runs every 30 ms, at most one modal window a call. Progress dialogs are handled first and
    // separately, because they are to be watched while the work goes on and not closed.
    void Watch() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(top);
                progress && progress->isVisible() && progress->objectName() == "AnkiProgress") {
                progressMaximum_ = progress->maximum();
                if (cancelProgress_)
                    progress->findChild<QPushButton*>()->click();
            }
        QWidget* modal = QApplication::activeModalWidget();
        // Neither the progress dialog nor the history window may reach the reject below: that
        // would cancel the export or close the window it was started from.
        if (!modal || !modal->isVisible() || qobject_cast<QProgressDialog*>(modal) ||
            qobject_cast<TfrmWordHistory*>(modal))
            return;
        auto* box = qobject_cast<QMessageBox*>(modal);
        // The question about saving a package instead has no object name, so a test enters its
        // answer under the full message text; "AnkiTarget" and the like are found by name.
        const QString name =
            modal->objectName().isEmpty() && box ? box->text() : modal->objectName();
        seen_ << (box ? box->text() : name);
        // Taking the answer out makes it serve one window only, and an empty answers_ at the end
        // of a test proves that the expected windows appeared.
        const auto answer = answers_.take(name);
        // A window nobody prepared for is rejected, so that its event loop ends and the test fails
        // on its checks and does not hang.
        if (answer)
            answer(modal);
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    }

    // The caption has to match in full, with its "&" mnemonic. If no button has it, nothing is
    // clicked; the answer is used up by then, so the next tick of Watch rejects the box.
    static std::function<void(QWidget*)> Click(const QString& caption) {
        return [caption](QWidget* modal) {
            for (QAbstractButton* button : static_cast<QMessageBox*>(modal)->buttons())
                if (button->text() == caption)
                    return button->click();
        };
    }

    std::function<void(QWidget*)> SaveAs(const QString& name) {
        return [this, name](QWidget* modal) {
            auto* dialog = static_cast<QFileDialog*>(modal);
            // Noted before the name is replaced, as the offered name is itself checked: the part
            // after the last slash, such as "film.apkg".
            seen_ << "default " + dialog->selectedFiles().value(0).section('/', -1);
            // Typed as the learner types it, once the dialog has taken the folder (its view fills
            // in on its own time, and a name typed before that goes to the folder it was in).
            dialog->setDirectory(folder_.path());
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
            // Accepting before the dialog resolves the typed name to the test's folder could save
            // somewhere else. If the wait fails, the lambda returns with the dialog still open and
            // Watch rejects it.
            QTRY_COMPARE(dialog->selectedFiles().value(0), folder_.filePath(name));
            // QFileDialog declares accept() protected, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        };
    }

    // The word history window's button, the export answered by `answers_`.
    void ExportFromWindow(quint16 port) { ExportFromWindow(port, history_); }
    // The click calls the connected lambda directly, and the export's modal windows run their
    // loops inside that call. The local window and the captured history therefore outlive the
    // export, and tests can check results as soon as this returns.
    void ExportFromWindow(quint16 port, TWordHistory& history) {
        TfrmWordHistory window(nullptr, history);
        connect(&window, &TfrmWordHistory::AnkiExportRequested, &window, [&window, &history, port] {
            AnkiExport(&window, port)
                .RunOnHistory(history, [](const QString& key) -> std::optional<QString> {
                    return key == DemoKey ? std::optional(DemoFilm) : std::nullopt;
                });
        });
        window.show();
        QTest::mouseClick(window.bbnAnki, Qt::LeftButton);
    }

private slots:
    void initTestCase() {
        connect(&modalWatch_, &QTimer::timeout, this, &AnkiExportTest::Watch);
        modalWatch_.start(30);
        // The three entries differ on purpose: a sentence with its translation, a sentence without
        // one, and a word with no sentence at all.
        history_.Add("morning", {}, "Good morning!",
                     {.FilmKey = DemoKey,
                      .StartMs = 1000,
                      .EndMs = 3847,
                      .English = "Good morning! What can I get for you today?",
                      .Chinese = "早安！今天想喝點什麼？"});
        history_.Add("large", {}, "Hi!",
                     {.FilmKey = DemoKey,
                      .StartMs = 4560,
                      .EndMs = 7647,
                      .English = "Hi! Can I have a large latte, please?",
                      .Chinese = {}});
        history_.Add("alone", {}, {});
    }

    // The history and the folder are kept from test to test. Packages saved earlier are still
    // there, which is why the tests use different file names.
    void init() {
        answers_.clear();
        seen_.clear();
        progressMaximum_ = -1;
        cancelProgress_ = false;
    }

    void sendsNotesAndMediaToAnkiConnect_data() {
        QTest::addColumn<bool>("hasNoteType");
        QTest::newRow("note type missing") << false;
        QTest::newRow("note type there") << true;
    }
    void sendsNotesAndMediaToAnkiConnect() {
        QFETCH(bool, hasNoteType);
        FakeAnkiConnect anki;
        if (hasNoteType)
            anki.ModelNames = {"Basic", AnkiNoteType::Name};
        // AnkiConnect gives null in place of an id for a note it did not add. With one id and one
        // null, AddNotes has to report 1 for the two notes.
        anki.AddNotesResult = {1, QJsonValue::Null};
        const std::vector<AnkiNote> notes = {Note("morning", "OggS sound", "\xff\xd8 picture"),
                                             Note("Morning", "OggS sound", {})};

        QCOMPARE(AnkiConnect(anki.Port()).AddNotes("Café", notes), 1);

        // The order matters as much as the calls: deck and note type have to exist before notes
        // name them, and the media are stored before addNotes. With the type missing this makes
        // six requests, otherwise five.
        QStringList expected{"createDeck", "modelNames"};
        if (!hasNoteType)
            expected << "createModel";
        // The two notes share their sentence's clip: it is stored once.
        expected << "storeMediaFile"
                 << "storeMediaFile"
                 << "addNotes";
        QCOMPARE(anki.Actions(), expected);
        for (const QJsonObject& request : anki.Requests)
            QCOMPARE(request.value("version").toInt(), 6);
        QCOMPARE(Params(anki.Requests[0]).value("deck").toString(), QString("Café"));
        if (!hasNoteType) {
            const QJsonObject model = Params(anki.Requests[2]);
            QCOMPARE(model["modelName"].toString(), AnkiNoteType::Name);
            QCOMPARE(model["inOrderFields"].toVariant().toStringList(), AnkiNoteType::FieldNames);
            QCOMPARE(model["cardTemplates"].toArray()[0].toObject().value("Front").toString(),
                     AnkiNoteType::Front);
            QCOMPARE(model["cardTemplates"].toArray()[0].toObject().value("Back").toString(),
                     AnkiNoteType::Back);
        }
        // The media requests start at index 3 when createModel was sent and at 2 when it was not.
        // Collecting them by file name leaves it open whether sound or picture goes first.
        const qsizetype media = expected.indexOf("storeMediaFile");
        QMap<QString, QByteArray> stored;
        for (qsizetype i = media; i < media + 2; ++i)
            stored.insert(Params(anki.Requests[i]).value("filename").toString(),
                          QByteArray::fromBase64(
                              Params(anki.Requests[i]).value("data").toString().toLatin1()));
        QCOMPARE(stored.value(notes[0].SoundFile), QByteArray("OggS sound"));
        QCOMPARE(stored.value(notes[0].PictureFile), QByteArray("\xff\xd8 picture"));

        const QJsonArray sent = Params(anki.Requests.last()).value("notes").toArray();
        QCOMPARE(sent.size(), 2);
        const QJsonObject first = sent[0].toObject();
        QCOMPARE(first["deckName"].toString(), QString("Café"));
        QCOMPARE(first["modelName"].toString(), AnkiNoteType::Name);
        QCOMPARE(first.value("fields").toObject().value("Word").toString(), QString("morning"));
        QCOMPARE(first.value("fields").toObject().value("Phonetic").toString(), QString("ˈmɔrnɪŋ"));
        QCOMPARE(first.value("fields").toObject().value("Sentence").toString(),
                 QString("Good <b>morning</b>!"));
        QCOMPARE(first.value("fields").toObject().value("Translation").toString(),
                 QString("早安！"));
        QCOMPARE(first.value("fields").toObject().value("Sound").toString(),
                 "[sound:" + notes[0].SoundFile + "]");
        QCOMPARE(first.value("fields").toObject().value("Picture").toString(),
                 "<img src=\"" + notes[0].PictureFile + "\">");
        // The second note was made without picture bytes, so its field has to be empty and not an
        // image tag with no file.
        QCOMPARE(sent[1].toObject().value("fields").toObject().value("Picture").toString(),
                 QString());
    }

    // The fake answers the earlier actions normally and fails at addNotes alone. The error has to
    // arrive as kind Failed, with Anki's own words kept in what().
    void ankisErrorIsReportedWithItsText() {
        FakeAnkiConnect anki;
        anki.Errors.insert("addNotes", "model was not found: x");
        try {
            AnkiConnect(anki.Port()).AddNotes("Deck", {Note("morning", {}, {})});
            QFAIL("an error of Anki's went unnoticed");
        } catch (const AnkiConnectError& error) {
            QCOMPARE(error.kind(), AnkiConnectError::Failed);
            QVERIFY2(QString::fromUtf8(error.what()).contains("model was not found: x"),
                     error.what());
        }
    }

    // NotRunning is kept apart from Failed because it is the case in which the window offers a
    // package instead.
    void nothingListeningIsAnkiNotRunning() {
        try {
            AnkiConnect(UnusedPort()).CheckRunning();
            QFAIL("a port where nothing listens answered");
        } catch (const AnkiConnectError& error) {
            QCOMPARE(error.kind(), AnkiConnectError::NotRunning);
        }
    }

    void windowSavesAPackageWithProgress() {
        answers_.insert("AnkiTarget", Click("存成卡片檔…"));
        answers_.insert("AnkiPackageDialog", SaveAs("words.apkg"));
        answers_.insert("AnkiDone", [](QWidget* box) { static_cast<QDialog*>(box)->accept(); });
        ExportFromWindow(UnusedPort());

        // One step for each history entry: "alone" gets a card too, although it has no sentence to
        // cut.
        QCOMPARE(progressMaximum_, 3);
        QVERIFY(answers_.isEmpty());
        QFile package(folder_.filePath("words.apkg"));
        QVERIFY2(package.open(QIODevice::ReadOnly), qPrintable(seen_.join(" | ")));
        // An Anki package is a ZIP archive, and those begin with the letters PK.
        QVERIFY(package.read(2) == "PK");
        // The deck is named after the film, which has no registered title here.
        QVERIFY2(seen_.contains("default film.apkg"), qPrintable(seen_.join(" | ")));
        const QString done = seen_.last();
        QVERIFY2(done.startsWith("已把 3 張卡片存成 "), qPrintable(done));
        QVERIFY2(done.contains("「alone」沒有例句"), qPrintable(done));
    }

    // Sixty cards keep the cutting busy long enough for the 30 ms watch to find the dialog and
    // press its button. The sentences start half a second apart and last 2.5 seconds, so the last
    // one runs from 29500 to 32000 ms.
    void cancelInTheProgressDialogGivesNoDeck() {
        QList<AnkiCard> cards;
        for (int i = 0; i < 60; ++i)
            cards << AnkiCard{.Word = QString("word%1").arg(i),
                              .PhoneticIpa = {},
                              .Meaning = {},
                              .Sentence = {.FilmKey = DemoKey,
                                           .StartMs = 500 * i,
                                           .EndMs = 500 * i + 2500,
                                           .English = QString("A word%1 here.").arg(i),
                                           .Chinese = {}},
                              .FilmPath = DemoFilm};
        cancelProgress_ = true;
        QVERIFY(!DeckCutter::CutWithProgress(nullptr, cards));
        // Shows that the dialog was really up with the full count, so the missing deck comes from
        // the cancel and not from an early failure.
        QCOMPARE(progressMaximum_, 60);
    }

    // Nothing listens on the port, so choosing Anki leads to the question, and Yes leads on to the
    // same save dialog as a package chosen at once.
    void windowOffersThePackageWhenAnkiIsNotRunning() {
        answers_.insert("AnkiTarget", Click("送到 Anki"));
        answers_.insert("Anki 沒有在執行，或沒有安裝 AnkiConnect。要改存成 Anki 卡片檔嗎？",
                        Click("&Yes"));
        answers_.insert("AnkiPackageDialog", SaveAs("fallback.apkg"));
        answers_.insert("AnkiDone", [](QWidget* box) { static_cast<QDialog*>(box)->accept(); });
        ExportFromWindow(UnusedPort());

        QVERIFY2(answers_.isEmpty(), qPrintable(seen_.join(" | ")));
        QVERIFY(QFile::exists(folder_.filePath("fallback.apkg")));
    }

    void windowSendsToRunningAnki() {
        FakeAnkiConnect anki;
        answers_.insert("AnkiTarget", Click("送到 Anki"));
        answers_.insert("AnkiDone", [](QWidget* box) { static_cast<QDialog*>(box)->accept(); });
        ExportFromWindow(anki.Port());

        QCOMPARE(progressMaximum_, 3);
        // The check that Anki is running comes first, before anything is created there.
        QCOMPARE(anki.Actions().first(), QString("version"));
        QCOMPARE(anki.Actions().last(), QString("addNotes"));
        // AddNotesResult is empty here, so the fake makes up an id for each note and the closing
        // message can count three.
        QCOMPARE(Params(anki.Requests.last()).value("notes").toArray().size(), 3);
        QVERIFY2(seen_.last().startsWith("已把 3 張卡片送到 Anki 的「film」牌組。"),
                 qPrintable(seen_.last()));
    }
};

QTEST_MAIN(AnkiExportTest)
#include "AnkiExportTest.moc"
