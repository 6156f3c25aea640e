#include "media/UiThreadWake.h"

#include <QMetaObject>

namespace tavora {

UiThreadWake::UiThreadWake(std::function<void()> onUiThread) : onUiThread_(std::move(onUiThread)) {}

void UiThreadWake::Post() {
    if (pending_.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            pending_ = false;
            onUiThread_();
        },
        Qt::QueuedConnection);
}

void UiThreadWake::Callback(void* wake) {
    static_cast<UiThreadWake*>(wake)->Post();
}

} // namespace tavora
