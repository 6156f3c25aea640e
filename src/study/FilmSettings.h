#pragma once

#include <QString>

namespace tavora {

// The registered values of the film being played, read when it opens.
struct FilmSettings {
    QString SubtitlePath; // relative to ProgramDir, or absolute in the learner's films folder
    QString FilmTitle;
    QString GlossaryFile;
    int GlossaryChapter = -1;

    void Reset() { *this = FilmSettings(); }
    // The values under the film's registry key; missing or unreadable values stay empty.
    static FilmSettings Read(const QString& filmKey);
};

} // namespace tavora
