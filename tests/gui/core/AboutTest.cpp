// The About box: its banner and its dragging by outline.
#include "core/About.h"

#include <QLabel>
#include <QPushButton>
#include <QRubberBand>
#include <QTest>
#include <QTimer>

using namespace tavora;

// Checks the About box from outside by building a fresh TfrmAbout in each slot, so position,
// banner offset and drag state never carry over between tests. Scrolling is driven by calling the
// timer handler directly, and dragging by synthetic mouse events in widget coordinates, compared
// with the box's screen position. Qt Test runs the private slots in the order they are declared.
class AboutTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheTitleAndTheBanner() {
        // Must come before the constructor, since the title label is compared straight after it
        // with no event loop run.
        QCoreApplication::setApplicationName("Tavora V1.2.1");
        TfrmAbout about;
        QCOMPARE(about.size(), QSize(427, 218));
        QVERIFY(about.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(about.lblAppName->text(), QString("Tavora V1.2.1"));
        QCOMPARE(about.lblMaker->text(), QString("Quillon"));
        QCOMPARE(about.BitBtn1->text(), QString("確定"));
        // The second QUILLON starts at index 52, so the text repeats every 52 characters.
        QCOMPARE(about.BannerText.size(), 3 * 52);
        QVERIFY(about.BannerText.startsWith("QUILLON   We always deliver the BEST...          "
                                            "   QUILLON"));
        QCOMPARE(about.lblMsg->text(), about.BannerText);
        QVERIFY(about.Timer1->isActive());
        QCOMPARE(about.Timer1->interval(), 200);
    }

    void bannerScrollsAndComesBackAfter52Ticks() {
        TfrmAbout about;
        // With the timer stopped, only the direct calls below advance the banner.
        about.Timer1->stop();
        about.Timer1Timer();
        QCOMPARE(about.lblMsg->text(), about.BannerText.mid(1) + "Q");
        // One tick is already done and the loop adds 50, making 51; the call after it is the 52nd,
        // a full period.
        for (int tick = 1; tick < 51; ++tick) {
            about.Timer1Timer();
            QVERIFY(about.lblMsg->text() != about.BannerText);
        }
        about.Timer1Timer();
        QCOMPARE(about.lblMsg->text(), about.BannerText);
    }

    void dragMovesAnOutlineAndTheBoxOnRelease() {
        TfrmAbout about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        about.move(100, 100);
        const QPoint start = about.pos();
        // A right click, with no drag before it, leaves the box where it is.
        QTest::mouseClick(&about, Qt::RightButton, {}, QPoint(20, 150));
        QCOMPARE(about.pos(), start);
        QVERIFY(!about.Dragging());

        // Pressed on the surface, clear of the labels and the button.
        QTest::mousePress(&about, Qt::LeftButton, {}, QPoint(20, 150));
        QVERIFY(about.Dragging());
        QVERIFY(about.Outline()->isVisible());
        QTest::mouseMove(&about, QPoint(70, 180));
        // The pointer went from (20, 150) to (70, 180), hence the offset (50, 30).
        QCOMPARE(about.DragRect().topLeft(), start + QPoint(50, 30));
        QCOMPARE(about.DragRect().size(), about.frameGeometry().size());
        QCOMPARE(about.Outline()->geometry(), about.DragRect());
        QCOMPARE(about.pos(), start); // only the outline moves
        // The box has not moved yet, so the same local point still means the same screen point.
        QTest::mouseRelease(&about, Qt::LeftButton, {}, QPoint(70, 180));
        QVERIFY(!about.Dragging());
        QVERIFY(!about.Outline()->isVisible());
        QCOMPARE(about.pos(), start + QPoint(50, 30));
    }

    void labelsDoNotStartADrag() {
        TfrmAbout about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        about.move(100, 100);
        const QList<QLabel*> labels = about.findChildren<QLabel*>();
        QCOMPARE(labels.size(), 7); // logo, title, maker, three contact lines, banner
        for (QLabel* label : labels) {
            // Qt passes a mouse event that a label ignores on to its parent, so a press here could
            // otherwise reach the dialog.
            QTest::mousePress(label, Qt::LeftButton, {}, QPoint(3, 3));
            QVERIFY2(!about.Dragging(), qPrintable(label->text()));
            QVERIFY(!about.Outline()->isVisible());
            QTest::mouseMove(label, QPoint(53, 33));
            QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(53, 33));
            QCOMPARE(about.pos(), QPoint(100, 100));
        }
    }

    void okCloses() {
        TfrmAbout about;
        // Queued before exec(), which blocks; the click fires once the dialog's own event loop
        // runs.
        QTimer::singleShot(0, about.BitBtn1, &QPushButton::click);
        QCOMPARE(about.exec(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(AboutTest)
#include "AboutTest.moc"
