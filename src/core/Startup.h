#pragma once

#include <QString>
#include <QStringList>

namespace tavora {

// Program-wide values of the players, set once at start-up: mode, film argument, files, drives.

inline constexpr char ApplicationTitle[] = "Tavora V1.2.1";

// Caption of the classroom console; a console with this caption is the running classroom.
inline constexpr char ClassroomCaption[] = "Tavora";
// Caption of the console when the program runs as a plain player.
inline constexpr char PlainPlayerCaption[] = "Lindel";

// Values decided once at start-up. Tests start from Reset().
struct StartupSettings {
    bool ClassroomMode = false;
    QString FilmArgument;   // FilmKey named on the command line, classroom mode only
    QString IniFileName;    // built-in favourites: the executable's path with ".ini"
    QString HelpFileName;   // help of the mode the program runs in
    QString ConsoleCaption; // never changed after the console is created
    // Subtitles and study windows: classroom mode with the settings key present (Layout).
    bool StudyFeatures = false;
    QString CdromDrives;  // lower-case letters of the CD-ROM drives, in drive order
    char DiscDrive = 'c'; // first CD-ROM drive, "c" when there is none

    void Reset() { *this = StartupSettings(); }
};
inline StartupSettings Startup;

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
