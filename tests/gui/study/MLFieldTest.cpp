/*
 * Checks a text field that lays text out as runs, finds the character under a point, scrolls, and
 * paints over a bitmap or whatever its parent shows. Layout and hit tests measure either with a
 * real font or with a fixed 10 pixels per character, which lets positions be worked out by hand.
 * Painting tests put the field on a white parent, grab the picture and compare or count pixels.
 * Two tests show the window on screen, because immediate repaints and drawing outside a repaint
 * need an exposed window. Each test builds its own field, so the order of the tests does not
 * matter.
 */
#include "study/MLField.h"

#include "FixedMeasurer.h"

#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace tavora;

namespace {

// The size is given in pixels, so a line is 16 high whatever the screen's resolution; the tops and
// bottoms expected below (16, 31, 32) rest on that.
QFont TestFont() {
    QFont font("DejaVu Sans");
    font.setPixelSize(16);
    return font;
}

// A white window holding one field, so that grabbing the window shows what the field lets through.
struct Scene {
    QWidget parent;
    // Owned by parent, so it must not be deleted separately.
    TMLField* field;

    // The parent is 200 x 120; a field geometry has to lie within that to be grabbed whole.
    explicit Scene(QRect fieldGeometry = QRect(0, 0, 100, 100)) {
        parent.resize(200, 120);
        parent.setAutoFillBackground(true);
        QPalette colors = parent.palette();
        colors.setColor(QPalette::Window, Qt::white);
        parent.setPalette(colors);
        field = new TMLField(&parent);
        field->setGeometry(fieldGeometry);
        field->setFont(TestFont());
    }

    QImage Grab() {
        // Grabs the parent, not the field, so that places the field leaves unpainted show the
        // white behind it. Pixel (0, 0) of the result is the field's top left corner, and the one
        // image format lets colours be compared directly.
        return parent.grab(field->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// Takes effect for measurements made after the call, so a test can lay text out with working
// widths and then make measuring fail. Line heights still come from the field's font.
void UseFixedWidths(TMLField& field, bool fails = false) {
    field.SetMeasurerFactory(
        [fails](const QFont&) { return std::make_unique<FixedMeasurer>(10, fails); });
}

// Whether one colour channel clearly dominates: text drawn in pure red, green or blue on white
// keeps its hue through antialiasing.
bool Dominated(QRgb pixel, int channel) {
    const int values[] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
    for (int other = 0; other < 3; ++other)
        if (other != channel && values[channel] < values[other] + 60)
            return false;
    return true;
}

int CountDominated(const QImage& image, QRect area, int channel) {
    int count = 0;
    // QRect's bottom and right are inclusive: a height of 16 starting at 0 ends at 15, hence <=.
    // The area must lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += Dominated(image.pixel(x, y), channel) ? 1 : 0;
    return count;
}

// The values are the positions of the channels in Dominated's array.
enum Channel { Red = 0, Green = 1, Blue = 2 };

// Builds a picture pixel by pixel from its coordinates, so that a test can tell exactly which
// source pixel ended up where.
QPixmap Picture(QSize size, const std::function<QColor(int, int)>& colorAt) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, colorAt(x, y));
    return QPixmap::fromImage(image);
}

} // namespace

class MLFieldTest : public QObject {
    Q_OBJECT
private slots:
    void defaults() {
        TMLField field;
        QCOMPARE(field.size(), QSize(100, 100));
        // Wrapping is on by default; tests that need unwrapped lines set a mode without fdm_Wrap.
        QCOMPARE(field.Mode(), FD_mode(fdm_AutoRefresh) | fdm_Wrap);
        QCOMPARE(field.VScroll(), 0);
        QCOMPARE(field.HScroll(), 0);
        QCOMPARE(field.RunCount(), 0);
        QVERIFY(field.Bitmap().isNull());
        QVERIFY(field.SharedBackground() == nullptr);
    }

    void lineHeightIsFontPixelSize() {
        TMLField field;
        field.setFont(TestFont());
        QCOMPARE(field.LineHeight(), 16);
        QFont points("DejaVu Sans");
        points.setPointSize(12);
        field.setFont(points);
        // A font set in points reports a pixelSize of -1, so the expected height comes from the
        // resolved font.
        QCOMPARE(field.LineHeight(), QFontInfo(points).pixelSize());
    }

    void layoutMeasuresDecodedTextWithFieldFont() {
        TMLField field;
        field.setFont(TestFont());
        // Wide enough that neither line wraps.
        field.resize(1000, 100);
        field.SetText("Hello world\r\n\xa4\xa4\xa4\xe5"); // second line: 中文
        QCOMPARE(field.RunCount(), 2);
        const QFontMetrics metrics(TestFont());
        // Right and Bottom are inclusive, hence the - 1: the second line starts at 16 and, being
        // 16 high, ends at 31.
        QCOMPARE(field.Runs()[0].Right, metrics.horizontalAdvance("Hello world") - 1);
        QCOMPARE(field.Runs()[1].Right, metrics.horizontalAdvance(QString::fromUtf8("中文")) - 1);
        QCOMPARE(field.Runs()[1].Top, 16);
        QCOMPARE(field.Runs()[1].Bottom, 31);
    }

    void runsTakeFontColorWhenMade() {
        TMLField field;
        UseFixedWidths(field);
        field.SetFontColor(Qt::blue);
        field.SetText("one");
        // A run keeps the colour that was set when it was made; a later change affects later runs
        // only.
        field.SetFontColor(Qt::red);
        field.AddText("two", false);
        QCOMPARE(field.Runs()[0].Color, QColor(Qt::blue));
        QCOMPARE(field.Runs()[1].Color, QColor(Qt::red));
    }

    void wrapFollowsModeAndFieldWidth() {
        TMLField field;
        UseFixedWidths(field);
        field.SetText("abcdef ghij"); // 110 pixels in a 100-pixel field
        QCOMPARE(field.RunCount(), 2);
        // Replaces the whole mode and so drops fdm_Wrap: the text stays one run of 11 characters,
        // with its right edge at 110 - 1.
        field.SetMode(fdm_AutoRefresh);
        field.SetText("abcdef ghij");
        QCOMPARE(field.RunCount(), 1);
        QCOMPARE(field.Runs()[0].Right, 109);
    }

    void textIsCopiedAndEarlierTextNeverMoves() {
        TMLField field;
        UseFixedWidths(field);
        QByteArray text = "first";
        field.SetText(text);
        // Changing the caller's array after the call must not show in the field, which holds its
        // own copy.
        text[0] = 'X';
        // Runs hold plain pointers into the field's text, so the text already stored must stay at
        // its address however much is added.
        const char* firstText = field.Runs()[0].Text;
        QCOMPARE(QByteArray(firstText, field.Runs()[0].Len), QByteArray("first"));
        // 200 texts of 500 bytes make 100,000 bytes. At ten characters per 100-pixel line each
        // text gives 50 runs, so storage has to grow many times over.
        for (int i = 0; i < 200; ++i)
            field.AddText(QByteArray(500, 'a' + i % 26), true);
        QCOMPARE(field.Runs()[0].Text, firstText);
        QCOMPARE(QByteArray(firstText, field.Runs()[0].Len), QByteArray("first"));
        // More than 64 KB of own text is held.
        QVERIFY(field.RunCount() > 1000);
        const TextRun& last = field.Runs()[field.RunCount() - 1];
        // 199 % 26 is 17, so the last line is ten times 'r'.
        QCOMPARE(QByteArray(last.Text, last.Len), QByteArray(10, 'a' + 199 % 26));
    }

    void addTextStartsOneLineBelowLastRun() {
        TMLField field;
        field.setFont(TestFont());
        UseFixedWidths(field);
        field.AddText("a", true);
        QCOMPARE(field.Runs()[0].Top, 0);
        field.Runs()[0].Top = 5; // a companion moved it
        field.AddText("b\r\nc", true);
        // The new top is that of the last run plus one line height, 5 + 16, and not the number of
        // lines times 16; the moved run takes what follows along.
        QCOMPARE(field.Runs()[1].Top, 21);
        QCOMPARE(field.Runs()[2].Top, 37);
        field.AddText("d\r\ne", false); // one run, whatever it holds
        QCOMPARE(field.RunCount(), 4);
        // Without splitting, the CR LF stays in the run and counts: 'd', two break bytes and 'e'.
        QCOMPARE(field.Runs()[3].Len, 4);
    }

    void setLinesEndsEachLineWithCrLf() {
        TMLField field;
        field.setFont(TestFont());
        UseFixedWidths(field);
        field.SetMode(fdm_AutoRefresh);
        field.SetLines({"a", "", "b"});
        QCOMPARE(field.RunCount(), 2);
        // The empty line makes no run but still takes up its height: "a" is at 0, the gap at 16
        // and "b" at 32.
        QCOMPARE(field.Runs()[1].Top, 32);
        QCOMPARE(QByteArray(field.Runs()[1].Text, field.Runs()[1].Len), QByteArray("b"));
    }

    void clearAndEmptyText() {
        TMLField field;
        UseFixedWidths(field);
        field.SetText("a\r\nb");
        field.Clear();
        QCOMPARE(field.RunCount(), 0);
        field.SetText("x");
        // Setting an empty text removes the earlier runs, just as Clear does.
        field.SetText(QByteArray());
        QCOMPARE(field.RunCount(), 0);
    }

    void companionAddsLinesWithItsOwnText() {
        TMLField field;
        UseFixedWidths(field);
        field.Reserve(8);
        // The runs made below point straight into these strings and no copy is taken, so the
        // strings must live as long as the runs are used.
        const std::string head = "word";
        const std::string meaning = "abcdef ghij\r\nxy";
        const std::unique_ptr<TextMeasurer> measurer = field.Measurer(field.font());
        int y = 0;
        field.AddLine(*measurer, y, head, 16);
        field.AddWrappedLines(*measurer, y, meaning, 16);
        // Both calls move y on by the lines they made: "word" at 0, "abcdef" at 16, "ghij" at 32
        // and "xy" at 48, which leaves y at 64.
        QCOMPARE(y, 64);
        QCOMPARE(field.RunCount(), 4);
        QCOMPARE(field.Runs()[0].Text, head.data());
        QCOMPARE(field.Runs()[3].Top, 48);
        // "abcdef ghij" has 11 bytes and the break 2, so "xy" begins at byte 13 of the caller's
        // string.
        QCOMPARE(field.Runs()[3].Text, meaning.data() + 13);
    }

    void centerRun_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("left");
        // (100 - 59) / 2 is 20 in whole numbers, which becomes the new left edge.
        QTest::newRow("narrower: moved right") << QByteArray("abcdef") << 20; // Right-Left = 59
        // Here Right - Left is 99, and (100 - 99) / 2 rounds down to 0.
        QTest::newRow("as wide as field: stays") << QByteArray(10, 'a') << 0;
        QTest::newRow("wider than field: stays") << QByteArray(15, 'a') << 0;
    }

    void centerRun() {
        QFETCH(QByteArray, text);
        QFETCH(int, left);
        TMLField field;
        UseFixedWidths(field);
        // Without wrapping the 150-pixel text stays a single run that is wider than the field.
        field.SetMode(fdm_AutoRefresh);
        field.SetText(text);
        const int width = field.Runs()[0].Right - field.Runs()[0].Left;
        field.CenterRun(0);
        QCOMPARE(field.Runs()[0].Left, left);
        QCOMPARE(field.Runs()[0].Right - field.Runs()[0].Left, width);
        // There is one run, so 1 and -1 are both out of range; such an index must change nothing.
        field.CenterRun(1);
        field.CenterRun(-1);
        QCOMPARE(field.Runs()[0].Left, left);
    }

    void hitTestFindsCharacterWithFieldFont() {
        TMLField field;
        field.setFont(TestFont());
        field.resize(1000, 100);
        field.SetText("Hello world\r\nab\xa4\xa4"); // 中 after "ab"
        const QFontMetrics metrics(TestFont());
        // The middle of the "w": the six characters before it make the offset 6.
        const int w = metrics.horizontalAdvance("Hello ") + metrics.horizontalAdvance("w") / 2;
        std::optional<RunHit> hit = field.HitTest(w, 5);
        QVERIFY(hit);
        QCOMPARE(hit->Offset, 6);
        QCOMPARE(hit->Length, 1);
        QCOMPARE(hit->Run.Text, field.Runs()[0].Text);
        QCOMPARE(hit->Run.Len, 11);

        const int chinese = metrics.horizontalAdvance("ab") + 3;
        hit = field.HitTest(chinese, 20);
        QVERIFY(hit);
        // Offset and Length count bytes, not characters: "ab" takes two, and the Chinese character
        // after it is two bytes long.
        QCOMPARE(hit->Offset, 2);
        QCOMPARE(hit->Length, 2);

        QVERIFY(!field.HitTest(field.Runs()[0].Right + 1, 5));
        // The second line ends at 31, so y = 40 lies below all the text.
        QVERIFY(!field.HitTest(5, 40));
    }

    void hitTestSubtractsScrollOffsets() {
        TMLField field;
        field.setFont(TestFont());
        UseFixedWidths(field);
        field.SetText("first\r\nsecond");
        field.SetHScroll(30);
        field.SetVScroll(-16);
        // Taking off the scroll turns (55, 3) into (25, 19): 19 falls in the second line, which
        // starts at 16, and 25 / 10 gives character 2.
        const std::optional<RunHit> hit = field.HitTest(30 + 25, 3);
        QVERIFY(hit);
        QCOMPARE(QByteArray(hit->Run.Text, hit->Run.Len), QByteArray("second"));
        QCOMPARE(hit->Offset, 2);
        // Here x becomes 25 - 30 = -5, left of every run.
        QVERIFY(!field.HitTest(25, 3)); // left of the scrolled text
    }

    void hitTestRightOfLastCharacterGivesOffsetZero() {
        TMLField field;
        UseFixedWidths(field);
        field.SetText("abc");
        field.Runs()[0].Right += 40; // a companion widened the box
        // The box now reaches to 69 but the characters end at 29. A point at 45 is inside the run
        // and yet on no character, so a caller must look at Length to tell this from a hit on the
        // first one.
        const std::optional<RunHit> hit = field.HitTest(45, 3);
        QVERIFY(hit);
        QCOMPARE(hit->Offset, 0);
        QCOMPARE(hit->Length, 0);
    }

    void hitTestUsesRunsOwnFont() {
        TMLField field;
        // The width of a character is now the pixel size of the font asked for, so the result
        // shows which font was measured.
        field.SetMeasurerFactory(
            [](const QFont& font) { return std::make_unique<FixedMeasurer>(font.pixelSize()); });
        QFont small = TestFont();
        small.setPixelSize(10);
        field.setFont(small);
        field.SetText("abcdef");
        QFont big = TestFont();
        big.setPixelSize(20);
        field.Runs()[0].Font = std::make_shared<RunFont>(RunFont{big, Qt::red});
        // Six characters of 20 pixels end at 119; the box is set by hand because changing the font
        // does not lay the run out again.
        field.Runs()[0].Right = 119;
        // 45 / 20 gives 2; measured with the field's 10-pixel font it would have been 4.
        QCOMPARE(field.HitTest(45, 3)->Offset, 2);
    }

    void hitTestReportsFailedMeasurement() {
        TMLField field;
        UseFixedWidths(field);
        field.SetText("abc");
        QStringList messages;
        field.SetMessageReporter([&](const QString& message) { messages << message; });
        // Only now does measuring fail, so the run exists with a correct box and the failure falls
        // in the hit test. The point is still reported as a hit, with offset 0, and the message
        // comes once.
        UseFixedWidths(field, true);
        const std::optional<RunHit> hit = field.HitTest(15, 3);
        QVERIFY(hit);
        QCOMPARE(hit->Offset, 0);
        QCOMPARE(messages, QStringList{"Get text size error!"});
    }

    void scrollingDrawsLaterLinesAtTop() {
        // 48 pixels hold exactly three lines of 16.
        Scene scene(QRect(0, 0, 100, 48));
        scene.field->SetMode(fdm_AutoRefresh);
        scene.field->SetText("MMMM\r\nMMMM\r\nMMMM");
        const QColor colors[] = {Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < 3; ++i)
            scene.field->Runs()[i].Color = colors[i];
        const QRect firstLine(0, 0, 100, 16);
        const QRect secondLine(0, 16, 100, 16);

        QImage image = scene.Grab();
        // The exact number of coloured pixels depends on how the font is drawn, so drawn text is
        // checked against a low bound and missing text against 0.
        QVERIFY(CountDominated(image, firstLine, Red) > 10);
        QCOMPARE(CountDominated(image, firstLine, Green), 0);

        // A negative offset moves the text up: by one line, the green line takes the place of the
        // red one and the blue line follows.
        scene.field->SetVScroll(-scene.field->LineHeight());
        image = scene.Grab();
        QCOMPARE(CountDominated(image, firstLine, Red), 0);
        QVERIFY(CountDominated(image, firstLine, Green) > 10);
        QVERIFY(CountDominated(image, secondLine, Blue) > 10);
    }

    void horizontalScrollShiftsText() {
        Scene scene(QRect(0, 0, 100, 16));
        scene.field->SetFontColor(Qt::red);
        scene.field->SetText("MM");
        // A positive offset moves the text to the right, so the first 60 pixels must stay free of
        // it.
        scene.field->SetHScroll(60);
        const QImage image = scene.Grab();
        QCOMPARE(CountDominated(image, QRect(0, 0, 60, 16), Red), 0);
        QVERIFY(CountDominated(image, QRect(60, 0, 40, 16), Red) > 10);
    }

    void noBackgroundLetsParentShowThrough() {
        Scene scene;
        scene.field->SetFontColor(Qt::red);
        scene.field->SetText("M");
        const QImage image = scene.Grab();
        QVERIFY(CountDominated(image, QRect(0, 0, 20, 16), Red) > 10);
        // A point well away from the letter, where the field has drawn nothing and the parent's
        // white remains.
        QCOMPARE(image.pixelColor(50, 50), QColor(Qt::white));
    }

    void tiledBitmapLeavesOutFirstRowAndColumn() {
        // The odd height of 9 makes the last row of 2-pixel tiles end halfway, so cutting off a
        // tile is covered too.
        Scene scene(QRect(0, 0, 10, 9));
        scene.field->SetMode(FD_mode(fdm_AutoRefresh) | fdm_TileBmp);
        // Row 0 and column 0 red; the rest a 2 x 2 checker of green and blue.
        const QPixmap picture = Picture(QSize(3, 3), [](int x, int y) -> QColor {
            if (x == 0 || y == 0)
                return Qt::red;
            return (x + y) % 2 == 0 ? Qt::green : Qt::blue;
        });
        scene.field->SetBitmap(picture);
        const QImage image = scene.Grab();
        const QImage source = picture.toImage();
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 10; ++x)
                QCOMPARE(image.pixelColor(x, y), source.pixelColor(1 + x % 2, 1 + y % 2));
    }

    void untiledOrLargeBitmapIsCopiedOnce_data() {
        QTest::addColumn<bool>("tile");
        QTest::addColumn<QSize>("pictureSize");
        QTest::newRow("no tiling") << false << QSize(3, 3);
        // The picture is larger than the 10 x 10 field, so fdm_TileBmp makes no difference and the
        // copy starts at (0, 0), with the first row and column included.
        QTest::newRow("tiling, picture covers field") << true << QSize(12, 12);
    }

    void untiledOrLargeBitmapIsCopiedOnce() {
        QFETCH(bool, tile);
        QFETCH(QSize, pictureSize);
        Scene scene(QRect(0, 0, 10, 10));
        scene.field->SetMode(tile ? FD_mode(fdm_TileBmp) : FD_mode());
        const QPixmap picture =
            Picture(pictureSize, [](int x, int y) { return QColor(20 * x, 20 * y, 7); });
        scene.field->SetBitmap(picture);
        const QImage image = scene.Grab();
        const QImage source = picture.toImage();
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                // Outside a 3 x 3 picture the parent's white has to show.
                const bool inside = x < pictureSize.width() && y < pictureSize.height();
                QCOMPARE(image.pixelColor(x, y),
                         inside ? source.pixelColor(x, y) : QColor(Qt::white));
            }
    }

    void sharedBackgroundIsCopiedFromUnderTheField() {
        Scene scene(QRect(30, 40, 50, 30));
        const QPixmap shared =
            Picture(QSize(200, 120), [](int x, int y) { return QColor(x, 2 * y, 99); });
        // With both set the shared background wins, so none of this red may appear.
        scene.field->SetBitmap(Picture(QSize(5, 5), [](int, int) { return QColor(Qt::red); }));
        scene.field->SetSharedBackground(&shared);
        const QImage image = scene.Grab();
        const QImage source = shared.toImage();
        // The shared picture is in the parent's coordinates: field pixel (0, 0) shows its pixel
        // (30, 40).
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 50; ++x)
                QCOMPARE(image.pixelColor(x, y), source.pixelColor(30 + x, 40 + y));
    }

    void backDrawPaintsTheSamePicture() {
        Scene scene;
        scene.field->SetFontColor(Qt::blue);
        scene.field->SetText("Hello\r\nworld");
        scene.field->SetBitmap(
            Picture(QSize(40, 40), [](int x, int y) { return QColor(5 * x, 5 * y, 200); }));
        const QImage direct = scene.Grab();
        // Adds the flag to the mode in use, so that the way of drawing is the one difference
        // between the two grabs.
        scene.field->SetMode(scene.field->Mode() | fdm_BackDraw);
        QCOMPARE(scene.Grab(), direct);
    }

    void fieldNeverExceeds2048Pixels() {
        TMLField field;
        field.resize(3000, 2500);
        // Each side is limited by itself.
        QCOMPARE(field.size(), QSize(2048, 2048));
    }

    void autoRefreshRepaintsAtOnce() {
        Scene scene;
        scene.parent.show();
        // Waiting here gets the paint events of showing the window out of the way before the
        // filter starts counting.
        QVERIFY(QTest::qWaitForWindowExposed(&scene.parent));
        int paints = 0;
        struct PaintCounter : QObject {
            int* count;
            explicit PaintCounter(int* c) : count(c) {}
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint)
                    ++*count;
                // False passes the event on, so the field still paints.
                return false;
            }
        } counter(&paints);
        scene.field->installEventFilter(&counter);

        scene.field->SetText("a");
        // No events are processed between the call and this check, so the paint must have happened
        // inside SetText and not been queued.
        QCOMPARE(paints, 1);
        scene.field->SetVScroll(-3);
        QCOMPARE(paints, 2);
        scene.field->SetVScroll(-3); // unchanged
        QCOMPARE(paints, 2);

        // Without fdm_AutoRefresh neither new text nor scrolling paints at once, and Changed below
        // keeps to the mode as well.
        scene.field->SetMode(fdm_Wrap);
        scene.field->SetText("b");
        scene.field->SetHScroll(4);
        QCOMPARE(paints, 2);
        scene.field->Changed();
        QCOMPARE(paints, 2);
    }

    void drawRunDrawsUntilNextRepaint() {
        Scene scene(QRect(0, 0, 100, 32));
        scene.parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.parent));
        scene.field->SetFontColor(Qt::blue);
        scene.field->SetText("MMMM\r\nMMMM");
        // Reads the pixels off the screen. QWidget::grab would paint the widget afresh from its
        // runs, and what DrawRun has drawn would be missing.
        auto onScreen = [&] {
            return scene.parent.screen()
                ->grabWindow(scene.parent.winId())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        const QRect firstLine(0, 0, 100, 16);
        QCOMPARE(CountDominated(onScreen(), firstLine, Red), 0);

        // A copy, so recolouring it leaves the field's own run blue, as checked further down.
        TextRun highlighted = scene.field->Runs()[0];
        highlighted.Color = Qt::red;
        scene.field->DrawRun(highlighted);
        QImage image = onScreen();
        QVERIFY(CountDominated(image, firstLine, Red) > 10);
        QCOMPARE(CountDominated(image, QRect(0, 16, 100, 16), Red), 0);
        QCOMPARE(scene.field->Runs()[0].Color, QColor(Qt::blue));

        // A repaint goes by the stored runs, so the red text drawn on top is gone without any undo
        // step.
        scene.field->repaint();
        image = onScreen();
        QCOMPARE(CountDominated(image, firstLine, Red), 0);
        QVERIFY(CountDominated(image, firstLine, Blue) > 10);
    }

    void mouseEventsPassThrough() {
        TMLField field;
        QSignalSpy downs(&field, &TMLField::OnMouseDown);
        QSignalSpy ups(&field, &TMLField::OnMouseUp);
        QSignalSpy clicks(&field, &TMLField::OnClick);
        QSignalSpy doubles(&field, &TMLField::OnDblClick);

        QTest::mouseClick(&field, Qt::LeftButton, Qt::ShiftModifier, QPoint(12, 7));
        QCOMPARE(downs.count(), 1);
        // The signal's arguments are the button, the modifiers and then x and y in the field.
        QCOMPARE(downs[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
        QCOMPARE(downs[0][1].value<Qt::KeyboardModifiers>(),
                 Qt::KeyboardModifiers(Qt::ShiftModifier));
        QCOMPARE(downs[0][2].toInt(), 12);
        QCOMPARE(downs[0][3].toInt(), 7);
        QCOMPARE(ups.count(), 1);
        QCOMPARE(clicks.count(), 1);

        QTest::mouseClick(&field, Qt::RightButton, {}, QPoint(3, 4));
        QCOMPARE(downs.count(), 2);
        QCOMPARE(downs[1][0].value<Qt::MouseButton>(), Qt::RightButton);
        // The right button is reported as pressed but makes no click.
        QCOMPARE(clicks.count(), 1);

        // A double click: press, release, double-click press, release; only the first pair clicks.
        QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(3, 4));
        QTest::mouseDClick(&field, Qt::LeftButton, {}, QPoint(3, 4));
        QTest::mouseRelease(&field, Qt::LeftButton, {}, QPoint(3, 4));
        QCOMPARE(doubles.count(), 1);
        // Two before, one from the click and one from the double click: its press counts as
        // OnMouseDown as well as OnDblClick.
        QCOMPARE(downs.count(), 4);
        QCOMPARE(ups.count(), 4);
        // The release after the double click gives an OnMouseUp but no second OnClick.
        QCOMPARE(clicks.count(), 2);

        QTest::mousePress(&field, Qt::LeftButton, {}, QPoint(3, 4));
        // The field is 100 wide by default, so x = 150 is outside; a click needs the button to be
        // let go over the field.
        QTest::mouseRelease(&field, Qt::LeftButton, {}, QPoint(150, 4)); // let go outside
        QCOMPARE(clicks.count(), 2);
    }
};

QTEST_MAIN(MLFieldTest)
#include "MLFieldTest.moc"
