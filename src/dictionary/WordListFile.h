#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace tavora {

class TWordHistory;

// The saved word list: each word followed by CR LF, as the Big5 bytes it is kept in, and
// nothing else.
QByteArray PlainWordList(const QList<QByteArray>& words);

// The columns of a word's entry (Big5, as the dictionary gives it) that a flash card shows: its
// first transcription in IPA, and its senses on one line ("label meaning", senses joined by " / ",
// lines of a meaning by "; "). Empty when the entry has none.
QString EntryPhoneticIpa(const QByteArray& meaning);
QString EntryMeaningsLine(const QByteArray& meaning);

// One line of a list for importing into Anki, UTF-8, ending in LF: four tab-separated columns,
// the word, EntryPhoneticIpa, EntryMeaningsLine and the sentence it was clicked in. Columns a
// word lacks are empty; tabs and line breaks inside a column become blanks.
QByteArray AnkiLine(const QByteArray& word, const QByteArray& meaning, const QByteArray& sentence);
// AnkiLine of every word of the history, in its order; no header.
QByteArray AnkiWordList(const TWordHistory& history);

// Replaces the file with the bytes in one step, so that it is never left half-written. On
// failure the file stays as it was and the message to show, naming the file, is given.
std::optional<QString> WriteWordListFile(const QString& path, const QByteArray& bytes);

enum class WordListFormat { Plain, Anki };
// Writes the history's words in the format to the file; on failure gives the message to show.
std::optional<QString> SaveWordHistory(const TWordHistory& history, const QString& path,
                                       WordListFormat format);

} // namespace tavora
