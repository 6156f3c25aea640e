// The glossary window on a fixture glossary through the real library: paging a column at a time
// with the arrows drawn into the picture, the chosen word's entry, and the messages of a glossary
// or chapter that cannot be shown.
#include "dictionary/Glossary.h"

#include "TestSupport.h"
#include "WindowKeys.h"
#include "dictionary/BackImg.h"
#include "dictionary/GlossaryLayout.h"
#include "dictionary/ImgBtn.h"
#include "platform/Big5.h"
#include "platform/ProgramDir.h"
#include "study/MLField.h"

#include <QFile>
#include <QMap>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>
#include <stdexcept>

using namespace tavora;

namespace {

// Drives the window with synthesized mouse clicks and then compares what it holds with data the
// test reads for itself: runs decoded from Big5 against a word list, and pixels of the background
// bitmap against the picture files. Fixture tests share one temporary folder, filled once before
// the first test, while the window is built anew for each test and its messages are collected in a
// list that is emptied in between. The helpers for view, arrows and chosen word are called again
// after each page turn, so a test reads as a series of clicks and expected states.
constexpr char kGlossary[] = "gloss.xdb";
const QString NoVocabulary = QStringLiteral("No vocabulary for this chapter!");
// The last test leaves these files out one at a time and compares the pointers, not the text. That
// works because both of its loops take their pointers from this same array.
const char* const kPictures[] = {glossary::BackgroundFile, glossary::PrevFile, glossary::NextFile,
                                 glossary::CloseFile};

// The words of each chapter of the fixture, in record order.
const QMap<int, QStringList>& ChapterWords() {
    // Filled on the first call and kept for the rest of the run, so references into it stay valid.
    static const QMap<int, QStringList> chapters = [] {
        QMap<int, QStringList> words;
        QFile file(test::FixturePath(QStringLiteral("dictionary/glossary_chapters.tsv")));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("no glossary fixture");
        // The first line is read and dropped, so it never counts as a word.
        file.readLine();
        while (!file.atEnd()) {
            const QStringList fields = QString::fromUtf8(file.readLine()).split('\t');
            // Lines without exactly three fields are passed over; an empty last line, for example,
            // splits into one field. The line break stays on the third field, so the word in the
            // second needs no trimming.
            if (fields.size() == 3)
                words[fields[0].toInt()] << fields[1];
        }
        return words;
    }();
    return chapters;
}

// Positions count from the start of the chapter, not of the file. A range past the end is cut
// short or empty, and an absent chapter gives an empty list, so a caller that indexes the result
// must ask for a word that exists.
QStringList Words(int chapter, int first, int count) {
    return ChapterWords()[chapter].mid(first, count);
}

// The run is taken by pointer and length, so its text need not end in a zero byte.
QString RunText(const TextRun& run) {
    return Big5ToUnicode(QByteArray(run.Text, run.Len));
}

QStringList ColumnWords(const TMLField* column) {
    QStringList words;
    for (const TextRun& run : column->Runs())
        words << RunText(run);
    return words;
}

// The entry pane's lines: headword first, then label with transcription and meaning.
QStringList EntryLines(const TMLField* field) {
    QStringList lines;
    for (const TextRun& run : field->Runs())
        lines << RunText(run);
    return lines;
}

// The distinct words of a chapter of the demo film's word list, in order.
QStringList DemoWords(const QString& chapter) {
    QFile file(TAVORA_DEMO_WORDS);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no demo word list");
    QStringList words;
    // A word listed several times in a chapter keeps the place of its first occurrence. Chapters
    // are compared as text, so "1" does not match "01".
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split('\t');
        if (!line.startsWith('#') && fields.size() == 5 && fields[0] == chapter &&
            !words.contains(fields[1]))
            words << fields[1];
    }
    return words;
}

// Saves what the window shows when TAVORA_GLOSSARY_GRAB names a folder, to look at it.
void Grab(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("TAVORA_GLOSSARY_GRAB");
    if (!folder.isEmpty())
        window.grab().save(folder + '/' + name);
}

// Both this and ShownAt convert to one pixel format, so that comparing two images depends on their
// colours and size and not on how they were stored.
QImage Picture(const QString& path) {
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// Reads the window's own bitmap instead of grabbing the screen, which proves that an arrow is
// painted into the picture and does not merely lie over it as a widget.
QImage ShownAt(const TfrmGlossary& window, const QRect& area) {
    return window.imgBack->Bitmap().toImage().convertToFormat(QImage::Format_RGB32).copy(area);
}

void Click(QWidget* widget, QPoint at) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

void ClickLine(TMLField* column, int line) {
    Click(column, QPoint(4, line * 16 + 8));
}

// The results are not checked here; if the index were still there, the "without index" row would
// miss its message and fail.
void DropIndex(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "DROP INDEX records_key", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

class GlossaryTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QStringList messages_;
    DictionaryLibrary library_;
    // Built from library_, so it has to be declared after it.
    InterfaceSounds sounds_{library_};
    // Declared last, so that it is destroyed before the library and the sounds it was given.
    std::unique_ptr<TfrmGlossary> window_;

    QString InFolder(const QString& name) const { return folder_.filePath(name); }

    // The reference is valid until the next call or until cleanup(), since both destroy the
    // window. The folder is passed with its closing slash, as ProgramDir() also has one.
    TfrmGlossary& Window() {
        window_ =
            std::make_unique<TfrmGlossary>(folder_.path() + '/', library_, sounds_,
                                           [this](const QString& text) { messages_ << text; });
        return *window_;
    }

    // The view shows the chapter's words from `first` on in column 1, then column 2.
    void CheckView(const TfrmGlossary& window, int chapter, int first, int count1, int count2) {
        // A failed comparison leaves only this helper, and the calling test runs on. Counts are
        // given exactly: for chapter 1 from word 10, column 1 holds words 10 to 19 and column 2
        // the single word 20.
        QCOMPARE(ColumnWords(window.outWord1), Words(chapter, first, count1));
        QCOMPARE(ColumnWords(window.outWord2), Words(chapter, first + 10, count2));
        // ColumnRecord counts through the whole file, so the chapter's first record is taken off.
        // Chapter 3 begins at record 28, and a column starting there is at word 0.
        QCOMPARE(window.ColumnRecord(window.outWord1) - window.FirstRec(), first);
    }

    // An arrow and its button are shown together, painted into the picture; otherwise the clean
    // background is back in its place.
    void CheckArrow(const TfrmGlossary& window, const TImgBtn* button, const char* picture,
                    const QRect& area, bool shown) {
        QCOMPARE(button->isVisible(), shown);
        // The picture file must be exactly as large as the area, because images of different sizes
        // are never equal.
        const QImage expected = shown ? Picture(InFolder(picture))
                                      : Picture(InFolder(glossary::BackgroundFile)).copy(area);
        QCOMPARE(ShownAt(window, area), expected);
    }

    void CheckArrows(const TfrmGlossary& window, bool previous, bool next) {
        CheckArrow(window, window.btnPrev, glossary::PrevFile, glossary::PrevPicture, previous);
        CheckArrow(window, window.btnNext, glossary::NextFile, glossary::NextPicture, next);
    }

    // The word is highlighted in blue, the others black, and its entry is below the columns. The
    // fixture's one-byte transcriptions show as "[..]".
    void CheckChosen(const TfrmGlossary& window, TMLField* column, int line, const QString& word) {
        QCOMPARE(window.SelField(), column);
        QCOMPARE(window.SelLine(), line);
        for (TMLField* field : {window.outWord1, window.outWord2}) {
            // Goes through both columns, so a highlight left behind on an earlier word is caught
            // too.
            for (int i = 0; i < field->RunCount(); ++i)
                QCOMPARE(field->Runs()[i].Color,
                         field == column && i == line ? QColor(Qt::blue) : QColor(Qt::black));
        }
        QCOMPARE(EntryLines(window.outMean),
                 (QStringList{word, "<n.>", "[..]", word + QString::fromUtf8(" 的意思")}));
        QCOMPARE(window.outMean->Runs()[0].Color, QColor(Qt::black));
    }

private slots:
    void initTestCase() {
        // Binding comes before any window is made. Its errors go to the log and not into
        // messages_, which the tests compare exactly.
        QVERIFY(library_.Bind([](const QString&, const QString& text) { qWarning() << text; }));
        QVERIFY(folder_.isValid());
        for (const char* picture : kPictures)
            QVERIFY(QFile::copy(ProgramDir() + picture, InFolder(picture)));
        QVERIFY(QFile::copy(TAVORA_GLOSSARY_XDB, InFolder(kGlossary)));
    }

    void init() { messages_.clear(); }
    // Runs after each data row as well, so no row sees the window of the one before.
    void cleanup() { window_.reset(); }

    void escClosesTheWindow() { QVERIFY(test::ClosesOnKey(Window(), Qt::Key_Escape)); }

    void theWindowIsBuiltOnItsPictures() {
        TfrmGlossary& window = Window();
        QCOMPARE(window.windowTitle(), QString::fromUtf8("單字一覽表"));
        QCOMPARE(window.size(), glossary::ClientSize);
        QCOMPARE(window.LinesPerColumn(), 10);
        // No glossary has been shown yet, so the whole bitmap must still equal the background
        // file, with no arrow painted in.
        QCOMPARE(window.imgBack->Bitmap().toImage().convertToFormat(QImage::Format_RGB32),
                 Picture(InFolder(glossary::BackgroundFile)));
        QCOMPARE(window.btnPrev->DownRect(), glossary::PrevPicture);
        QCOMPARE(window.btnNext->DownRect(), glossary::NextPicture);
        QCOMPARE(window.btnClose->DownRect(), glossary::ClosePicture);
        // The arrows and the pressed close bar are drawn over pieces of the background, and lie
        // over their buttons.
        const QImage background = Picture(InFolder(glossary::BackgroundFile));
        // If a picture equalled the background beneath it, CheckArrow could not tell a shown arrow
        // from a hidden one.
        QVERIFY(Picture(InFolder(glossary::PrevFile)) != background.copy(glossary::PrevPicture));
        QVERIFY(Picture(InFolder(glossary::NextFile)) != background.copy(glossary::NextPicture));
        QVERIFY(Picture(InFolder(glossary::CloseFile)) != background.copy(glossary::ClosePicture));
        QVERIFY(glossary::PrevPicture.contains(window.btnPrev->geometry()));
        QVERIFY(glossary::NextPicture.contains(window.btnNext->geometry()));
        QVERIFY(glossary::ClosePicture.contains(window.btnClose->geometry()));
        // Compares addresses: the column must use the window's bitmap itself, not an equal copy.
        QCOMPARE(window.outWord1->SharedBackground(), &window.imgBack->Bitmap());
        QVERIFY(!window.isVisible());
    }

    void aLongChapterPagesOneColumnAtATime() {
        TfrmGlossary& window = Window();
        window.ShowGlossary(kGlossary, 1);
        QVERIFY(messages_.isEmpty());
        QVERIFY(window.isVisible());
        QCOMPARE(window.FirstRec(), 0);
        QCOMPARE(window.LastRec(), 20);
        CheckView(window, 1, 0, 10, 10);
        CheckArrows(window, false, true);
        CheckChosen(window, window.outWord1, 0, Words(1, 0, 1)[0]);

        Click(window.btnNext, QPoint(5, 5));
        // One page moves on by one column, so the words of column 2 are now in column 1 and word
        // 20 stands alone beside them.
        CheckView(window, 1, 10, 10, 1);
        CheckArrows(window, true, false);
        CheckChosen(window, window.outWord1, 0, Words(1, 10, 1)[0]);

        // Past the end is refused; the view stays.
        emit window.btnNext->OnClick();
        // The signal was emitted by hand because the button is hidden on the last page and cannot
        // be clicked there.
        CheckView(window, 1, 10, 10, 1);

        Click(window.btnPrev, QPoint(5, 5));
        CheckView(window, 1, 0, 10, 10);
        CheckArrows(window, false, true);
    }

    void chaptersOfEverySize_data() {
        // The "first" column is a record number in the whole file. Chapter 1 takes records 0 to
        // 20, so chapter 2 starts at 21, chapter 3 at 21 + 7 = 28 and chapter 4 at 28 + 20 = 48.
        QTest::addColumn<int>("chapter");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("column1");
        QTest::addColumn<int>("column2");
        QTest::newRow("seven words: one column, no arrows") << 2 << 21 << 7 << 0;
        QTest::newRow("twenty words: both columns, no arrows") << 3 << 28 << 10 << 10;
        QTest::newRow("the last chapter ends at the file's end") << 4 << 48 << 3 << 0;
    }

    void chaptersOfEverySize() {
        QFETCH(int, chapter);
        QFETCH(int, first);
        QFETCH(int, column1);
        QFETCH(int, column2);
        TfrmGlossary& window = Window();
        window.ShowGlossary(kGlossary, static_cast<uint16_t>(chapter));
        QVERIFY(messages_.isEmpty());
        QCOMPARE(int(window.ChapterShown()), chapter);
        QCOMPARE(window.FirstRec(), first);
        // LastRec is inclusive: chapter 3 gives 28 + 10 + 10 - 1 = 47.
        QCOMPARE(window.LastRec(), first + column1 + column2 - 1);
        CheckView(window, chapter, 0, column1, column2);
        CheckArrows(window, false, false);
    }

    void clickingAWordShowsItsEntry() {
        TfrmGlossary& window = Window();
        window.ShowGlossary(kGlossary, 1);
        ClickLine(window.outWord2, 3);
        CheckChosen(window, window.outWord2, 3, Words(1, 13, 1)[0]);
        ClickLine(window.outWord1, 9);
        CheckChosen(window, window.outWord1, 9, Words(1, 9, 1)[0]);

        // Below the last word of a column: refused, nothing changes.
        Click(window.btnNext, QPoint(5, 5));
        ClickLine(window.outWord2, 0);
        CheckChosen(window, window.outWord2, 0, Words(1, 20, 1)[0]);
        ClickLine(window.outWord2, 1);
        CheckChosen(window, window.outWord2, 0, Words(1, 20, 1)[0]);
    }

    void aLongEntryScrolls() {
        TfrmGlossary& window = Window();
        window.ShowGlossary(kGlossary, 1);
        QVERIFY(window.ScrollBar1->isHidden());
        // Made lower before the click, so that the four lines of the next entry no longer fit.
        window.outMean->resize(window.outMean->width(), 40);
        ClickLine(window.outWord1, 1);
        const int bottom = window.outMean->Runs().back().Bottom;
        QVERIFY(!window.ScrollBar1->isHidden());
        // At the maximum the entry's end is still 10 pixels below the top of the pane, a quarter
        // of its height, so the text cannot be scrolled out of sight entirely.
        QCOMPARE(window.ScrollBar1->maximum(), bottom - 40 / 4);
        QCOMPARE(window.ScrollBar1->value(), 0);
        window.ScrollBar1->setValue(12);
        // The field's offset is the negated bar value: moving the bar down by 12 moves the text up
        // by 12.
        QCOMPARE(window.outMean->VScroll(), -12);
    }

    void glossariesThatCannotBeShown_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("chapter");
        QTest::addColumn<QStringList>("messages");
        // The expected messages hold full paths, which works here because folder_ is created with
        // the test object, before any data function runs.
        const QString missing = InFolder("missing.xdb");
        QTest::newRow("missing") << "missing.xdb" << 1
                                 << QStringList{"Cannot open " + missing, NoVocabulary};
        QTest::newRow("damaged") << "damaged.xdb" << 1
                                 << QStringList{"Cannot open " + InFolder("damaged.xdb"),
                                                NoVocabulary};
        QTest::newRow("without index")
            << "noindex.xdb" << 1 << QStringList{"Cannot open index", NoVocabulary};
        QTest::newRow("without the fields")
            << "nofields.xdb" << 1 << QStringList{"Get field error!", NoVocabulary};
        // The file itself opens, so there is no message about a cause before the general one.
        QTest::newRow("chapter absent") << kGlossary << 9 << QStringList{NoVocabulary};
        QTest::newRow("no chapter (-1)") << kGlossary << 65535 << QStringList{NoVocabulary};
    }

    void glossariesThatCannotBeShown() {
        QFETCH(QString, file);
        QFETCH(int, chapter);
        QFETCH(QStringList, messages);
        {
            // The block closes the file at its end, so the bytes are on disk before the window
            // tries to open it.
            QFile damaged(InFolder("damaged.xdb"));
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write("not a database at all");
        }
        // The test runs once per row and QFile::copy does not overwrite, so the copy from the
        // previous row has to go first.
        QFile::remove(InFolder("noindex.xdb"));
        QVERIFY(QFile::copy(InFolder(kGlossary), InFolder("noindex.xdb")));
        DropIndex(InFolder("noindex.xdb"));
        QFile::remove(InFolder("nofields.xdb"));
        QVERIFY(QFile::copy(TAVORA_SMALL_XDB, InFolder("nofields.xdb")));

        TfrmGlossary& window = Window();
        // The chapter is narrowed to sixteen unsigned bits, where -1 becomes 65535.
        window.ShowGlossary(file, static_cast<uint16_t>(chapter));
        QCOMPARE(messages_, messages);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.outWord1->RunCount(), 0);
    }

    void aRefusedChapterLeavesTheWindowAsItWas() {
        TfrmGlossary& window = Window();
        window.ShowGlossary(kGlossary, 1);
        Click(window.btnNext, QPoint(5, 5));
        window.ShowGlossary(kGlossary, 9);
        QCOMPARE(messages_, QStringList{NoVocabulary});
        QVERIFY(window.isVisible());
        QCOMPARE(int(window.ChapterShown()), 1);
        CheckView(window, 1, 10, 10, 1);
        // Paging back shows that the window not only looks the same but still works on chapter 1.
        Click(window.btnPrev, QPoint(5, 5));
        CheckView(window, 1, 0, 10, 10);
    }

    void closingHidesTheWindowAndClosesTheGlossary() {
        TfrmGlossary& window = Window();
        window.ShowGlossary(kGlossary, 1);
        QVERIFY(window.Database().IsOpen());
        Click(window.btnClose, QPoint(10, 50));
        QVERIFY(!window.isVisible());
        QVERIFY(!window.Database().IsOpen());

        // The next film's glossary opens afresh; a different file replaces an open one.
        window.ShowGlossary(kGlossary, 2);
        QVERIFY(window.isVisible());
        window.showMinimized();
        window.ShowGlossary(kGlossary, 2);
        QVERIFY(!window.isMinimized());
        QCOMPARE(window.Database().Path(), InFolder(kGlossary));
        window.ShowGlossary("missing.xdb", 2);
        QCOMPARE(messages_, (QStringList{"Cannot open " + InFolder("missing.xdb"), NoVocabulary}));
        // Asking for another file closes the open one even when the new one cannot be opened,
        // unlike a refused chapter of the same file.
        QVERIFY(!window.Database().IsOpen());
    }

    // The demo film's registered glossary and chapter, in the program folder.
    void theDemoFilmsChapterTurnsAPage() {
        const QStringList words = DemoWords(QStringLiteral("1"));
        // With 21 words the second page has at least word 20 in column 2, which is clicked below.
        QVERIFY(words.size() >= 21);
        TfrmGlossary window(ProgramDir(), library_, sounds_,
                            [this](const QString& text) { messages_ << text; });
        window.ShowGlossary("demo.xdb", 1);
        QVERIFY(messages_.isEmpty());
        QCOMPARE(ColumnWords(window.outWord1), words.mid(0, 10));
        QCOMPARE(ColumnWords(window.outWord2), words.mid(10, 10));
        QVERIFY(window.btnNext->isVisible());
        QVERIFY(!window.btnPrev->isVisible());
        Grab(window, "glossary.png");

        Click(window.btnNext, QPoint(5, 5));
        QCOMPARE(ColumnWords(window.outWord1), words.mid(10, 10));
        QCOMPARE(ColumnWords(window.outWord2), words.mid(20, 10));
        // The second page covers words 10 to 29, so the arrow stays only if there is a word beyond
        // the thirtieth.
        QCOMPARE(window.btnNext->isVisible(), words.size() > 30);
        QVERIFY(window.btnPrev->isVisible());
        ClickLine(window.outWord2, 0);
        // value(0) gives an empty string when the pane is empty, so the comparison fails instead
        // of reading past the list.
        QCOMPARE(EntryLines(window.outMean).value(0), words[20]);
        QVERIFY(window.outMean->RunCount() >= 4);
        Grab(window, "glossary-next.png");

        window.ShowGlossary("demo.xdb", 2);
        QCOMPARE(ColumnWords(window.outWord1), DemoWords(QStringLiteral("2")));
        QVERIFY(DemoWords(QStringLiteral("2")).size() < 10);
        QCOMPARE(window.outWord2->RunCount(), 0);
        QVERIFY(!window.btnNext->isVisible());
    }

    void aMissingPictureNamesItsFile() {
        for (const char* absent : kPictures) {
            QTemporaryDir partial;
            for (const char* picture : kPictures) {
                if (picture != absent)
                    QVERIFY(QFile::copy(InFolder(picture), partial.filePath(picture)));
            }
            try {
                TfrmGlossary window(partial.path() + '/', library_, sounds_,
                                    [this](const QString& text) { messages_ << text; });
                // Reached only if the constructor did not throw. An exception of another type is
                // not caught here.
                QFAIL("made without a picture");
            } catch (const std::runtime_error& error) {
                QVERIFY2(QString::fromUtf8(error.what()).contains(partial.filePath(absent)),
                         error.what());
            }
        }
    }
};

// Supplies a main() with the application object that widgets need.
QTEST_MAIN(GlossaryTest)
#include "GlossaryTest.moc"
