// The pop-up meaning window: its size and place, dragging and closing, and the look-up of a
// clicked word in the dictionary the program folder ships.
#include "dictionary/PopUp.h"

#include "dictionary/Dictionary.h"
#include "dictionary/PhoneticFont.h"
#include "dictionary/WordForms.h"
#include "platform/Big5.h"
#include "platform/ProgramDir.h"
#include "study/MLField.h"

#include <QApplication>
#include <QFontInfo>
#include <QRubberBand>
#include <QShortcut>
#include <QTest>
#include <algorithm>

using namespace tavora;

namespace {

const QRect kScreen(0, 0, 1280, 1024);

// An entry of `length` bytes: one sense whose meaning fills it up.
QByteArray EntryOfLength(int length) {
    QByteArray entry("n\x02wAtS\x02");
    while (entry.size() < length)
        entry += "x ";
    return entry.left(length);
}

// Pixels in the area whose colour is mostly the given one: black, or a pure red or blue that keeps
// its hue through antialiasing on silver.
int CountColoured(const QImage& image, QRect area, QColor color) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int r = pixel.red(), g = pixel.green(), b = pixel.blue();
            if (color == Qt::black)
                count += r < 80 && g < 80 && b < 80 ? 1 : 0;
            else if (color == Qt::red)
                count += r > g + 60 && r > b + 60 ? 1 : 0;
            else if (color == Qt::blue)
                count += b > r + 60 && b > g + 60 ? 1 : 0;
        }
    }
    return count;
}

QRubberBand* VisibleOutline() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* band = qobject_cast<QRubberBand*>(window); band && band->isVisible())
            return band;
    return nullptr;
}

// Mouse events as the field gets them while a button is held (QTest moves carry no buttons).
void Press(QWidget* widget, Qt::MouseButton button, QPoint at) {
    QTest::mousePress(widget, button, Qt::NoModifier, at);
}
void DragTo(QWidget* widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

class PopUpTest : public QObject {
    Q_OBJECT
    QPoint cursor_;
    std::unique_ptr<TfrmPopUp> popUp_;
    QStringList messages_;
    Dictionary dictionary_{[this](const QString& text) { messages_ << text; }};

    void ShowAt(QPoint cursor, const QByteArray& entry = "n\x02wAtS\x02to look at") {
        cursor_ = cursor;
        popUp_->ShowEntry("watch", entry);
    }

private slots:
    void initTestCase() {
        QVERIFY(InstallPhoneticFont(dictionary_.Messages(), PhoneticFontFile()));
        QVERIFY(
            dictionary_.Bind([this](const QString&, const QString& text) { messages_ << text; }));
        dictionary_.OpenDatabase(ProgramDir() + "vezed.xdb");
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join("; ")));
    }

    void init() {
        popUp_ = std::make_unique<TfrmPopUp>();
        popUp_->SetScreen({[this] { return cursor_; }, [](const QPoint&) { return kScreen; }});
    }

    void cleanup() { popUp_.reset(); }

    void designSizeAndField() {
        QCOMPARE(popUp_->contentsRect().size(), QSize(439, 281));
        QCOMPARE(popUp_->outMean->geometry(), popUp_->contentsRect());
        QCOMPARE(popUp_->outMean->LineHeight(), 16);
        QVERIFY(popUp_->outMean->font().bold());
        QCOMPARE(popUp_->outMean->FontColor(), QColor(Qt::blue));
    }

    void widthFollowsEntryLength_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("width");
        const int cases[][2] = {{0, 200},   {127, 200},  {128, 360},  {511, 360},
                                {512, 480}, {2048, 480}, {2049, 560}, {100000, 560}};
        for (const auto& c : cases)
            QTest::addRow("%d bytes", c[0]) << c[0] << c[1];
    }
    void widthFollowsEntryLength() {
        QFETCH(int, length);
        QFETCH(int, width);
        QCOMPARE(PopUpWidth(length), width);
        if (length < 20000) {
            ShowAt({100, 100}, EntryOfLength(length));
            QCOMPARE(popUp_->width(), width);
            QCOMPARE(popUp_->outMean->width(), width - 2);
            QCOMPARE(popUp_->x(), (1280 - width) / 2);
        }
    }

    // Below the mouse in the upper half of the screen, above it in the lower half; as tall as the
    // entry's lines and 10 more.
    void placedByTheMousesHalfOfTheScreen() {
        ShowAt({900, 300});
        const int height = popUp_->outMean->Runs().back().Bottom + 10;
        QCOMPARE(popUp_->geometry(), QRect((1280 - 200) / 2, 308, 200, height));
        QVERIFY(popUp_->isVisible());

        ShowAt({900, 600});
        QCOMPARE(popUp_->height(), height);
        QCOMPARE(popUp_->y() + popUp_->height(), 600 - 8);

        // A long entry stays on the screen.
        ShowAt({900, 600}, EntryOfLength(100000));
        QCOMPARE(popUp_->geometry(), QRect((1280 - 560) / 2, 0, 560, 1024));
    }

    void clickWithoutMovingCloses() {
        ShowAt({100, 100});
        QTest::mouseClick(popUp_->outMean, Qt::LeftButton, Qt::NoModifier, {20, 10});
        QVERIFY(!popUp_->isVisible());
        QVERIFY(VisibleOutline() == nullptr);
    }

    void dragMovesOnReleaseAndStaysOpen() {
        ShowAt({100, 100});
        const QPoint start = popUp_->pos();
        Press(popUp_->outMean, Qt::LeftButton, {20, 10});
        DragTo(popUp_->outMean, {70, 40});
        QRubberBand* outline = VisibleOutline();
        QVERIFY(outline != nullptr);
        QCOMPARE(outline->geometry(), QRect(start + QPoint(50, 30), popUp_->size()));
        QCOMPARE(popUp_->pos(), start);
        QTest::mouseRelease(popUp_->outMean, Qt::LeftButton, Qt::NoModifier, {70, 40});
        QCOMPARE(popUp_->pos(), start + QPoint(50, 30));
        QVERIFY(popUp_->isVisible());
        QVERIFY(VisibleOutline() == nullptr);
    }

    void rightClickNeitherMovesNorCloses() {
        ShowAt({100, 100});
        const QPoint start = popUp_->pos();
        Press(popUp_->outMean, Qt::RightButton, {20, 10});
        QVERIFY(VisibleOutline() == nullptr);
        QTest::mouseRelease(popUp_->outMean, Qt::RightButton, Qt::NoModifier, {60, 30});
        QVERIFY(popUp_->isVisible());
        QCOMPARE(popUp_->pos(), start);
    }

    // The window the word was clicked in keeps the keyboard, so its keys work while the meaning
    // is up; another window taking the keyboard puts the meaning away.
    void theClickedWindowKeepsTheKeyboardUntilAnotherTakesIt() {
        QWidget owner;
        owner.show();
        owner.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&owner));
        ShowAt({100, 100});
        QVERIFY(popUp_->isVisible());
        QVERIFY(owner.isActiveWindow());
        QVERIFY(!popUp_->isActiveWindow());
        int pressed = 0;
        QShortcut f9(QKeySequence(Qt::Key_F9), &owner);
        connect(&f9, &QShortcut::activated, this, [&pressed] { ++pressed; });
        QTest::keyClick(&owner, Qt::Key_F9);
        QCOMPARE(pressed, 1);
        QVERIFY(popUp_->isVisible());

        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTRY_VERIFY(!popUp_->isVisible());
    }

    // Esc puts the meaning away and nothing else: an Esc shortcut of the window below (a
    // glossary's close) waits for the next Esc.
    void escPutsTheMeaningAwayFirst() {
        QWidget owner;
        int closes = 0;
        QShortcut esc(QKeySequence(Qt::Key_Escape), &owner);
        connect(&esc, &QShortcut::activated, this, [&closes] { ++closes; });
        owner.show();
        owner.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&owner));
        ShowAt({100, 100});
        QVERIFY(popUp_->isVisible());
        QTest::keyClick(&owner, Qt::Key_Escape);
        QVERIFY(!popUp_->isVisible());
        QCOMPARE(closes, 0);
        QVERIFY(owner.isActiveWindow());
        QTest::keyClick(&owner, Qt::Key_Escape);
        QCOMPARE(closes, 1);
    }

    // Headword black, transcriptions red in the phonetic font (taller than the line, so they may
    // reach into the line below), labels and meanings blue. With
    // TAVORA_POPUP_PNG set, the pop-up is also saved there to be looked at.
    void entryDrawsInItsColours() {
        TSearchEngine& engine = *dictionary_.Engine();
        QVERIFY(FindAnyForm(engine, std::string("watch")));
        const QByteArray entry = QByteArray::fromStdString(engine.ReadField(engine.ExplainField));
        ShowAt({640, 200}, entry);
        const QImage image = popUp_->grab().toImage();
        if (qEnvironmentVariableIsSet("TAVORA_POPUP_PNG"))
            QVERIFY(image.save(qEnvironmentVariable("TAVORA_POPUP_PNG")));
        const QPoint field = popUp_->outMean->pos();
        const auto box = [&](const TextRun& run) {
            return QRect(run.Left, run.Top, run.Right - run.Left + 1, run.Bottom - run.Top + 1)
                .translated(field)
                .intersected(image.rect());
        };
        const std::span<const TextRun> runs = popUp_->outMean->Runs();
        QVERIFY(CountColoured(image, box(runs[0]), Qt::black) > 20);
        QCOMPARE(CountColoured(image, box(runs[0]), Qt::blue), 0);
        int phonetic = 0;
        for (const TextRun& run : runs.subspan(1)) {
            if (run.Font) {
                ++phonetic;
                QCOMPARE(QFontInfo(run.Font->Font).family(), QString("RORozizer"));
                QVERIFY(CountColoured(image, box(run), Qt::red) > 20);
            } else if (run.Len > 0) {
                QVERIFY(CountColoured(image, box(run), Qt::blue) > 5);
            }
        }
        QVERIFY(phonetic >= 1);
    }

    void inflectedWordShowsItsHeadwordsEntry() {
        QWidget console;
        dictionary_.CreatePopups(&console);
        TfrmPopUp* shown = dictionary_.PopUp();
        QVERIFY(shown != nullptr);
        QVERIFY(dictionary_.ShowWordMeaning("watches"));
        QCOMPARE(dictionary_.LastWord(), QByteArray("watch"));
        QVERIFY(dictionary_.LastMeaning().contains(UnicodeToBig5(QString::fromUtf8("錶"))));
        QVERIFY(shown->isVisible());
        const std::span<const TextRun> runs = shown->outMean->Runs();
        QVERIFY(runs.size() > 3);
        QCOMPARE(QByteArray(runs[0].Text, runs[0].Len), QByteArray("watch"));
        QCOMPARE(shown->width(), PopUpWidth(dictionary_.LastMeaning().size()));

        shown->close();
        QVERIFY(!dictionary_.ShowWordMeaning("qwzx"));
        QVERIFY(!shown->isVisible());
        QCOMPARE(dictionary_.LastWord(), QByteArray("watch"));
    }

    // Film words: an irregular form, a plural and words CC-CEDICT does not explain, each
    // with its transcription. With TAVORA_POPUP_PNG set, each is saved beside it as
    // <name>.<word>.png.
    void filmWordsShowTheirHeadwordsEntry() {
        QWidget console;
        dictionary_.CreatePopups(&console);
        const struct {
            const char* clicked;
            const char* headword;
            const char* meaningPart;
        } cases[] = {
            {"went", "go", "去"},
            {"decades", "decade", "年代"},
            {"madness", "madness", "瘋"},
            {"Children's", "children", "孩"},
        };
        for (const auto& c : cases) {
            QVERIFY2(dictionary_.ShowWordMeaning(c.clicked), c.clicked);
            QCOMPARE(dictionary_.LastWord(), QByteArray(c.headword));
            QVERIFY2(
                dictionary_.LastMeaning().contains(UnicodeToBig5(QString::fromUtf8(c.meaningPart))),
                c.clicked);
            const std::span<const TextRun> runs = dictionary_.PopUp()->outMean->Runs();
            QVERIFY(
                std::ranges::any_of(runs, [](const TextRun& run) { return run.Font != nullptr; }));
            if (qEnvironmentVariableIsSet("TAVORA_POPUP_PNG")) {
                const QString path = qEnvironmentVariable("TAVORA_POPUP_PNG") + "." + c.clicked;
                QVERIFY(dictionary_.PopUp()->grab().toImage().save(path + ".png"));
            }
            dictionary_.PopUp()->close();
        }
    }
};

QTEST_MAIN(PopUpTest)
#include "PopUpTest.moc"
