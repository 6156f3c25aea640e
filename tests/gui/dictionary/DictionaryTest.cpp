// The classroom's dictionary opening and closing on a program folder that holds the fixture
// dictionary, the phonetic font and the glossary window's pictures.
#include "dictionary/Dictionary.h"

#include "dictionary/EzMain.h"
#include "dictionary/Glossary.h"
#include "dictionary/GlossaryLayout.h"
#include "dictionary/PhoneticFont.h"
#include "dictionary/WordForms.h"
#include "platform/ProgramDir.h"

#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QTest>

using namespace tavora;

// Each test gets a new Dictionary working on a temporary program folder. TAVORA_PROGRAM_DIR points
// there only between init and cleanup, and the files are copied just once, before the first test.
class DictionaryTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // The value of TAVORA_PROGRAM_DIR before the tests, which cleanup puts back after each one.
    QByteArray programDir_;
    // Texts the Dictionary reports through the callback given to its constructor, in order.
    QStringList messages_;
    std::unique_ptr<Dictionary> dictionary_;

    // Opened, with a glossary window made on a chapter it does not find.
    void OpenWithGlossary() {
        dictionary_->Open();
        // The missing file still leaves a glossary window behind, along with two messages, so
        // Close has a third thing to free besides the engine and the simple dictionary.
        dictionary_->ShowGlossary(QStringLiteral("missing.xdb"), 1);
        QVERIFY(dictionary_->GlossaryWindow());
    }

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        const QString files[] = {QStringLiteral("mlphon.ttf"), glossary::BackgroundFile,
                                 glossary::PrevFile, glossary::NextFile, glossary::CloseFile};
        // ProgramDir must be asked here, before init redirects the variable, since the copies come
        // from the real program folder.
        for (const QString& file : files)
            QVERIFY(QFile::copy(ProgramDir() + file, folder_.filePath(file)));
        // Open takes no path, so the small fixture has to lie in the folder under this name.
        QVERIFY(QFile::copy(TAVORA_SMALL_XDB, folder_.filePath("vezed.xdb")));
        programDir_ = qgetenv("TAVORA_PROGRAM_DIR");
    }

    void init() {
        dictionary_ =
            std::make_unique<Dictionary>([this](const QString& text) { messages_ << text; });
        // Bind runs before the variable is redirected, and its messages go to the log, not into
        // messages_.
        QVERIFY(dictionary_->Bind([](const QString&, const QString& text) { qWarning() << text; }));
        qputenv("TAVORA_PROGRAM_DIR", folder_.path().toUtf8());
        messages_.clear();
    }

    void cleanup() {
        // Destroyed first, while the variable still names the folder it was opened on.
        dictionary_.reset();
        qputenv("TAVORA_PROGRAM_DIR", programDir_);
    }

    void openMakesTheFontTheEngineAndTheHiddenSimpleDictionaryAndCloseFreesThem() {
        QVERIFY(!dictionary_->Engine());
        OpenWithGlossary();
        QVERIFY(QFontDatabase::families().contains(QString::fromLatin1(PhoneticFontFamily)));
        TSearchEngine* engine = dictionary_->Engine();
        QVERIFY(engine);
        QCOMPARE(engine->FMaxWords, uint16_t(10));
        QVERIFY(FindAnyForm(*engine, "apples"));
        // A QPointer turns null when its window is destroyed, which lets the test tell a window
        // merely forgotten by the Dictionary from one really deleted.
        QPointer<TfrmEZMain> simple = dictionary_->SimpleDictionary();
        {
            const TfrmEZMain* const window = simple.data();
            QVERIFY(window);
            QVERIFY(!window->isVisible());
        }
        // The whole list is compared, so opening itself must have reported nothing.
        QCOMPARE(messages_, (QStringList{"Cannot open " + folder_.filePath("missing.xdb"),
                                         "No vocabulary for this chapter!"}));
        // The clicked form is looked up through its headword: "apples" leaves "apple" as the last
        // word.
        QVERIFY(dictionary_->ShowWordMeaning("apples"));
        QCOMPARE(dictionary_->LastWord(), QByteArray("apple"));

        QVERIFY(dictionary_->Close());
        QVERIFY(!dictionary_->Engine());
        // After Close a look-up reports failure instead of reaching for the engine.
        QVERIFY(!dictionary_->ShowWordMeaning("apples"));
        QVERIFY(!dictionary_->SimpleDictionary());
        QVERIFY(!dictionary_->GlossaryWindow());
        // The window's deletion may wait for the event loop, which QTRY_VERIFY keeps running until
        // the pointer is null.
        QTRY_VERIFY(!simple);
    }

    // The console may close while a page fill lets messages run; the fill still needs the engine.
    void closeDuringAPageFillWaitsForTheFill() {
        OpenWithGlossary();
        TSearchEngine* engine = dictionary_->Engine();
        QPointer<TfrmEZMain> simple = dictionary_->SimpleDictionary();
        // Set by hand to stand for a running fill. Close then returns false and frees nothing, but
        // sets FCancel to ask the fill to stop.
        engine->FBusy = true;
        QVERIFY(!dictionary_->Close());
        QCOMPARE(dictionary_->Engine(), engine);
        QVERIFY(engine->FCancel);
        QCOMPARE(dictionary_->SimpleDictionary(), simple.data());
        QVERIFY(dictionary_->GlossaryWindow());

        // The refused Close is not finished later by itself here; the caller has to call it again
        // once the engine is idle.
        engine->FBusy = false;
        QVERIFY(dictionary_->Close());
        QVERIFY(!dictionary_->Engine());
        QVERIFY(!dictionary_->SimpleDictionary());
        QVERIFY(!dictionary_->GlossaryWindow());
        QTRY_VERIFY(!simple);
    }

    // A closed simple dictionary is forgotten at once; the next request makes a new one.
    void aClosedSimpleDictionaryIsForgotten() {
        dictionary_->OpenDatabase(TAVORA_SMALL_XDB);
        dictionary_->ShowSimpleDictionary("zoo");
        QPointer<TfrmEZMain> first = dictionary_->SimpleDictionary();
        {
            const TfrmEZMain* const window = first.data();
            QVERIFY(window);
            QVERIFY(window->isVisible());
        }
        first->close();
        // Checked straight after close, before any events run, so the Dictionary must drop its
        // pointer during the close and not when the window is deleted.
        QVERIFY(!dictionary_->SimpleDictionary());
        QVERIFY(&dictionary_->CreateSimpleDictionary() != first.data());
        QTRY_VERIFY(!first);
    }
};

QTEST_MAIN(DictionaryTest)
#include "DictionaryTest.moc"
