#include "filmimport/FilmAdder.h"

#include "core/Discovery.h"
#include "filmimport/SrtReader.h"
#include "filmimport/SubtitleImporter.h"
#include "study/SubtitleLocation.h"
#include "study/UserFilms.h"

#include <QDir>
#include <QFileInfo>

namespace tavora {
namespace {

void MakeFilmsFolder() {
    const QString folder = UserFilmsFolder();
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable())
        throw FilmFolderError(QStringLiteral("無法寫入資料夾 %1")
                                  .arg(QDir::toNativeSeparators(folder))
                                  .toStdString());
}

// A learner's film needs subtitles: a file given that holds no cue is a mistake (subtool allows
// it, for films with one language only).
void RequireCues(const QString& srt, CodePage fallback) {
    if (!srt.isEmpty() && SrtReader::ReadFile(srt, {fallback, {}}).cues.isEmpty())
        throw SrtError(srt, 0, QStringLiteral("holds no subtitles"));
}

} // namespace

FilmAdder::Added FilmAdder::Add(const FilmToAdd& film) {
    const QString key = FilmKeyOf(film.filmFile);
    RequireCues(film.englishSrt, CodePage::Windows1252);
    RequireCues(film.chineseSrt, CodePage::Big5);
    MakeFilmsFolder();
    const QString base = UserFilms::SubtitleBaseFor(key);
    const SubtitleImporter::Result imported =
        SubtitleImporter::Import(film.englishSrt, film.chineseSrt, base);
    try {
        UserFilms::Register(key, film.title, QFileInfo(film.filmFile).absoluteFilePath(), base);
    } catch (...) {
        UserFilms::RemoveSubtitleFiles(base);
        throw;
    }
    return {key, imported.sentences, imported.warnings};
}

} // namespace tavora
