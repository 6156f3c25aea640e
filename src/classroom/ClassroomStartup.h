#pragma once

#include <QString>
#include <QStringList>

namespace tavora {

// Decides the mode from the command line (without the program name) and the executable's path:
// classroom when the first argument is exactly "2" or the executable is "Tavora" / a path holding
// "Tavora.exe" (both without case). Sets Startup.ClassroomMode and Startup.FilmArgument.
void ReadCommandLine(const QStringList& arguments, const QString& executablePath);

// Sets Startup's IniFileName, HelpFileName and ConsoleCaption from the mode, the executable and
// ProgramDir.
void SetProgramFiles(const QString& executablePath);

// The start-up values a console needs: the CD-ROM drives, the disc drive and the program files.
void PrepareStartup(const QString& executablePath);

} // namespace tavora
