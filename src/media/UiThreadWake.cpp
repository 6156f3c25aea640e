#include "media/UiThreadWake.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tavora {

UiThreadWake::UiThreadWake(std::function<void()> onUiThread) : onUiThread_(std::move(onUiThread)) {
    // Made on another thread (a film loaded ahead, see TActiveMovie::Preload), it still calls
    // on the application's thread.
    if (const QCoreApplication* application = QCoreApplication::instance();
        application && thread() != application->thread())
        moveToThread(application->thread());
}

void UiThreadWake::Post() {
    if (pending_.exchange(true))
        return;
    // Queued by name, so that the queued call is built by Qt alone: a function object built on
    // this thread and read on the other is handed over under Qt's own lock, which
    // ThreadSanitizer cannot see (scripts/sanitize.sh --thread).
    QMetaObject::invokeMethod(this, "Deliver", Qt::QueuedConnection);
}

void UiThreadWake::Deliver() {
    pending_ = false;
    onUiThread_();
}

void UiThreadWake::Callback(void* wake) {
    static_cast<UiThreadWake*>(wake)->Post();
}

} // namespace tavora
