#pragma once

#include <QObject>
#include <atomic>
#include <functional>

namespace tavora {

// Turns a call from any thread (libmpv's wakeup and render-update callbacks) into one queued call
// of a function on the application's (user-interface) thread. Calls that arrive while one is still
// queued are merged into it.
class UiThreadWake : public QObject {
    Q_OBJECT
public:
    explicit UiThreadWake(std::function<void()> onUiThread);

    void Post();
    // Suitable as a C callback whose user data is the UiThreadWake.
    static void Callback(void* wake);

private:
    Q_INVOKABLE void Deliver();

    std::function<void()> onUiThread_;
    std::atomic<bool> pending_{false};
};

} // namespace tavora
