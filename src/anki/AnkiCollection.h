#pragma once

#include "anki/AnkiNote.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>
#include <vector>

namespace tavora {

// A deck that cannot be written; the text says why and where.
class AnkiPackageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The collection file of an Anki package ("collection.anki2", the SQLite database of Anki's
// schema 11 that its importer reads): the note type, one deck of the name, and each note with its
// one new card in the deck, in the order given. Throws AnkiPackageError.
QByteArray AnkiCollectionFile(const QString& deckName, const std::vector<AnkiNote>& notes);

// Anki's checksum of a note's sort field: the first 32 bits of its SHA-1, as a number.
qint64 AnkiFieldChecksum(const QString& sortField);

// The id of the deck of the name: the same name always gives the same deck.
qint64 AnkiDeckId(const QString& deckName);

} // namespace tavora
