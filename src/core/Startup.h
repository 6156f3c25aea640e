#pragma once

#include <QString>
#include <QStringList>

namespace tavora {

// Program-wide values of the classroom, set once at start-up (mode, film argument, files) or when
// a film opens (the study values). Every window reads them from here.

inline constexpr char ApplicationTitle[] = "Tavora V1.2.1";

// Caption of the classroom console; a console with this caption is the running classroom.
inline constexpr char ClassroomCaption[] = "Tavora";
// Caption of the console when the program runs as a plain player.
inline constexpr char PlainPlayerCaption[] = "Lindel";

inline bool ClassroomMode = false;
inline QString FilmArgument;   // FilmKey named on the command line, classroom mode only
inline QString IniFileName;    // built-in favourites: the executable's path with ".ini"
inline QString HelpFileName;   // help of the mode the program runs in
inline QString ConsoleCaption; // never changed after the console is created

// Set by the play window each time a film opens.
inline QString SubtitlePath; // relative to ProgramDir
inline QString FilmTitle;
inline QString GlossaryFile;
inline int GlossaryChapter = -1;

// Decides the mode from the command line (without the program name) and the executable's path:
// classroom when the first argument is exactly "2" or the executable is "Tavora" / a path holding
// "Tavora.exe" (both without case). Sets ClassroomMode and FilmArgument.
void ReadCommandLine(const QStringList& arguments, const QString& executablePath);

// Sets IniFileName, HelpFileName and ConsoleCaption from the mode, the executable and ProgramDir.
void SetProgramFiles(const QString& executablePath);

} // namespace tavora
