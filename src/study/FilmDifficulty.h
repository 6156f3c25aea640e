#pragma once

#include "study/FilmWords.h"

#include <QHash>
#include <QString>
#include <optional>

namespace tavora {

// How much of a registered film's English the learner knows: the share of its distinct words that
// are known or common. Each film's words are read once; later calls count them again, so a word
// the learner has come to know since counts at once.
class FilmDifficulty {
public:
    explicit FilmDifficulty(KnownWordTest knownOrCommon);

    // The share for the film under its registry key; nothing when its subtitles cannot be read
    // or hold no English word.
    std::optional<double> Share(const QString& filmKey);

private:
    const FilmWordSet* Words(const QString& filmKey);

    KnownWordTest knownOrCommon_;
    // Nothing for a film whose subtitles could not be read.
    QHash<QString, std::optional<FilmWordSet>> words_;
};

} // namespace tavora
