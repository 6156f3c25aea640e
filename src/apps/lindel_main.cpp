#include "media/ActiveMovie.h"
#include "media/MpvLibrary.h"
#include "platform/Application.h"
#include "platform/UnusableSettings.h"
#include "vcdplayer/CommandLine.h"
#include "vcdplayer/Console.h"

#include <QMessageBox>

int main(int argc, char* argv[]) {
    // The command line is read before the application takes its own arguments out.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const lindel::Command command = lindel::ReadCommandLine(arguments);

    tavora::TApplication app(argc, argv);
    QCoreApplication::setApplicationName("Lindel 1.2.2");
    // libmpv loads on its own thread while the console is built.
    tavora::StartLoadingMpv();
    tavora::ReportUnusableSettings(QCoreApplication::applicationName());
    // The film named on the command line loads as soon as libmpv is there, while the console is
    // built and shown.
    if (command.word == lindel::Command::Word::OpenFile)
        tavora::TActiveMovie::Preload(command.argument);
    // Several copies may run side by side.
    lindel::TfrmConsole console(command);
    if (!tavora::TActiveMovie::IsAvailable()) {
        QMessageBox::information(
            nullptr, "Lindel 1.2.2",
            "本程式無法執行, 可能是 MicroSoft Active Movie 安裝不正確或沒有安裝, "
            "請重新安裝 MicroSoft Active Movie.");
        return 0;
    }
    console.show();
    return app.exec();
}
