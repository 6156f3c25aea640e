/*
 * Builds cards from the word history or the notebook, and names the deck they go into. Both
 * builders copy the text, settle on a sentence and then resolve its film key to a path through a
 * FoundFilms cache that lives for the one call. The lookup itself is a locator given by the
 * caller. DeckNameFor needs finished cards, because it can fall back on their film paths.
 */
#include "anki/CardSources.h"

#include "anki/AnkiLog.h"
#include "core/Discovery.h"
#include "core/PlayerSession.h"
#include "dictionary/WordHistory.h"
#include "dictionary/WordListFile.h"
#include "media/ActiveMovie.h"
#include "notebook/NotebookWord.h"
#include "platform/Big5.h"
#include "study/ClassroomFilms.h"

#include <QFileInfo>
#include <QHash>
#include <stdexcept>

namespace tavora {

QString FoundFilmPath(const FilmLocator& locate, const QString& key) {
    if (key.isEmpty())
        return {};
    try {
        // The locator may answer with nothing or throw a runtime_error; both end as an empty path,
        // so one unreadable film does not stop the other cards.
        return locate(key).value_or(QString());
    } catch (const std::runtime_error& error) {
        qCInfo(lcAnki) << "the film" << key << "is not found:" << error.what();
        return {};
    }
}

FilmLocator ClassroomFilmLocator(const PlayerSession& session) {
    // Holds the session by reference, so the locator must not outlive it. The open film and its
    // key are read at each call, not when the locator is made.
    return [&session](const QString& key) -> std::optional<QString> {
        if (const TActiveMovie* movie = session.Movie(); movie && session.FilmKey() == key)
            return movie->FileName();
        return FilmPathForKey(key);
    };
}

namespace {

// Each film is looked for once however many cards come from it.
class FoundFilms {
public:
    explicit FoundFilms(const FilmLocator& locate) : locate_(locate) {}
    QString PathOf(const QString& key) {
        // Asks for the key rather than for a non-empty path: a film that was not found is stored
        // as an empty path and not searched for again.
        if (!paths_.contains(key))
            paths_.insert(key, FoundFilmPath(locate_, key));
        return paths_.value(key);
    }

private:
    const FilmLocator& locate_;
    QHash<QString, QString> paths_;
};

} // namespace

QList<AnkiCard> WordHistoryCards(const TWordHistory& history, const FilmLocator& locate) {
    QList<AnkiCard> cards;
    FoundFilms films(locate);
    // The history's lists are read side by side, so entry i of each must belong to the same word.
    for (int i = 0; i < history.Count(); ++i) {
        const QByteArray& meaning = history.HistoryMeanings()[i];
        AnkiCard card{.Word = Big5ToUnicode(history.HistoryWords()[i]),
                      .PhoneticIpa = EntryPhoneticIpa(meaning),
                      .Meaning = EntryMeaningsLine(meaning),
                      .Sentence = history.HistoryMetSentences()[i],
                      .FilmPath = {}};
        if (card.Sentence.English.isEmpty())
            card.Sentence.English = Big5ToUnicode(history.HistorySentences()[i]);
        card.FilmPath = films.PathOf(card.Sentence.FilmKey);
        cards << card;
    }
    return cards;
}

QList<AnkiCard> NotebookCards(const QList<NotebookWord>& words, const FilmLocator& locate) {
    QList<AnkiCard> cards;
    FoundFilms films(locate);
    for (const NotebookWord& word : words) {
        // The emptiness test comes first because last() must not be called on an empty list.
        AnkiCard card{.Word = word.Headword,
                      .PhoneticIpa = word.Phonetic,
                      .Meaning = word.Meaning,
                      .Sentence = word.Sentences.isEmpty() ? MetSentence{} : word.Sentences.last(),
                      .FilmPath = {}};
        card.FilmPath = films.PathOf(card.Sentence.FilmKey);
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
        // Only a higher count takes the lead, so in a tie the film that got there first keeps it:
        // for films A, B, B, A leads at 1, B equals it, then wins at 2.
        if (!most || count > counts.value(most->Sentence.FilmKey))
            most = &card;
    }
    if (!most)
        return QStringLiteral("Tavora");
    const QString title = RegisteredTitle(most->Sentence.FilmKey);
    if (!title.isEmpty())
        return title;
    // Only the last suffix is cut: "film.part1.mkv" gives "film.part1".
    return most->FilmPath.isEmpty() ? QStringLiteral("Tavora")
                                    : QFileInfo(most->FilmPath).completeBaseName();
}

} // namespace tavora
