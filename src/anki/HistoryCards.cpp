/*
 * Makes the cards of the word history and picks a name for their deck. WordHistoryCards decodes
 * the Big5 text, fills in a missing English line and asks the locator for the film, remembering
 * its answers by key. ClassroomFilmLocator supplies such a locator, which prefers the film already
 * open. DeckNameFor then counts the finished cards by film.
 */
#include "anki/HistoryCards.h"

#include "anki/AnkiLog.h"
#include "core/Discovery.h"
#include "core/PlayerSession.h"
#include "dictionary/WordHistory.h"
#include "dictionary/WordListFile.h"
#include "media/ActiveMovie.h"
#include "platform/Big5.h"
#include "study/ClassroomFilms.h"

#include <QFileInfo>
#include <QHash>
#include <stdexcept>

namespace tavora {

QString FoundFilmPath(const FilmLocator& locate, const QString& key) {
    // A sentence without a film is settled here, without calling the locator.
    if (key.isEmpty())
        return {};
    try {
        return locate(key).value_or(QString());
    } catch (const std::runtime_error& error) {
        qCInfo(lcAnki) << "the film" << key << "is not found:" << error.what();
        return {};
    }
}

FilmLocator ClassroomFilmLocator(const PlayerSession& session) {
    // The session is captured by reference and must live as long as the returned function.
    return [&session](const QString& key) -> std::optional<QString> {
        if (const TActiveMovie* movie = session.Movie(); movie && session.FilmKey() == key)
            return movie->FileName();
        return FilmPathForKey(key);
    };
}

QList<AnkiCard> WordHistoryCards(const TWordHistory& history, const FilmLocator& locate) {
    QList<AnkiCard> cards;
    QHash<QString, QString> films; // each film is looked for once
    for (int i = 0; i < history.Count(); ++i) {
        const QByteArray& meaning = history.HistoryMeanings()[i];
        AnkiCard card{.Word = Big5ToUnicode(history.HistoryWords()[i]),
                      .PhoneticIpa = EntryPhoneticIpa(meaning),
                      .Meaning = EntryMeaningsLine(meaning),
                      .Sentence = history.HistoryMetSentences()[i],
                      .FilmPath = {}};
        // This fills only the text; the span and the film key stay as they were met.
        if (card.Sentence.English.isEmpty())
            card.Sentence.English = Big5ToUnicode(history.HistorySentences()[i]);
        const QString& key = card.Sentence.FilmKey;
        // Failed searches are remembered as well, as empty paths, so a missing film costs one
        // search however many words came from it.
        if (!films.contains(key))
            films.insert(key, FoundFilmPath(locate, key));
        card.FilmPath = films.value(key);
        cards << card;
    }
    return cards;
}

QString DeckNameFor(const QList<AnkiCard>& cards) {
    QHash<QString, int> counts;
    const AnkiCard* most = nullptr;
    for (const AnkiCard& card : cards) {
        if (card.Sentence.FilmKey.isEmpty())
            continue;
        const int count = ++counts[card.Sentence.FilmKey];
        // The count was raised just above, so a further card of the leading film compares equal
        // and leaves the pointer alone. It points into the caller's list, which stays unchanged
        // here.
        if (!most || count > counts.value(most->Sentence.FilmKey))
            most = &card;
    }
    if (!most)
        return QStringLiteral("Tavora");
    const QString title = RegisteredTitle(most->Sentence.FilmKey);
    // A film without a registered title lends its file name, and one that was not found either
    // leaves the general name.
    if (!title.isEmpty())
        return title;
    return most->FilmPath.isEmpty() ? QStringLiteral("Tavora")
                                    : QFileInfo(most->FilmPath).completeBaseName();
}

} // namespace tavora
