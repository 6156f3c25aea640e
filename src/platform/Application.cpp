#include "platform/Application.h"

#include "platform/PlatformLog.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <clocale>
#include <exception>

namespace tavora {
namespace {

// The language of the programs' interface.
QLocale InterfaceLocale() {
    return QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
}

} // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv), qtTranslator_(new QTranslator(this)) {
    // libmpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");
    // Qt's own dialogs and buttons speak the interface's language.
    if (qtTranslator_->load(InterfaceLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTranslator_);
    else
        qCWarning(lcPlatform) << "no Traditional Chinese translation of Qt's dialogs found";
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
