/*
 * Works out how much of a film's vocabulary the learner knows, starting from the film's registry
 * key. The registered subtitle path is resolved against the program folder and its words are read
 * and kept per key; the known words among them are counted afresh on each call.
 */
#include "study/FilmDifficulty.h"

#include "platform/ProgramDir.h"
#include "study/FilmSettings.h"
#include "study/StudyLog.h"
#include "study/SubTitle.h"
#include "study/SubtitleLocation.h"

namespace tavora {

namespace {

std::optional<FilmWordSet> ReadRegisteredFilmWords(const QString& filmKey) {
    const QString stored = FilmSettings::Read(filmKey).SubtitlePath;
    const std::optional<QString> base =
        stored.isEmpty() ? std::nullopt : SubtitleBasePath(stored, ProgramDir());
    if (!base)
        return std::nullopt;
    try {
        return ReadFilmWords(*base);
    } catch (const SubtitleError& error) {
        // A film without readable subtitles has no figure; it still plays.
        qCInfo(lcStudy) << "no words read for" << filmKey << ":" << error.what();
        return std::nullopt;
    }
}

} // namespace

FilmDifficulty::FilmDifficulty(KnownWordTest knownOrCommon)
    : knownOrCommon_(std::move(knownOrCommon)) {}

std::optional<double> FilmDifficulty::Share(const QString& filmKey) {
    const FilmWordSet* words = Words(filmKey);
    return words ? KnownShare(*words, knownOrCommon_) : std::nullopt;
}

const FilmWordSet* FilmDifficulty::Words(const QString& filmKey) {
    auto found = words_.find(filmKey);
    // A failed read is kept too, as an empty optional, so that film's files are not tried again.
    if (found == words_.end())
        found = words_.insert(filmKey, ReadRegisteredFilmWords(filmKey));
    // Points into the hash, so use it before the next insertion.
    return found->has_value() ? &**found : nullptr;
}

} // namespace tavora
