/*
 * Posts a queued call and a deferred delete, then checks that a single PumpMessages call carries
 * out both; the application object has to exist first.
 */
#include "platform/MessagePump.h"

#include "CoreApplication.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace tavora {
namespace {

TEST(PumpMessages, RunsQueuedCallsAndDeferredDeletes) {
    EnsureCoreApplication();
    bool ran = false;
    QObject context;
    QMetaObject::invokeMethod(
        &context, [&] { ran = true; }, Qt::QueuedConnection);
    QPointer<QObject> released = new QObject;
    released->deleteLater();

    PumpMessages();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(released.isNull());
}

} // namespace
} // namespace tavora
