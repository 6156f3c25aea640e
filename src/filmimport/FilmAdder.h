#pragma once

#include "filmimport/SubtitleImporter.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace tavora {

// The learner's films folder cannot be made or written to.
class FilmFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the learner gives for a film of their own.
struct FilmToAdd {
    QString filmFile;
    QString englishSrt; // a subtitle file, or a track of a film file ("FILM#N")
    QString chineseSrt; // empty for none (or when the English source is bilingual)
    QString title;
    SubtitleImporter::Options options = {};
};

// Adds a film of the learner's: its subtitles imported into the learner's films folder, its key
// registered with the title, the subtitle files and the film file's full path.
class FilmAdder {
public:
    struct Added {
        QString filmKey;
        int sentences = 0;
        QStringList replaced; // one line per character written as "?"
        SubtitleImporter::Result report;
    };

    // Throws std::runtime_error for a film file that cannot be read, FilmFolderError, SrtError,
    // SubtitleError or RegistryError; then nothing is registered and no subtitle file is left.
    static Added Add(const FilmToAdd& film);
};

} // namespace tavora
