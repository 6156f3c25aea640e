/*
 * Derives the program's mode, film argument, file names and caption from the command line and the
 * executable's path. ReadCommandLine has to run before SetProgramFiles, which picks the help file
 * and caption by the mode.
 */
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
    FilmArgument.clear();
    ClassroomMode =
        (!arguments.isEmpty() && arguments.first() == "2") || IsClassroomExecutable(executablePath);
    // The film is the second argument even when the executable's name alone selects the mode.
    if (ClassroomMode && arguments.size() >= 2)
        FilmArgument = arguments.at(1);
}

void SetProgramFiles(const QString& executablePath) {
    const QFileInfo executable(executablePath);
    const QString suffix = executable.suffix();
    // "/opt/lindel" gives "/opt/lindel.ini"; "lindel.exe" loses "exe" but keeps its dot.
    IniFileName = suffix.isEmpty()
                      ? executablePath + ".ini"
                      : executablePath.left(executablePath.size() - suffix.size()) + "ini";
    HelpFileName = ProgramDir() + (ClassroomMode ? "Tavora.hlp" : "Lindel.hlp");
    ConsoleCaption = ClassroomMode ? ClassroomCaption : PlainPlayerCaption;
}

} // namespace tavora
