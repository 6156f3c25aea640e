#include "classroom/Classroom.h"
#include "classroom/ClassroomStartup.h"
#include "classroom/Console.h"
#include "core/Startup.h"
#include "dictionary/DictionaryLibrary.h"
#include "dictionary/SearchEngine.h"
#include "media/ActiveMovie.h"
#include "media/MpvLibrary.h"
#include "platform/Application.h"
#include "platform/SingleInstance.h"
#include "platform/UnusableSettings.h"
#include "study/ClassroomFilms.h"
#include "study/SubtitleSwitches.h"

#include <QMessageBox>
#include <memory>

namespace {

constexpr char ConsoleClass[] = "TfrmConsole";

void ShowAlreadyRunning() {
    QMessageBox::information(nullptr, tavora::ApplicationTitle, "Tavora已執行!");
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace tavora;
    TApplication app(argc, argv);
    QCoreApplication::setApplicationName(ApplicationTitle);

    if (SingleInstance::IsRunning(ConsoleClass, ClassroomCaption)) {
        ShowAlreadyRunning();
        return 0;
    }
    ReportUnusableSettings(ApplicationTitle);
    // libmpv loads on its own thread while the console is built.
    StartLoadingMpv();
    ReadCommandLine(QCoreApplication::arguments().mid(1), QCoreApplication::applicationFilePath());
    PrepareStartup(QCoreApplication::applicationFilePath());

    SubtitleSwitches switches;
    // Started as a plain player, the console asks for no film selection and no start-up film.
    TfrmConsole console(ClassroomConsoleParts(switches));

    DictionaryLibrary::Instance().Bind();
    LoadInterfaceSounds();
    if (!TActiveMovie::IsAvailable()) {
        ShowPlayerMissing(nullptr);
        return 0;
    }
    // The start-up film loads while the console is shown; its play window takes it over.
    PreloadStartupFilm();
    // The console's caption is what the next start looks for; only the classroom holds it.
    std::unique_ptr<SingleInstance> instance;
    if (Startup.ConsoleCaption == ClassroomCaption) {
        instance = std::make_unique<SingleInstance>(ConsoleClass, Startup.ConsoleCaption);
        if (!instance->IsHeld()) {
            ShowAlreadyRunning();
            return 0;
        }
    }
    InstallDictionaryWindows(console);
    QObject::connect(&console, &TfrmConsole::OpenDictionary, [] { OpenDictionary(); });
    QObject::connect(&console, &TfrmConsole::CloseDictionary, [] { CloseDictionary(); });

    console.show();
    app.exec();
    // The console closed it already, unless a page fill was running then.
    CloseDictionary();
    DictionaryLibrary::Instance().Release();
    return 0;
}
