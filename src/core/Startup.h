#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace tavora {

// Program-wide values of the players, set once at start-up: mode, film argument, files, drives.
// The classroom decides them (classroom/ClassroomStartup.h); what both players share only reads
// them.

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

// The built-in favourites' ini file of a program: its path with the extension ".ini" (added when
// the executable has none, as on Linux).
inline QString IniFileNameFor(const QString& executablePath) {
    const QString suffix = QFileInfo(executablePath).suffix();
    return suffix.isEmpty() ? executablePath + ".ini"
                            : executablePath.left(executablePath.size() - suffix.size()) + "ini";
}

} // namespace tavora
