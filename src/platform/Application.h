#pragma once

#include <QApplication>

class QTranslator;

namespace tavora {

// The application object of the windowed programs. An exception that escapes an event handler is
// shown in the default error box (the exception's text, titled with the application's name) and
// the program goes on, as the class library of the original programs did. Qt's standard dialogs
// and buttons are in Traditional Chinese, as the rest of the interface.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The default error box; also for handlers that catch an error only to report it.
    static void ShowException(const QString& message);

private:
    QTranslator* qtTranslator_;
};

} // namespace tavora
