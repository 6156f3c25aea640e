/*
 * Defers the error box with a zero-length timer bound to the application object, carrying its own
 * copy of the text.
 */
#include "platform/ErrorReport.h"

#include "platform/Application.h"

#include <QCoreApplication>
#include <QTimer>

namespace tavora {

void ReportErrorLater(const QString& message) {
    const QString text = message.isEmpty() ? QStringLiteral("發生未預期的錯誤。") : message;
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [text] { TApplication::ShowException(text); });
}

} // namespace tavora
