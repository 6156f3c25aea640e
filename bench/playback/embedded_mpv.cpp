// For the playback benchmark: libmpv's own x11 output drawing into a window of a Qt program
// (mpv's "wid" option), which is how the playback control could show a film without a render
// thread of its own. Plays the film named on the command line in a window captioned
// "embedded mpv", sized to the film's picture; closing the window ends the program. A line given
// after the film is shown in a second window, to see what drawing a text (Chinese, say) adds.
#include <QApplication>
#include <QLabel>
#include <QMetaObject>
#include <QWidget>
#include <cstdio>
#include <mpv/client.h>

namespace {

struct Shown {
    mpv_handle* player;
    QWidget* window;
};

// Sizes the window to the picture once libmpv knows it.
void ReadEvents(const Shown& shown) {
    while (mpv_event* event = mpv_wait_event(shown.player, 0)) {
        if (event->event_id == MPV_EVENT_NONE)
            return;
        if (event->event_id != MPV_EVENT_VIDEO_RECONFIG)
            continue;
        int64_t width = 0;
        int64_t height = 0;
        if (mpv_get_property(shown.player, "dwidth", MPV_FORMAT_INT64, &width) >= 0 &&
            mpv_get_property(shown.player, "dheight", MPV_FORMAT_INT64, &height) >= 0)
            shown.window->resize(int(width), int(height));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: bench_embedded_mpv <film> [line]\n");
        return 2;
    }
    QLabel line(argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString());
    line.setAttribute(Qt::WA_QuitOnClose, false); // closing the film's window ends the program
    if (argc == 3)
        line.show();
    QWidget window;
    window.setWindowTitle("embedded mpv");
    window.setAttribute(Qt::WA_NativeWindow);
    window.resize(320, 240);
    window.show();

    mpv_handle* player = mpv_create();
    if (!player) {
        std::fprintf(stderr, "libmpv cannot start\n");
        return 1;
    }
    auto wid = static_cast<int64_t>(window.winId());
    mpv_set_option(player, "wid", MPV_FORMAT_INT64, &wid);
    for (const auto& [name, value] : {std::pair{"vo", "x11"},
                                      {"hwdec", "no"},
                                      {"ao", "null"},
                                      {"input-default-bindings", "no"},
                                      {"input-vo-keyboard", "no"}})
        mpv_set_option_string(player, name, value);
    if (mpv_initialize(player) < 0) {
        std::fprintf(stderr, "libmpv cannot start\n");
        mpv_terminate_destroy(player);
        return 1;
    }
    // libmpv calls from its own threads; the events are read on the interface thread.
    Shown shown{player, &window};
    mpv_set_wakeup_callback(
        player,
        [](void* data) {
            auto* target = static_cast<Shown*>(data);
            QMetaObject::invokeMethod(
                target->window, [target] { ReadEvents(*target); }, Qt::QueuedConnection);
        },
        &shown);
    const char* load[] = {"loadfile", argv[1], nullptr};
    mpv_command(player, load);
    const int status = app.exec();
    mpv_terminate_destroy(player);
    return status;
}
