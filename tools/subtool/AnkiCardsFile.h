#pragma once

#include "anki/AnkiCard.h"

#include <QList>
#include <QString>

namespace tavora {

// The cards of a UTF-8 file, one a line, tab-separated: word, IPA, meaning, English, Chinese,
// film key, start ms, end ms (columns left out at a line's end are empty; empty lines are
// skipped). Each film is found as the classroom finds it (FilmPathForKey). Throws
// std::runtime_error naming the file, and the line of a time that is not a number.
QList<AnkiCard> ReadAnkiCardsFile(const QString& path);

} // namespace tavora
