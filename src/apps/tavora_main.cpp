#include "classroom/Classroom.h"
#include "classroom/ClassroomStartup.h"
#include "classroom/Console.h"
#include "classroom/KeptWords.h"
#include "core/Startup.h"
#include "dictionary/Dictionary.h"
#include "media/ActiveMovie.h"
#include "media/MpvLibrary.h"
#include "notebook/WordNotebook.h"
#include "platform/Application.h"
#include "platform/ProgramDir.h"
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
    // libmpv loads on its own thread while the console is built.
    StartLoadingMpv();
    ReportUnusableSettings(ApplicationTitle);
    ReadCommandLine(QCoreApplication::arguments().mid(1), QCoreApplication::applicationFilePath());
    PrepareStartup(QCoreApplication::applicationFilePath());
    // The start-up film loads as soon as libmpv is there, while the windows are built; the play
    // window takes it over.
    PreloadStartupFilm();

    SubtitleSwitches switches;
    // Outlives the console, whose windows use it to the end.
    Dictionary dictionary;
    KeptWords kept(WordNotebook::DefaultPath(), ProgramDir() + "common-words.txt",
                   TSearchEngine::ShowMessage);
    if (Startup.ClassroomMode)
        kept.Restore();
    // Started as a plain player, the console asks for no film selection and no start-up film.
    TfrmConsole console(ClassroomConsoleParts(switches, dictionary, kept));

    dictionary.Bind();
    if (!TActiveMovie::IsAvailable()) {
        ShowPlayerMissing(nullptr);
        return 0;
    }
    // The console's caption is what the next start looks for; only the classroom holds it.
    std::unique_ptr<SingleInstance> instance;
    if (Startup.ConsoleCaption == ClassroomCaption) {
        instance = std::make_unique<SingleInstance>(ConsoleClass, Startup.ConsoleCaption);
        if (!instance->IsHeld()) {
            ShowAlreadyRunning();
            return 0;
        }
    }
    InstallDictionaryWindows(console, dictionary);
    InstallKeptWords(console, dictionary, kept);
    QObject::connect(&console, &TfrmConsole::OpenDictionary, [&dictionary] { dictionary.Open(); });
    QObject::connect(&console, &TfrmConsole::CloseDictionary,
                     [&dictionary] { dictionary.Close(); });

    console.show();
    app.exec();
    // The console closed the dictionary already, unless a page fill was running then; the
    // dictionary's end closes it and releases the library.
    return 0;
}
