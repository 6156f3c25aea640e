/*
 * Turns a tab-separated text file into flash cards, with each line's film looked up by its key.
 * The whole file is read and split before the first card is made, and a fault in any time throws,
 * so the caller gets all the cards or none. Lookups are kept in a table for the length of the
 * call.
 */
#include "AnkiCardsFile.h"

#include "anki/CardSources.h"
#include "study/ClassroomFilms.h"

#include <QFile>
#include <QHash>
#include <stdexcept>

namespace tavora {

namespace {

// The order is that of the columns in the file; ColumnCount, last, is their number, 8.
enum Column { Word, Ipa, Meaning, English, Chinese, FilmKey, StartMs, EndMs, ColumnCount };

// An empty time counts as 0. Path and line serve only the error message.
qint64 Milliseconds(const QString& text, const QString& path, int line) {
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const qint64 ms = text.toLongLong(&ok);
    if (!ok || ms < 0)
        throw std::runtime_error(QStringLiteral("%1:%2: the time %3 is not a number of ms")
                                     .arg(path)
                                     .arg(line)
                                     .arg(text)
                                     .toStdString());
    return ms;
}

} // namespace

QList<AnkiCard> ReadAnkiCardsFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()).toStdString());
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    QList<AnkiCard> cards;
    QHash<QString, QString> films;
    for (int i = 0; i < lines.size(); ++i) {
        QStringList columns = lines[i].trimmed().split('\t');
        if (columns.join(QString()).trimmed().isEmpty())
            continue;
        // Trimming also removes tabs at the line's end, so columns are filled up to eight before
        // they are indexed.
        while (columns.size() < ColumnCount)
            columns << QString();
        const QString key = columns[FilmKey].trimmed();
        // Asks whether the key is known, not whether a path was found, so a film is looked up once
        // however many cards name it.
        if (!films.contains(key))
            films.insert(key, FoundFilmPath(&FilmPathForKey, key));
        cards << AnkiCard{
            .Word = columns[Word].trimmed(),
            .PhoneticIpa = columns[Ipa].trimmed(),
            .Meaning = columns[Meaning].trimmed(),
            .Sentence = {.FilmKey = key,
                         .StartMs = Milliseconds(columns[StartMs].trimmed(), path, i + 1),
                         .EndMs = Milliseconds(columns[EndMs].trimmed(), path, i + 1),
                         .English = columns[English].trimmed(),
                         .Chinese = columns[Chinese].trimmed()},
            .FilmPath = films.value(key)};
    }
    return cards;
}

} // namespace tavora
