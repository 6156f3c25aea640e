#pragma once

#include "anki/AnkiCard.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace tavora {

class PlayerSession;
class TWordHistory;
struct NotebookWord;

// Where the film of a key is now; nothing when it cannot be found.
using FilmLocator = std::function<std::optional<QString>(const QString& filmKey)>;

// The film of the key where the locator finds it; empty when it does not, or when the key is empty
// or a file of the name cannot be read.
QString FoundFilmPath(const FilmLocator& locate, const QString& filmKey);

// The classroom's films: the film open in the session, any other where FilmPathForKey finds it.
FilmLocator ClassroomFilmLocator(const PlayerSession& session);

// A card for each word of the history, in its order: the word, the transcription and meanings of
// its entry, the sentence it was met in (its English line taken from the history when the click
// did not tell where it was met) and the film, where the locator finds it.
QList<AnkiCard> WordHistoryCards(const TWordHistory& history, const FilmLocator& locate);

// A card for each notebook word, in their order: its headword, transcription and meanings, and
// the sentence it was met in last, in its film where the locator finds it.
QList<AnkiCard> NotebookCards(const QList<NotebookWord>& words, const FilmLocator& locate);

// The deck's name: the registered title of the film most cards come from, else its file's name,
// else "Tavora".
QString DeckNameFor(const QList<AnkiCard>& cards);

} // namespace tavora
