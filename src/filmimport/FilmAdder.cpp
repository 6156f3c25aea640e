/*
 * Adds a learner's film in steps ordered so that a failure leaves little to undo. The subtitles
 * are prepared and checked for cues first, then the folder is made, the files are written and the
 * film is registered under its key.
 */
#include "filmimport/FilmAdder.h"

#include "core/Discovery.h"
#include "filmimport/SrtReader.h"
#include "study/SubtitleLocation.h"
#include "study/UserFilms.h"

#include <QDir>
#include <QFileInfo>

namespace tavora {
namespace {

void MakeFilmsFolder() {
    const QString folder = UserFilmsFolder();
    // mkpath also succeeds for a folder that already exists, so whether it can be written to is
    // asked separately.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable())
        throw FilmFolderError(QStringLiteral("無法寫入資料夾 %1")
                                  .arg(QDir::toNativeSeparators(folder))
                                  .toStdString());
}

// A learner's film needs subtitles: a source given that holds no cue of its language is a
// mistake (subtool allows it, for films with one language only).
void RequireCues(const QString& source, int cues, const char* language) {
    // An empty source means none was given and passes.
    if (!source.isEmpty() && cues == 0)
        throw SrtError(source, 0, QStringLiteral("holds no %1 subtitles").arg(language));
}

} // namespace

FilmAdder::Added FilmAdder::Add(const FilmToAdd& film) {
    const QString key = FilmKeyOf(film.filmFile);
    const SubtitleImporter::Prepared prepared =
        SubtitleImporter::Prepare(film.englishSrt, film.chineseSrt, film.options);
    RequireCues(film.englishSrt, prepared.result.englishCues, "English");
    RequireCues(film.chineseSrt, prepared.result.chineseCues, "Chinese");
    MakeFilmsFolder();
    const QString base = UserFilms::SubtitleBaseFor(key);
    SubtitleFileWriter::Write(base, prepared.sentences);
    try {
        UserFilms::Register(key, film.title, QFileInfo(film.filmFile).absoluteFilePath(), base);
    } catch (...) {
        // Without an entry in the registry the files just written would be orphans, so they are
        // removed before the error goes on.
        UserFilms::RemoveSubtitleFiles(base);
        throw;
    }
    return {key, prepared.result.sentences, prepared.result.warnings, prepared.result};
}

} // namespace tavora
