#include "platform/MessagePump.h"

#include <QCoreApplication>
#include <QEvent>

namespace tavora {

void PumpMessages() {
    QCoreApplication::processEvents();
    // processEvents leaves deleteLater() requests alone; a released window must really go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace tavora
