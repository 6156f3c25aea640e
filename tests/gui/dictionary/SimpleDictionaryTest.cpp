// The simple dictionary on the fixture dictionary (and, for long entries, the shipped one),
// through the real library.
#include "DictionaryFixture.h"
#include "core/Startup.h"
#include "dictionary/EzMain.h"
#include "dictionary/LookupHistory.h"
#include "dictionary/MMBtn.h"
#include "dictionary/PaintBox.h"
#include "platform/HelpWindow.h"
#include "platform/ProgramDir.h"
#include "study/MLField.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace tavora;
using tavora::test::Big5;
using tavora::test::SmallHeadwords;

namespace {

const std::string kPrevious = Big5("-- 上一頁 --");
const std::string kNext = Big5("-- 下一頁 --");
// Kept as Big5 bytes because the cancel test compares it directly with TWordItem::Text. Previous
// and Next below are Unicode instead, as they are compared with the converted lines from
// PageLines.
const std::string kInterrupted = Big5("--使用者中斷--");

// Copies exactly Len bytes, so the comparison does not depend on a null byte ending the run.
QByteArray RunText(const TextRun& run) {
    return QByteArray(run.Text, run.Len);
}

// The page as "text/tag" lines, markers with their tags, headwords checked against their records.
QStringList PageLines(const TfrmEZMain& window) {
    QStringList lines;
    for (int i = 0; i < window.LinesOnPage(); ++i) {
        const TWordItem& item = window.Page()[static_cast<size_t>(i)];
        const bool marker = i == 0 || i == window.LinesOnPage() - 1;
        // A wrong record number adds an extra line to the result, so the comparison with the
        // expected page fails even when the visible text is right. The headword is cut to kMaxText
        // first, as Records does.
        if (!marker && SmallHeadwords()[static_cast<size_t>(item.RecNo)].substr(
                           0, TWordItem::kMaxText) != item.Text)
            lines << "record mismatch";
        lines << Big5ToUnicode(QByteArray::fromStdString(item.Text)) +
                     (marker ? '/' + QString::number(item.Tag) : QString());
    }
    return lines;
}

// Headwords of records first..last of the fixture.
QStringList Records(int first, int last) {
    QStringList words;
    // Both ends are included: Records(3, 12) gives ten words.
    for (int record = first; record <= last; ++record)
        words << Big5ToUnicode(
            QByteArray::fromStdString(SmallHeadwords()[record].substr(0, TWordItem::kMaxText)));
    return words;
}

QStringList Page(const QString& head, int first, int last, const QString& tail) {
    return QStringList{head} + Records(first, last) + QStringList{tail};
}

// In the form PageLines gives a marker: its text, a slash and its tag, here 9 for the previous
// page and 8 for the next.
const QString Previous = QString::fromUtf8("-- 上一頁 --/9");
const QString Next = QString::fromUtf8("-- 下一頁 --/8");

void ClickLine(TfrmEZMain& window, int line) {
    const int h = window.outSelect->LineHeight();
    // Aims at the middle of the row, so rounding at a row edge cannot hit a neighbour. The line is
    // not checked against the page, which lets a test click below the list on purpose.
    QTest::mouseClick(window.outSelect, Qt::LeftButton, {}, QPoint(4, line * h + h / 2));
}

// Mouse events with the buttons held, as a drag delivers them.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so a test can check the widget's position
    // straight after a drag.
    QCoreApplication::sendEvent(widget, &event);
}

// A move carries NoButton as its button and the left button as held; a release names the left
// button but no longer holds it. The points are relative to imgColumn, and SendMouse maps them to
// the screen anew for each event, wherever the column then stands.
void DragSplitter(TfrmEZMain& window, int dx) {
    const QPoint grab(8, 50);
    SendMouse(window.imgColumn, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    SendMouse(window.imgColumn, QEvent::MouseMove, grab + QPoint(dx, 0), Qt::NoButton,
              Qt::LeftButton);
    SendMouse(window.imgColumn, QEvent::MouseButtonRelease, grab + QPoint(dx, 0), Qt::LeftButton,
              Qt::NoButton);
}

} // namespace

// Tests share the process-wide SearchEngine and LookupHistory(). init() opens the small dictionary
// anew for each test, the test makes its window with Window() or ShowSimpleDictionary(), and
// cleanup() takes both down again.
class SimpleDictionaryTest : public QObject {
    Q_OBJECT

    QStringList messages_;
    std::unique_ptr<TfrmEZMain> window_;

    void OpenDictionary(const QString& path) {
        // Replaces the global engine, so call this before making a window that is to search the
        // new database. Messages of the engine are collected to explain a failed check below.
        SearchEngine = std::make_unique<TSearchEngine>(
            DictionaryLibrary::Instance(), [this](const QString& text) { messages_ << text; });
        SearchEngine->OpenDatabase(path);
        QVERIFY2(SearchEngine->FBase >= 1000, qPrintable(messages_.join("; ")));
    }

    TfrmEZMain& Window() {
        window_ = std::make_unique<TfrmEZMain>();
        // window_ owns the window. If closing it also deleted it, the unique_ptr would later
        // delete it a second time.
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
        window_->show();
        return *window_;
    }

    // Runs the action when the next lookup lets pending events run.
    static void DuringNextLookup(QObject* receiver, std::function<void()> action) {
        // Queued, so the action does not run here but when events are next processed. Call this
        // before the text change or click that starts the lookup, since that call returns with the
        // lookup finished.
        QMetaObject::invokeMethod(receiver, std::move(action), Qt::QueuedConnection);
    }

private slots:
    void initTestCase() {
        QVERIFY(DictionaryLibrary::Instance().Bind(
            [](const QString&, const QString& text) { qWarning() << text; }));
        CreateLookupHistory(nullptr);
    }

    void init() { OpenDictionary(TAVORA_SMALL_XDB); }

    void cleanup() {
        // The windows go before the engine, which they search through. SimpleDictionary() still
        // exists here when a test leaves it open, as the one that ends with "zoo" does.
        window_.reset();
        if (SimpleDictionary())
            delete SimpleDictionary();
        SearchEngine.reset();
    }

    void typingListsTheNearestHeadwordsOnAPageWithMarkers() {
        TfrmEZMain& window = Window();
        QTest::keyClicks(window.inKeyin, "Ap");
        // The page starts at the nearest headword, record 3, and runs on for ten records to 12.
        QCOMPARE(PageLines(window), Page(Previous, 3, 12, Next));
        // One run is drawn for each line, markers included, so run 1 is the first headword and run
        // 11 the last marker.
        QCOMPARE(window.outSelect->RunCount(), 12);
        QCOMPARE(RunText(window.outSelect->Runs()[1]), QByteArray("apple"));
        QCOMPARE(window.outSelect->Runs()[11].Top, 11 * window.outSelect->LineHeight());
        QVERIFY(!window.IsBusy());

        // Emptying the box keeps the page; Chinese text turns the box blue and searches with an
        // empty key, which finds the first record.
        window.inKeyin->clear();
        QCOMPARE(window.LinesOnPage(), 12);
        QCOMPARE(window.inKeyin->palette().color(QPalette::Text), QColor(Qt::black));
        window.inKeyin->setText(QString::fromUtf8("蘋"));
        QCOMPARE(window.inKeyin->palette().color(QPalette::Text), QColor(Qt::blue));
        // There is nothing before record 0, so the top marker is the first-entry one with tag 0
        // instead of the previous-page one with tag 9.
        QCOMPARE(PageLines(window), Page(QString::fromUtf8("-- 第一筆 --/0"), 0, 9, Next));
    }

    void enterShowsLineOneOnlyWhenItIsTheTypedWord() {
        TfrmEZMain& window = Window();
        const std::pair<const char*, QByteArray> cases[] = {
            {"appl", QByteArray()},      // line 1 is apple: not the word
            {"A-P-P-L-E!", "apple"},     // case and punctuation do not count
            {"ice  cream", "ice cream"}, // nor blanks
        };
        for (const auto& [typed, shown] : cases) {
            // Cleared for each case, so that runs found after Enter come from this word and not
            // from the case before.
            window.outMean->Clear();
            window.inKeyin->setText(typed);
            QTest::keyClick(window.inKeyin, Qt::Key_Return);
            QCOMPARE(window.inKeyin->text(), QString(typed)); // Enter is no typing
            if (shown.isEmpty()) {
                QCOMPARE(window.outMean->RunCount(), 0);
                continue;
            }
            // At least three runs are needed because run 2 is read below.
            QVERIFY(window.outMean->RunCount() >= 3);
            QCOMPARE(RunText(window.outMean->Runs()[0]), shown);
            QCOMPARE(window.outMean->Runs()[0].Color, QColor(Qt::white));
            QCOMPARE(window.outMean->Runs()[2].Font->Color, QColor(0, 255, 255));
            // The typed text is left selected, so the next key replaces it.
            QCOMPARE(window.inKeyin->selectedText(), QString(typed));
            // The history takes the dictionary's spelling, "apple" and not "A-P-P-L-E!", and puts
            // the latest word in row 0.
            QCOMPARE(LookupHistory()->lstHistory->item(0)->text(), QString(shown));
        }
    }

    void pageMarkersTurnPagesAndClicksBelowTheListAreRefused() {
        TfrmEZMain& window = Window();
        window.inKeyin->setText("app");
        ClickLine(window, 11); // "-- 下一頁 --": the next page starts with this page's last word
        QCOMPARE(PageLines(window), Page(Previous, 12, 21, Next));
        ClickLine(window, 0); // "-- 上一頁 --": the previous page ends with this page's first
        QCOMPARE(PageLines(window), Page(Previous, 3, 12, Next));
        ClickLine(window, 11);
        ClickLine(window, 11);
        // Two turns lead from records 3 to 12 over 12 to 21 to a page starting at 21. The fixture
        // ends at record 29, so this page has nine headwords instead of ten, and its last marker
        // has tag 0.
        QCOMPARE(PageLines(window), Page(Previous, 21, 29, QString::fromUtf8("--最後一筆--/0")));

        window.outMean->Clear();
        ClickLine(window, 11); // the last-entry marker: no page to turn to
        ClickLine(window, 12); // below the last line
        QCOMPARE(PageLines(window), Page(Previous, 21, 29, QString::fromUtf8("--最後一筆--/0")));
        ClickLine(window, 3);
        QCOMPARE(RunText(window.outMean->Runs()[0]), QByteArray("taxi"));
    }

    void typingDuringALookupIsSearchedWhenItEnds() {
        TfrmEZMain& window = Window();
        window.inKeyin->setFocus();
        DuringNextLookup(window.inKeyin, [&window] {
            // Proves that the key arrives in the middle of the lookup and not after it.
            QVERIFY(window.IsBusy());
            QTest::keyClick(window.inKeyin, 'u');
        });
        // Returns after both searches: the one for "b", during which the queued key makes the text
        // "bu", and the one for "bu" that follows it.
        window.inKeyin->setText("b");
        QCOMPARE(window.inKeyin->text(), QString("bu"));
        QCOMPARE(PageLines(window), Page(Previous, 8, 17, Next)); // from "bus"

        // Typing while a page turns is searched once the page is done.
        window.inKeyin->setText("k");
        // The click below starts turning to the page after "k". The key typed meanwhile wins: the
        // page left at the end is the one for "ki", starting at record 11.
        DuringNextLookup(window.inKeyin, [&window] { QTest::keyClick(window.inKeyin, 'i'); });
        ClickLine(window, 11);
        QCOMPARE(window.inKeyin->text(), QString("ki"));
        QCOMPARE(PageLines(window), Page(Previous, 11, 20, Next)); // from "kiss"
    }

    void escAndCloseDuringALookupCancelItAndTheWindowStays() {
        TfrmEZMain& window = Window();
        DuringNextLookup(window.inKeyin,
                         [&window] { QTest::keyClick(window.inKeyin, Qt::Key_Escape); });
        window.inKeyin->setText("be");
        QCOMPARE(window.Page()[window.LinesOnPage() - 1].Text, kInterrupted);
        // Only the text of the last marker changes on a cancel. Its tag is still that of a
        // next-page marker.
        QCOMPARE(window.Page()[window.LinesOnPage() - 1].Tag, TWordItem::tagNextPage);

        // A close request that comes during a lookup ends the lookup and nothing more, whether it
        // comes from the button here or from close() below.
        DuringNextLookup(window.btnClose, [&window] { window.btnClose->click(); });
        window.inKeyin->setText("bed");
        QCOMPARE(window.Page()[window.LinesOnPage() - 1].Text, kInterrupted);
        QVERIFY(window.isVisible());

        DuringNextLookup(window.inKeyin, [&window] { window.close(); });
        window.inKeyin->setText("box");
        QCOMPARE(window.Page()[window.LinesOnPage() - 1].Text, kInterrupted);
        QVERIFY(window.isVisible());

        // Without a cancel the markers are the usual ones again; Esc alone changes nothing.
        QTest::keyClick(window.inKeyin, Qt::Key_Escape);
        window.inKeyin->setText("bus");
        QCOMPARE(PageLines(window), Page(Previous, 8, 17, Next));
        // An Esc pressed with no lookup running must not leave the cancel flag set, or the search
        // for "bus" would have been cut short.
        QVERIFY(!SearchEngine->FCancel);
    }

    void anUnknownWordOpensTheWindowWithItTypedAndCloseForgetsIt() {
        QVERIFY(!SimpleDictionary());
        ShowSimpleDictionary("qwzx");
        // Checked through the raw pointer: for the compiler each read of a QPointer may be null.
        TfrmEZMain* shown = SimpleDictionary();
        QPointer<TfrmEZMain> first = shown;
        QVERIFY(shown && shown->isVisible());
        QCOMPARE(first->inKeyin->text(), QString("qwzx"));
        // No headword matches, so the page starts at the next one in order. Punctuation does not
        // count there, so "re-cover" sorts as "recover", after "qwzx".
        QCOMPARE(PageLines(*first), Page(Previous, 15, 24, Next)); // from "re-cover"

        first->btnClose->click();
        // The global pointer is empty as soon as the click returns, while the object itself may
        // live until events have run. That is why the next check waits.
        QVERIFY(!SimpleDictionary());
        QTRY_VERIFY(!first);
        ShowSimpleDictionary("zoo");
        QVERIFY(SimpleDictionary());
        QCOMPARE(SimpleDictionary()->inKeyin->text(), QString("zoo"));
        // Record 29 is the last one, so a single headword stands between the markers.
        QCOMPARE(PageLines(*SimpleDictionary()),
                 Page(Previous, 29, 29, QString::fromUtf8("--最後一筆--/0")));
    }

    void theDictionaryMakesTheWindowHiddenAndReleasesIt() {
        InstallSimpleDictionaryHooks();
        DictionaryStartHooks.CreateSimpleDictionary();
        TfrmEZMain* created = SimpleDictionary();
        QPointer<TfrmEZMain> made = created;
        QVERIFY(created && !created->isVisible());
        // A second call must keep the existing window and not make another.
        DictionaryStartHooks.CreateSimpleDictionary();
        QCOMPARE(SimpleDictionary(), made.data());
        DictionaryStartHooks.ReleaseSimpleDictionary();
        QVERIFY(!SimpleDictionary());
        QTRY_VERIFY(!made);
        // The hooks are global; emptying them keeps them from later tests.
        DictionaryStartHooks = {};
    }

    void aHistoryLineIsTypedWithoutSearchingAndShown() {
        TfrmEZMain& window = Window();
        QTest::mouseClick(window.btnHistory, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(LookupHistory()->isVisible());
        QTest::mouseClick(window.btnHistory, Qt::LeftButton, {}, QPoint(5, 30));
        QVERIFY(!LookupHistory()->isVisible());

        window.HistoryItemChosen(TWordItem{"watch", 27, TWordItem::tagInert});
        QCOMPARE(window.inKeyin->text(), QString("watch"));
        // Setting the text by hand lists a page at once. An empty page in this new window
        // therefore shows that choosing a history line did not search, although the entry was
        // shown.
        QCOMPARE(window.LinesOnPage(), 0);
        QCOMPARE(RunText(window.outMean->Runs()[0]), QByteArray("watch"));
    }

    void helpOpensAtItsOwnPage() {
        Startup.HelpFileName = ProgramDir() + "Tavora.hlp";
        TfrmEZMain& window = Window();
        window.btnHelp->click();
        QVERIFY(HelpWindow::Instance()->isVisible());
        QVERIFY(HelpWindow::Instance()->source().path().endsWith("/help/Tavora/500.html"));
        QVERIFY(HelpWindow::Instance()->toPlainText().contains(QString::fromUtf8("簡易字典")));
        // Hidden first, so that finding it visible again proves that F1 opened it.
        HelpWindow::Instance()->hide();
        QTest::keyClick(window.inKeyin, Qt::Key_F1);
        QVERIFY(HelpWindow::Instance()->isVisible());
        HelpWindow::Instance()->hide();
    }

    void theSplitterStopsAtTheColumnLimitsAndTheEntryIsWrappedAgain() {
        // Opened before Window(), in place of the small dictionary from init(), because a long
        // entry is needed to see the wrapping.
        OpenDictionary(ProgramDir() + "vezed.xdb");
        TfrmEZMain& window = Window();
        window.inKeyin->setText("suspect");
        QTest::keyClick(window.inKeyin, Qt::Key_Return);
        QCOMPARE(RunText(window.outMean->Runs()[0]), QByteArray("suspect"));
        const int wideLines = window.outMean->RunCount();

        // The right button must not move the splitter, which stays at its starting place of 148.
        SendMouse(window.imgColumn, QEvent::MouseButtonPress, {8, 50}, Qt::RightButton,
                  Qt::RightButton);
        SendMouse(window.imgColumn, QEvent::MouseButtonRelease, {8, 50}, Qt::RightButton,
                  Qt::NoButton);
        QCOMPARE(window.imgColumn->x(), 148);

        // 1000 pixels is far beyond the limit, so the drag ends where the splitter stops itself.
        DragSplitter(window, 1000);
        // The entry may narrow by at most its width less 65: 180 - 65 = 115.
        QCOMPARE(window.imgColumn->x(), 148 + 115);
        // The list ends just before the splitter: 263 - 11 - 1 = 251, the width the drag back
        // starts from.
        QCOMPARE(window.outSelect->width(), 263 - 11 - 1);
        // The left edge follows the splitter to 282 while the right edge stays at 344. QRect
        // counts both end pixels, hence the + 1: the width is 63.
        QCOMPARE(window.outMean->geometry(), QRect(263 + 17 + 2, 43, 344 - 282 + 1, 199));
        QCOMPARE(window.HSelScroll->width(), 263 - 9);
        QVERIFY(window.outMean->RunCount() > wideLines);
        for (const TextRun& run : window.outMean->Runs())
            if (!run.Font && run.Top > 0) // meanings are wrapped to the new width
                QVERIFY(run.Right < window.outMean->width());
        QVERIFY(window.VMeanScroll->isVisible());

        DragSplitter(window, -1000);
        // The list may narrow by at most its width less 60: 251 - 60 = 191.
        QCOMPARE(window.imgColumn->x(), 263 - 191);
        // The same sum as above with the splitter at 72: 72 - 11 - 1 = 60.
        QCOMPARE(window.outSelect->width(), 60);
        QCOMPARE(window.outMean->geometry().right(), 344);
    }
};

// Makes the application object and runs the private slots. The .moc file has to be included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(SimpleDictionaryTest)
#include "SimpleDictionaryTest.moc"
