#include "platform/Application.h"

#include <QMessageBox>
#include <clocale>
#include <exception>

namespace tavora {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // libmpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");
}

// The last resort: handlers catch their own errors (see ErrorReport.h).
bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowException(QStringLiteral("發生未預期的錯誤。"));
    }
    return false;
}

void TApplication::ShowException(const QString& message) {
    QMessageBox::critical(activeWindow(), applicationDisplayName(), message);
}

} // namespace tavora
