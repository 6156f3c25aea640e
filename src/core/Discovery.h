#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace tavora {

// Finding the classroom's films on the CD-ROM drives. A film is known by its FilmKey: the file's
// name (no folder) followed by its size in bytes in decimal, for example "AVSEQ01.DAT2048".

// Registry key of all settings, and of one film's values.
inline constexpr char SettingsKey[] = "Software\\Tavora";
QString FilmRegistryKey(const QString& filmKey);

// The key of the file at the native path or inside a disc image. Throws std::runtime_error with
// the system's message when the file cannot be opened for reading.
QString FilmKeyOf(const QString& path);
// The key of a film a play window opens; empty when the file cannot be read, which the control
// reports when it opens it: the film then just has no settings.
QString OpenedFilmKey(const QString& path);

// Fills Startup.CdromDrives; true when there is any.
bool FindCdromDrives();
// The first CD-ROM drive, or 'c'.
char ChooseDiscDrive();

// Name of the first entry of the native folder that matches the pattern and whose name followed by
// its size equals the key, both without case.
std::optional<QString> MatchFilmKey(const QString& key, const QString& folder,
                                    const QString& pattern);

// Native path of the film on the CD-ROM drives: first each drive's "Mpegav" folder, then each
// drive's root, "*.dat" files only.
std::optional<QString> LocateFilm(const QString& key);

// Asks for the disc of the film with the title; true when the user answers OK.
bool AskForDisc(const QString& title, QWidget* parent = nullptr);

// Start-up opening. The folder the file dialog starts in: the disc drive's "Mpegav" folder when it
// exists, else the drive's root when it holds anything, else ProgramDir.
QString StartupFolder();
// Native path at which start-up looks for the film of the key (empty for a key naming a folder):
// the disc drive's "Mpegav" folder
// and the key up to three characters past its first "." (its first three without one).
QString StartupFilmPath(const QString& filmKey);
// Title registered for the film key, empty when the key or the value is missing or unreadable.
QString RegisteredTitle(const QString& filmKey);

} // namespace tavora
