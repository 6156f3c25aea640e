#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace tavora {

// The distinct English words of a film, in lower case.
using FilmWordSet = std::unordered_set<std::string>;

// Tells whether the learner knows a word (lower case) or it is among the most common ones.
using KnownWordTest = std::function<bool(std::string_view word)>;

// The distinct words of the English texts of the subtitles at the base path (as TSubTitle::Open
// takes it), cut as a click picks them and put in lower case. Throws SubtitleError when the files
// cannot be read.
FilmWordSet ReadFilmWords(const QString& subtitleBase);

// The share of the words, from 0 to 1, for which known holds; nothing without words.
std::optional<double> KnownShare(const FilmWordSet& words, const KnownWordTest& known);

// The words of a word list, one a line (blank lines left out); empty when it cannot be read.
std::unordered_set<std::string> ReadWordList(const QString& path);

} // namespace tavora
