#pragma once

#include <QString>

namespace tavora {

// Error code of a film the control cannot open.
inline constexpr int OpenErrorCode = 613;

// What a play window tells the user when its control reports an error: the code and the
// description, and for a film that cannot be opened the likely causes.
QString MovieErrorMessage(int code, const QString& description);

// Why a film file did not open: it is not there, it is a folder (neither reaches the control),
// or the control could not read it as a film.
enum class FilmFileProblem { None, Missing, Folder, NotAFilm };

// Missing or Folder when the path cannot be handed to the control at all, otherwise None.
FilmFileProblem CheckFilmFile(const QString& path);

// The message of a film that did not open: the code and what went wrong (the control's
// description for a file it could not read), the file, the reason and the likely causes.
QString FailedOpenMessage(const QString& path, FilmFileProblem problem, int code,
                          const QString& description);

} // namespace tavora
