// The render thread's pictures: drawn opaque (as Format_RGB32 wants) and in a few buffers used in
// turn, so that steady play allocates nothing.
#include "media/MpvClient.h"
#include "media/MpvVideoRenderer.h"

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
    }
};

QTEST_MAIN(VideoRendererTest)
#include "VideoRendererTest.moc"
