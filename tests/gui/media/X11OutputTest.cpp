// Pictures put on X windows through shared memory: what the X server shows is the picture, a
// window that was covered gets its picture back while the film stands still, and a broken put
// never leaves the render thread waiting. Runs on a real X server (xvfb-run).
#include "media/ActiveMovie.h"
#include "media/XShmOutput.h"

#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

using namespace tavora;

namespace {

constexpr int kWait = 20000; // generous: the machine is shared

// A client of its own that makes windows and reads back what the X server shows in them.
class XClient {
public:
    XClient() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~XClient() { xcb_disconnect(connection_); }

    uint32_t NewWindow(int width, int height) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const uint32_t window = xcb_generate_id(connection_);
        const uint32_t white = screen->white_pixel;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0,
                          uint16_t(width), uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL, &white);
        xcb_map_window(connection_, window);
        Sync();
        return window;
    }
    uint32_t Root() { return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root; }
    void Destroy(uint32_t window) {
        xcb_destroy_window(connection_, window);
        Sync();
    }
    // The pixel at (x, y) of the window as the X server has it, 0xRRGGBB.
    uint32_t Pixel(uint32_t window, int x, int y) {
        xcb_get_image_reply_t* reply =
            xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                              int16_t(x), int16_t(y), 1, 1, UINT32_MAX),
                                nullptr);
        if (!reply)
            return UINT32_MAX;
        uint32_t pixel = 0;
        std::memcpy(&pixel, xcb_get_image_data(reply), sizeof pixel);
        std::free(reply);
        return pixel & 0xFFFFFF;
    }
    void Sync() {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

private:
    xcb_connection_t* connection_;
};

} // namespace

class X11OutputTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void theWindowShowsThePicturePutAndBlackWhenBlanked() {
        XClient client;
        const uint32_t window = client.NewWindow(64, 48);
        const std::unique_ptr<XShmOutput> output = XShmOutput::Connect();
        QVERIFY(output);
        QImage picture = output->NewPicture(QSize(64, 48));
        QVERIFY(!picture.isNull());
        picture.fill(QColor(200, 30, 60));
        output->Put(picture, window);
        output->WaitUntilRead(picture);
        QCOMPARE(client.Pixel(window, 0, 0), 0xC81E3Cu);
        QCOMPARE(client.Pixel(window, 63, 47), 0xC81E3Cu);

        output->Blank(window); // on the output's connection: seen once the server gets to it
        QTRY_COMPARE_WITH_TIMEOUT(client.Pixel(window, 10, 10), 0x000000u, kWait);

        // A picture someone still holds stays readable after the X server let go of it.
        const QImage kept = picture;
        output->Retire(picture);
        picture = QImage();
        QCOMPARE(kept.pixel(5, 5) & 0xFFFFFF, 0xC81E3Cu);
    }

    void aPutOnAWindowThatIsGoneIsNotWaitedFor() {
        XClient client;
        const uint32_t window = client.NewWindow(32, 32);
        const std::unique_ptr<XShmOutput> output = XShmOutput::Connect();
        QVERIFY(output);
        QImage picture = output->NewPicture(QSize(32, 32));
        picture.fill(QColor(20, 120, 220));
        client.Destroy(window);
        output->Put(picture, window);
        output->WaitUntilRead(picture); // returns: the failed put reports an error, not completion
        output->Put(picture, window);
        output->WaitUntilRead(picture);

        // And the output goes on putting pictures after the error.
        const uint32_t living = client.NewWindow(32, 32);
        output->Put(picture, living);
        output->WaitUntilRead(picture);
        QCOMPARE(client.Pixel(living, 16, 16), 0x1478DCu);
    }

    // The control puts the film on its own window; covered and uncovered while paused, the
    // window shows the same picture again. Read from the screen: what an X server keeps of a
    // covered window is undefined.
    void aCoveredWindowGetsItsPictureBack() {
        QWidget top;
        top.setGeometry(0, 0, 160, 120);
        auto* movie = new TActiveMovie(&top);
        movie->setGeometry(0, 0, 160, 120);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        QSignalSpy opened(movie, &TActiveMovie::OnOpenComplete);
        movie->SetFileName(QStringLiteral(TAVORA_MEDIA_FIXTURES_DIR "/film.mpg"));
        QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kWait);
        QVERIFY(movie->testAttribute(Qt::WA_PaintOnScreen)); // Qt paints nothing there

        XClient client;
        const uint32_t screen = client.Root(); // the control is at its top left corner
        // testsrc's picture: colour bars along the top, so no black at (20, 20) once shown.
        QTRY_VERIFY_WITH_TIMEOUT(client.Pixel(screen, 20, 20) != 0x000000u, kWait);
        movie->Pause();
        QTest::qWait(300);
        const uint32_t shown = client.Pixel(screen, 20, 20);

        const uint32_t cover = client.NewWindow(160, 120);
        QTRY_COMPARE_WITH_TIMEOUT(client.Pixel(screen, 20, 20), 0xFFFFFFu, kWait);
        client.Destroy(cover);
        QTRY_COMPARE_WITH_TIMEOUT(client.Pixel(screen, 20, 20), shown, kWait);
    }
};

QTEST_MAIN(X11OutputTest)
#include "X11OutputTest.moc"
