/*
 * Fills the shared Startup values that the console reads when it is built. ReadCommandLine has to
 * run before PrepareStartup, because the mode it sets decides the help file and the caption there.
 */
#include "classroom/ClassroomStartup.h"

#include "core/Discovery.h"
#include "core/Startup.h"
#include "platform/ProgramDir.h"

#include <QFileInfo>

namespace tavora {

namespace {

bool IsClassroomExecutable(const QString& executablePath) {
    // Linux executables carry no extension, so the bare name counts as well as "Tavora.exe".
    return QFileInfo(executablePath).fileName().compare("Tavora", Qt::CaseInsensitive) == 0 ||
           executablePath.contains("Tavora.exe", Qt::CaseInsensitive);
}

} // namespace

void ReadCommandLine(const QStringList& arguments, const QString& executablePath) {
    Startup.FilmArgument.clear();
    Startup.ClassroomMode =
        (!arguments.isEmpty() && arguments.first() == "2") || IsClassroomExecutable(executablePath);
    // The film is the second argument even when the executable's name chose the mode: "x" and "7"
    // give "7", while "7" alone leaves the film argument empty.
    if (Startup.ClassroomMode && arguments.size() >= 2)
        Startup.FilmArgument = arguments.at(1);
}

void SetProgramFiles(const QString& executablePath) {
    Startup.IniFileName = IniFileNameFor(executablePath);
    Startup.HelpFileName = ProgramDir() + (Startup.ClassroomMode ? "Tavora.hlp" : "Lindel.hlp");
    Startup.ConsoleCaption = Startup.ClassroomMode ? ClassroomCaption : PlainPlayerCaption;
}

void PrepareStartup(const QString& executablePath) {
    FindCdromDrives();
    SetProgramFiles(executablePath);
    Startup.DiscDrive = ChooseDiscDrive();
}

} // namespace tavora
