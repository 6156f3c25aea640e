/*
 * Defines the logging category that this library's messages, such as skipped cues, go to.
 */
#include "filmimport/FilmImportLog.h"

namespace tavora {
Q_LOGGING_CATEGORY(lcFilmImport, "tavora.filmimport")
} // namespace tavora
