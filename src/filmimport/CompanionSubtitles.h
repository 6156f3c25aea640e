#pragma once

#include <QString>
#include <QStringList>

namespace tavora {

// The subtitle files (.srt, .ass, .ssa, .vtt, .smi, in that order of preference) that stand
// beside a film and are named like it: "film.en.srt", "film.eng.ass", "film_english.srt" ... for
// English, "film.zh.srt", "film.chi.srt", "film.cht.vtt", "film-zh-TW.srt" ... for Chinese; a
// plain "film.srt" counts as English. Names compare without case; the base name is the film's
// name without its last extension.
class CompanionSubtitles {
public:
    QString english; // empty when none stands beside the film
    QString chinese;

    // Chooses among the names of the entries of the film's folder; results are names too.
    static CompanionSubtitles Choose(const QString& filmName, const QStringList& names);
    // Looks in the folder of the film file; results are full paths.
    static CompanionSubtitles Beside(const QString& filmPath);
};

} // namespace tavora
