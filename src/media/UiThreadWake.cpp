#include "media/UiThreadWake.h"

#include <QMetaObject>

namespace tavora {

UiThreadWake::UiThreadWake(std::function<void()> onUiThread) : onUiThread_(std::move(onUiThread)) {}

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
