// The picture back image with its hot-area buttons, and the up/down picture button.
#include "dictionary/BackImg.h"
#include "dictionary/ImgBtn.h"
#include "dictionary/MMBtn.h"

#include <QPaintEvent>
#include <QTest>

using namespace tavora;

namespace {

QPixmap Filled(QSize size, const QColor& color) {
    QPixmap picture(size);
    picture.fill(color);
    return picture;
}

// Brings both sides of a comparison to one pixel format, so that differences in how the pixmaps
// are stored do not count.
QImage Image(const QPixmap& picture) {
    return picture.toImage().convertToFormat(QImage::Format_RGB32);
}

// The single colour of an area of the back image's picture, or an invalid colour when mixed.
QColor AreaColor(const TBackImg& back, const QRect& area) {
    // Reads the picture held by the back image rather than the screen, so tests that check colours
    // work without showing the window.
    const QImage image = Image(back.Bitmap());
    const QRgb first = image.pixel(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != first)
                return {};
    // Reached only when the whole area matches its top left pixel. The invalid colour returned for
    // a mixed area equals none of the expected colours, so such a comparison fails.
    return QColor(first);
}

// Records the areas the widget repaints.
class PaintRecorder : public QObject {
public:
    QList<QRect> areas;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            areas << static_cast<QPaintEvent*>(event)->rect();
        // Lets the event go on to the widget, which still paints as usual.
        return false;
    }
};

// A shown window with a white back image and two buttons on it, side by side.
struct Scene {
    QWidget window;
    TBackImg* back;
    TImgBtn* left;
    TImgBtn* right;
    QStringList events;

    // The back image comes first because MakeButton hands it to the buttons, and because later
    // children are stacked above earlier ones, so the buttons receive the mouse. Auto size makes
    // it fill the 120 by 60 window.
    Scene() {
        window.resize(120, 60);
        back = new TBackImg(&window);
        back->SetAutoSize(true);
        back->SetBitmap(Filled({120, 60}, Qt::white));
        left = MakeButton("left", QRect(10, 10, 20, 20), Qt::red);
        right = MakeButton("right", QRect(40, 10, 20, 20), Qt::blue);
    }

    // The pictures are as large as the button, so its area shows one plain colour in each state.
    // The lambdas copy the name, as the reference would not outlast this call.
    TImgBtn* MakeButton(const QString& name, const QRect& place, const QColor& hover) {
        auto* button = new TImgBtn(&window);
        button->setGeometry(place);
        button->SetBackImg(back);
        button->SetEnterBmp(Filled(place.size(), hover));
        button->SetDownBmp(Filled(place.size(), Qt::black));
        QObject::connect(button, &TImgBtn::OnMouseEnter,
                         [this, name] { events << name + " enter"; });
        QObject::connect(button, &TImgBtn::OnMouseLeave,
                         [this, name] { events << name + " leave"; });
        QObject::connect(button, &TImgBtn::OnClick, [this, name] { events << name + " click"; });
        QObject::connect(button, &TImgBtn::OnMouseUp, [this, name] { events << name + " up"; });
        return button;
    }

    // Needed just for the test that counts repaints, since a hidden window gets no paint events.
    bool Show() {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};

} // namespace

class PictureButtonsTest : public QObject {
    Q_OBJECT
private slots:
    void backImageSizesToItsPictureAndIsOpaqueWhenCovered() {
        TBackImg back;
        QCOMPARE(back.size(), QSize(105, 105));
        back.SetBitmap(Filled({50, 40}, Qt::white));
        QCOMPARE(back.size(), QSize(105, 105));
        // A picture of 50 by 40 leaves part of the 105 by 105 widget bare, so the widget may not
        // claim to paint all its pixels. After auto size the two sizes agree and it may.
        QVERIFY(!back.testAttribute(Qt::WA_OpaquePaintEvent));
        back.SetAutoSize(true);
        QCOMPARE(back.size(), QSize(50, 40));
        QVERIFY(back.testAttribute(Qt::WA_OpaquePaintEvent));
    }

    void hoverMovesFromButtonToButtonAndBackToTheBareImage() {
        Scene s;
        QVERIFY(s.Show());
        PaintRecorder painted;
        // Installed after the window is exposed, to keep its first full paint out of the record.
        s.back->installEventFilter(&painted);

        QTest::mouseMove(s.left, QPoint(5, 5));
        QTest::mouseMove(s.left, QPoint(6, 6)); // further moves on the same button: no new enter
        QCOMPARE(AreaColor(*s.back, s.left->geometry()), QColor(Qt::red));
        QCOMPARE(s.back->HotButton(), s.left);
        // Only the button's area is repainted, never the whole picture.
        QVERIFY(!painted.areas.isEmpty());
        for (const QRect& area : painted.areas)
            QCOMPARE(area, s.left->geometry());

        QTest::mouseMove(s.right, QPoint(5, 5));
        // Entering the right button has to restore the bare image under the left one first; two
        // coloured buttons at once would be an error.
        QCOMPARE(AreaColor(*s.back, s.left->geometry()), QColor(Qt::white));
        QCOMPARE(AreaColor(*s.back, s.right->geometry()), QColor(Qt::blue));

        // The buttons end at x = 29 and x = 59, so this point lies on the bare image.
        QTest::mouseMove(s.back, QPoint(100, 50));
        QCOMPARE(AreaColor(*s.back, s.right->geometry()), QColor(Qt::white));
        QCOMPARE(s.back->HotButton(), nullptr);
        QCOMPARE(s.events, (QStringList{"left enter", "left leave", "right enter", "right leave"}));
    }

    void aPressPaintsThePressedPictureUntilRelease() {
        Scene s;
        // No move comes before the press, so the button is not hot. That is why the release goes
        // back to white and not to the red hover picture, and why no enter is recorded.
        QTest::mousePress(s.left, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(AreaColor(*s.back, s.left->geometry()), QColor(Qt::black));
        QTest::mouseRelease(s.left, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(AreaColor(*s.back, s.left->geometry()), QColor(Qt::white));
        QCOMPARE(s.events, (QStringList{"left click", "left up"}));
    }

    void aToggleShowsItsPressedPictureWhileOnAndThePressItselfPaintsNothing() {
        Scene s;
        s.left->SetMode(TImgBtn::mbmToggle);
        QTest::mousePress(s.left, Qt::LeftButton, {}, QPoint(5, 5));
        // In toggle mode the picture follows Value(), which changes on release, so the area is
        // still white here.
        QCOMPARE(AreaColor(*s.back, s.left->geometry()), QColor(Qt::white));
        QTest::mouseRelease(s.left, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(s.left->Value());
        QCOMPARE(AreaColor(*s.back, s.left->geometry()), QColor(Qt::black));
        QTest::mouseClick(s.left, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!s.left->Value());
        QCOMPARE(AreaColor(*s.back, s.left->geometry()), QColor(Qt::white));
        // Pictures may go elsewhere in the back image than the button lies.
        s.left->SetDownPos(QPoint(80, 30));
        // Setting the value from code paints just as a click does. The black picture lands at (80,
        // 30), and the button's own area stays untouched.
        s.left->SetValue(true);
        QCOMPARE(AreaColor(*s.back, QRect(80, 30, 20, 20)), QColor(Qt::black));
        QCOMPARE(AreaColor(*s.back, s.left->geometry()), QColor(Qt::white));
    }

    void aButtonWithoutEffectNeverPaintsNorBecomesHot() {
        Scene s;
        // The modes are flags and can be combined: the first suppresses painting and hovering,
        // while the second still lets a click flip the value.
        s.left->SetMode(TImgBtn::mbmNoEffect | TImgBtn::mbmToggle);
        QTest::mouseMove(s.left, QPoint(5, 5));
        QCOMPARE(s.back->HotButton(), nullptr);
        QTest::mouseClick(s.left, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(s.left->Value());
        // Checks the entire picture, so paint in a wrong place would be found too.
        QCOMPARE(AreaColor(*s.back, s.back->rect()), QColor(Qt::white));
        QCOMPARE(s.events, (QStringList{"left click", "left up"}));
    }

    void upDownButtonSwapsPictures() {
        TMMBtn button;
        button.SetAutoSize(true);
        const QPixmap up = Filled({21, 34}, Qt::green);
        const QPixmap down = Filled({21, 34}, Qt::darkGreen);
        button.SetUpPict(up);
        button.SetDownPict(down);
        // Auto size takes the button's size from its picture.
        QCOMPARE(button.size(), QSize(21, 34));
        QCOMPARE(Image(button.Picture()), Image(up));

        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(Image(button.Picture()), Image(down));
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(Image(button.Picture()), Image(up));
        // Without toggle mode a finished click leaves the value off.
        QVERIFY(!button.Value());
    }

    void upDownToggleStaysDownAfterTheFirstClickAndUpAfterTheSecond() {
        TMMBtn button;
        button.SetAutoSize(true);
        button.SetMode(TMMBtn::mbmToggle);
        const QPixmap up = Filled({21, 34}, Qt::green);
        const QPixmap down = Filled({21, 34}, Qt::darkGreen);
        button.SetUpPict(up);
        button.SetDownPict(down);
        QStringList events;
        connect(&button, &TMMBtn::OnClick, [&] { events << "click"; });
        connect(&button, &TMMBtn::OnMouseUp, [&] { events << "up"; });

        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(button.Value());
        QCOMPARE(Image(button.Picture()), Image(down));

        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(3, 3));
        // A press shows the picture of the state that a click would lead to: the button is on, so
        // it already appears up.
        QCOMPARE(Image(button.Picture()), Image(up)); // about to switch off
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(!button.Value());
        QCOMPARE(Image(button.Picture()), Image(up));

        // Released off the button: no click, the state and its picture stay.
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(3, 3));
        // x = 300 lies far outside the 21 pixel wide button. The button still gets the release, as
        // the log below shows, but does not count it as a click.
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(300, 3));
        QVERIFY(!button.Value());
        QCOMPARE(Image(button.Picture()), Image(up));
        // Two full clicks give a click and an up each, with the click first; the release outside
        // adds the lone up at the end.
        QCOMPARE(events, (QStringList{"click", "up", "click", "up", "up"}));
    }
};

QTEST_MAIN(PictureButtonsTest)
#include "PictureButtonsTest.moc"
