// The render thread's pictures: drawn opaque (as Format_RGB32 wants) and in a few buffers used in
// turn, so that steady play allocates nothing, and counted; and how a picture is painted.
#include "media/MpvClient.h"
#include "media/MpvVideoRenderer.h"

#include <QPainter>
#include <QSet>
#include <QTest>

using namespace tavora;

namespace {

constexpr int kWait = 20000; // generous: the machine is shared

bool AllOpaque(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) != 0xFF)
                return false;
    return true;
}

} // namespace

class VideoRendererTest : public QObject {
    Q_OBJECT

private slots:
    void steadyPlayDrawsOpaquePicturesInAFewBuffers() {
        MpvClient mpv([] {});
        int pictures = 0;
        int transparent = 0;
        // A picture's serial number (the cache key's upper half) stays while its buffer is reused.
        QSet<qint64> buffers;
        MpvVideoRenderer* rendererPointer = nullptr;
        MpvVideoRenderer renderer(mpv.Handle(), [&] {
            const QImage picture = rendererPointer->Frame();
            if (picture.isNull())
                return;
            ++pictures;
            buffers.insert(picture.cacheKey() >> 32);
            if (!AllOpaque(picture))
                ++transparent;
        });
        rendererPointer = &renderer;
        renderer.SetSize(QSize(160, 120));
        mpv.LoadFile(QStringLiteral(TAVORA_MEDIA_FIXTURES_DIR "/film.mpg"));
        mpv.SetFlag("pause", false);
        QTRY_VERIFY_WITH_TIMEOUT(pictures >= 30, kWait);
        QCOMPARE(transparent, 0);
        QVERIFY2(buffers.size() <= 3, qPrintable(QString::number(buffers.size())));
        // Wakes merge, so the window may hear of fewer pictures than were drawn, never of more.
        QVERIFY2(renderer.FramesDrawn() >= pictures, qPrintable(QString::number(pictures)));
        renderer.Clear();
        QCOMPARE(renderer.FramesDrawn(), 0);
    }

    void paintBlacksTheBarsAroundThePicture() {
        const QColor red(200, 30, 30);
        QImage frame(40, 20, QImage::Format_RGB32);
        frame.fill(red);
        QImage target(60, 60, QImage::Format_RGB32);
        target.fill(Qt::white);
        {
            QPainter painter(&target);
            MpvVideoRenderer::Paint(painter, target.rect(), frame);
        }
        // Scaled to 60x30 and centred: rows 15 to 44 are the picture, the rest are bars.
        for (const int y : {0, 14, 45, 59}) {
            QCOMPARE(target.pixelColor(0, y), QColor(Qt::black));
            QCOMPARE(target.pixelColor(59, y), QColor(Qt::black));
        }
        for (const int y : {15, 30, 44}) {
            QCOMPARE(target.pixelColor(0, y), red);
            QCOMPARE(target.pixelColor(59, y), red);
        }
    }

    void paintWithoutAPictureIsBlack() {
        QImage target(30, 20, QImage::Format_RGB32);
        target.fill(Qt::white);
        {
            QPainter painter(&target);
            MpvVideoRenderer::Paint(painter, target.rect(), QImage());
        }
        QCOMPARE(target.pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(target.pixelColor(29, 19), QColor(Qt::black));
    }
};

QTEST_MAIN(VideoRendererTest)
#include "VideoRendererTest.moc"
