/*
 * Keeps words, their other spellings and their sentences in a database, with a copy in memory of
 * each word's status and key (words_) and of the word each spelling leads to (idOf_). Changes go
 * through Write as one transaction, and the copy follows only when that succeeded. Status
 * questions are answered from the copy alone, while lists of words and films are queried through
 * Read. Open has to succeed first: without a database, changes return a message and reads find
 * nothing.
 */
#include "notebook/WordNotebook.h"

#include "dictionary/WordListFile.h"
#include "notebook/NotebookDatabase.h"
#include "notebook/NotebookLog.h"
#include "platform/Big5.h"

#include <QStandardPaths>
#include <algorithm>

namespace tavora {

namespace {

using Query = NotebookDatabase::Query;

WordStatus StoredStatus(qint64 stored) {
    switch (stored) {
    case static_cast<qint64>(WordStatus::Learning):
        return WordStatus::Learning;
    case static_cast<qint64>(WordStatus::Known):
        return WordStatus::Known;
    default:
        return WordStatus::New;
    }
}

// These numbers are kept in the file, so changing the enum's values would change the status of
// words already stored.
qint64 Stored(WordStatus status) {
    return static_cast<qint64>(status);
}

// Keys and stored forms are both made here, so " Went " and "went" count as one spelling.
QString KeyOf(const QString& headword) {
    return headword.trimmed().toLower();
}

qint64 MsOr(const QDateTime& time, qint64 otherwise) {
    return time.isValid() ? time.toMSecsSinceEpoch() : otherwise;
}

QDateTime TimeOf(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

// How a word kept already takes in what comes again: a look-up counts once more (its first time
// and count, ?1 and ?3, are not used), a merged word brings its own count and times.
constexpr const char* kCountLookup =
    "UPDATE words SET last_ms=max(last_ms, ?2), lookups=lookups+1, "
    "meaning=CASE meaning WHEN '' THEN ?4 ELSE meaning END, "
    "phonetic=CASE phonetic WHEN '' THEN ?5 ELSE phonetic END WHERE id=?6";
// Takes the larger count instead of adding, so merging a list twice does not inflate it: 5 kept
// and 3 merged stay 5. The status is left out, so the one already kept wins, and meaning and
// phonetic are filled only while empty.
constexpr const char* kMergeCounts =
    "UPDATE words SET first_ms=min(first_ms, ?1), last_ms=max(last_ms, ?2), "
    "lookups=max(lookups, ?3), meaning=CASE meaning WHEN '' THEN ?4 ELSE meaning END, "
    "phonetic=CASE phonetic WHEN '' THEN ?5 ELSE phonetic END WHERE id=?6";

// Each condition has a value that switches it off: 0 for ?1, a negative ?3, an empty ?4. instr
// gives a position from 1, or 0 when nothing is found, and takes % and _ literally, as LIKE would
// not. ?4 has to arrive in lower case, since only the stored side is lowered here.
constexpr const char* kWordsOfFilter = R"(
SELECT id, headword, meaning, phonetic, status, first_ms, last_ms, lookups FROM words w
WHERE (?1 = 0 OR EXISTS(SELECT 1 FROM sentences s WHERE s.word_id = w.id AND s.film_key = ?2))
  AND (?3 < 0 OR status = ?3)
  AND (?4 = '' OR instr(lower(headword), ?4) OR instr(lower(meaning), ?4)
       OR EXISTS(SELECT 1 FROM forms f WHERE f.word_id = w.id AND instr(f.form, ?4))
       OR EXISTS(SELECT 1 FROM sentences s WHERE s.word_id = w.id
                 AND (instr(lower(s.english), ?4) OR instr(lower(s.chinese), ?4))))
ORDER BY key)";

} // namespace

WordNotebook::WordNotebook(QObject* parent) : QObject(parent) {}

WordNotebook::~WordNotebook() = default;

QString WordNotebook::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/tavora/notebook.db");
}

// database_ is set before the file is opened because LoadStatuses runs inside that call and reads
// through it. On failure both tables are emptied again, since the load may have stopped half way.
std::optional<QString> WordNotebook::Open(const QString& path) {
    words_.clear();
    idOf_.clear();
    database_ = std::make_unique<NotebookDatabase>();
    std::optional<QString> problem = database_->Open(path, [this] { LoadStatuses(); });
    if (problem) {
        database_.reset();
        words_.clear();
        idOf_.clear();
    }
    return problem;
}

bool WordNotebook::IsOpen() const {
    return database_ != nullptr;
}

void WordNotebook::LoadStatuses() {
    words_.clear();
    idOf_.clear();
    Query count(*database_, "SELECT (SELECT count(*) FROM words), (SELECT count(*) FROM forms)");
    count.Next();
    words_.reserve(count.Integer(0));
    idOf_.reserve(count.Integer(0) + count.Integer(1));
    Query words(*database_, "SELECT id, key, status FROM words");
    while (words.Next())
        KeepWord(words.Integer(0), StoredStatus(words.Integer(2)), words.Text(1));
    Query forms(*database_, "SELECT word_id, form FROM forms");
    while (forms.Next())
        KeepForm(forms.Integer(0), forms.Text(1));
}

void WordNotebook::KeepWord(qint64 id, WordStatus status, const QString& key) {
    words_.insert(id, Kept{status, key});
    idOf_.insert(key, id);
}

// A word's own headword wins over another word's form of the same spelling.
void WordNotebook::KeepForm(qint64 id, const QString& form) {
    // With "saw" kept as a word of its own, the form "saw" of "see" is ignored here. Between two
    // words sharing a form, the first one kept holds it.
    if (!idOf_.contains(form))
        idOf_.insert(form, id);
}

// The body has to throw to fail: Transaction then rolls back and the error becomes the returned
// message. No value means the change was committed.
template <typename Body> std::optional<QString> WordNotebook::Write(Body body) {
    if (!database_)
        return QStringLiteral("生字本沒有開啟。");
    try {
        database_->Transaction(body);
    } catch (const NotebookSqlError& error) {
        qCWarning(lcNotebook, "a change to the notebook failed: %s", qPrintable(error.Reason));
        return database_->WriteFailure(error);
    }
    emit Changed();
    return std::nullopt;
}

std::optional<QString> WordNotebook::RecordLookup(const NotebookLookup& lookup,
                                                  const QDateTime& at) {
    NotebookWord word;
    word.Headword = (lookup.Headword.isEmpty() ? lookup.Word : lookup.Headword).trimmed();
    if (word.Headword.isEmpty())
        return QStringLiteral("沒有要記下的單字。");
    word.Meaning = lookup.Meaning;
    word.Phonetic = lookup.Phonetic;
    word.FirstLookedUp = word.LastLookedUp = at;
    word.LookupCount = 1;
    word.Forms = {KeyOf(lookup.Word)};
    if (!lookup.Sentence.English.isEmpty())
        word.Sentences = {lookup.Sentence};
    qint64 id = 0;
    std::optional<QString> failure = Write([&] { id = StoreWord(word, kCountLookup); });
    if (!failure) {
        // A word met before keeps its status; only one just added starts as New, as StoreWord
        // wrote it.
        if (!words_.contains(id))
            KeepWord(id, WordStatus::New, KeyOf(word.Headword));
        KeepForm(id, word.Forms.first());
    }
    return failure;
}

// One transaction holds the whole list, so a database error at one word undoes the ones before it.
// Entries with a blank headword are passed over, as they would have no key.
std::optional<QString> WordNotebook::Merge(const QList<NotebookWord>& words) {
    std::optional<QString> failure = Write([&] {
        for (const NotebookWord& word : words) {
            if (!KeyOf(word.Headword).isEmpty())
                StoreWord(word, kMergeCounts);
        }
    });
    if (!failure)
        LoadStatuses();
    return failure;
}

// Finds the word by its key or adds it; `update` takes in a word kept already (parameters: first
// and last time, count, meaning, phonetic, id).
qint64 WordNotebook::StoreWord(const NotebookWord& word, const char* update) {
    const QString key = KeyOf(word.Headword);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A word without times, as from a four-column list, gets the present moment for both. If it is
    // kept already, its earlier first time stays and its last time moves to now.
    const qint64 first = MsOr(word.FirstLookedUp, now);
    const qint64 last = MsOr(word.LastLookedUp, first);
    qint64 id = 0;
    Query find(*database_, "SELECT id FROM words WHERE key=?");
    if (find.Bind(key).Next()) {
        id = find.Integer(0);
        // Binds go by position and have to follow ?1 to ?6 of the update, even where it leaves one
        // unused.
        Query(*database_, update)
            .Bind(first)
            .Bind(last)
            .Bind(qint64{word.LookupCount})
            .Bind(word.Meaning)
            .Bind(word.Phonetic)
            .Bind(id)
            .Run();
    } else {
        Query(*database_, "INSERT INTO words(key, headword, meaning, phonetic, status, first_ms, "
                          "last_ms, lookups) VALUES(?, ?, ?, ?, ?, ?, ?, ?)")
            .Bind(key)
            .Bind(word.Headword.trimmed())
            .Bind(word.Meaning)
            .Bind(word.Phonetic)
            .Bind(Stored(word.Status))
            .Bind(first)
            .Bind(last)
            .Bind(qint64{std::max(word.LookupCount, 1)})
            .Run();
        // Has to be read before the sentences go in, because each row inserted there replaces the
        // last row id.
        id = database_->LastInsertId();
    }
    for (const QString& form : word.Forms) {
        if (!form.isEmpty() && KeyOf(form) != key)
            Query(*database_, "INSERT OR IGNORE INTO forms(word_id, form) VALUES(?, ?)")
                .Bind(id)
                .Bind(KeyOf(form))
                .Run();
    }
    // A sentence with the same film, start and English line is ignored, so the end and Chinese
    // line stored first stay. ListColumn gives the English line the shape it has in an exported
    // list, as it is part of that comparison.
    for (const MetSentence& sentence : word.Sentences)
        Query(*database_, "INSERT OR IGNORE INTO sentences(word_id, film_key, start_ms, end_ms, "
                          "english, chinese) VALUES(?, ?, ?, ?, ?, ?)")
            .Bind(id)
            .Bind(sentence.FilmKey)
            .Bind(sentence.StartMs)
            .Bind(sentence.EndMs)
            .Bind(ListColumn(sentence.English))
            .Bind(ListColumn(sentence.Chinese))
            .Run();
    return id;
}

// Takes headwords only. With "went" kept as a form of "go", idOf_ leads from "went" to "go", but
// the keys differ, so removing "went" does not delete "go". Unknown words and repeats are dropped;
// 0 means not found, as SQLite numbers new rows from 1.
QList<qint64> WordNotebook::IdsOf(const QStringList& headwords) const {
    QList<qint64> ids;
    for (const QString& headword : headwords) {
        const qint64 id = idOf_.value(KeyOf(headword), 0);
        if (id != 0 && words_.value(id).Key == KeyOf(headword) && !ids.contains(id))
            ids << id;
    }
    return ids;
}

std::optional<QString> WordNotebook::SetStatus(const QStringList& headwords, WordStatus status) {
    const QList<qint64> ids = IdsOf(headwords);
    std::optional<QString> failure = Write([&] {
        for (const qint64 id : ids)
            Query(*database_, "UPDATE words SET status=? WHERE id=?")
                .Bind(Stored(status))
                .Bind(id)
                .Run();
    });
    if (!failure) {
        for (const qint64 id : ids)
            words_[id].Status = status;
    }
    return failure;
}

std::optional<QString> WordNotebook::Remove(const QStringList& headwords) {
    const QList<qint64> ids = IdsOf(headwords);
    // The word's forms and sentences go with it through ON DELETE CASCADE, which works only
    // because Prepare turned foreign_keys on.
    std::optional<QString> failure = Write([&] {
        for (const qint64 id : ids)
            Query(*database_, "DELETE FROM words WHERE id=?").Bind(id).Run();
    });
    // A form another word shares comes back to that word.
    if (!failure)
        LoadStatuses();
    return failure;
}

std::optional<WordStatus> WordNotebook::StatusOf(const QString& word) const {
    const auto id = idOf_.constFind(word.toLower());
    if (id == idOf_.constEnd())
        return std::nullopt;
    return words_.value(*id).Status;
}

std::optional<WordStatus> WordNotebook::StatusOf(std::string_view word) const {
    const QByteArray bytes(word.data(), static_cast<qsizetype>(word.size()));
    // The cast matters where char is signed: byte 0xA4 would be -92 there and pass for ASCII. Pure
    // ASCII needs no Big5 conversion.
    const bool ascii = std::all_of(word.begin(), word.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return StatusOf(ascii ? QString::fromLatin1(bytes) : Big5ToUnicode(bytes));
}

// Gives spellings, not words: a known "go" with the form "went" brings both, unless "went" is kept
// as a word of its own, whose status then decides.
QSet<QString> WordNotebook::KnownWords() const {
    QSet<QString> known;
    for (auto spelling = idOf_.constBegin(); spelling != idOf_.constEnd(); ++spelling) {
        if (words_.value(spelling.value()).Status == WordStatus::Known)
            known.insert(spelling.key());
    }
    return known;
}

// A failed query is logged and gives the same empty result as a closed notebook.
template <typename Result, typename Body> Result WordNotebook::Read(Body body) const {
    if (!database_)
        return {};
    try {
        return body();
    } catch (const NotebookSqlError& error) {
        qCWarning(lcNotebook, "reading the notebook failed: %s", qPrintable(error.Reason));
        return {};
    }
}

QStringList WordNotebook::FilmKeys() const {
    return Read<QStringList>([&] {
        QStringList keys;
        Query films(*database_, "SELECT DISTINCT film_key FROM sentences WHERE film_key <> '' "
                                "ORDER BY film_key");
        while (films.Next())
            keys << films.Text(0);
        return keys;
    });
}

QList<NotebookWord> WordNotebook::Words(const NotebookFilter& filter) const {
    return Read<QList<NotebookWord>>([&] {
        QList<NotebookWord> words;
        QHash<qint64, qsizetype> indexOf;
        Query query(*database_, kWordsOfFilter);
        query.Bind(qint64{filter.FilmKey.has_value()})
            .Bind(filter.FilmKey.value_or(QString()))
            .Bind(filter.Status ? Stored(*filter.Status) : qint64{-1})
            .Bind(filter.Text.trimmed().toLower());
        while (query.Next()) {
            indexOf.insert(query.Integer(0), words.size());
            words.append({query.Text(1),
                          query.Text(2),
                          query.Text(3),
                          StoredStatus(query.Integer(4)),
                          TimeOf(query.Integer(5)),
                          TimeOf(query.Integer(6)),
                          static_cast<int>(query.Integer(7)),
                          {},
                          {}});
        }
        // This query and the next read their whole table once instead of once per word; rows of
        // words the filter left out find no index and are skipped.
        Query forms(*database_, "SELECT word_id, form FROM forms ORDER BY word_id, form");
        while (forms.Next()) {
            if (const qsizetype index = indexOf.value(forms.Integer(0), -1); index >= 0)
                words[index].Forms << forms.Text(1);
        }
        // The film filter chose the words, not the sentences, so a word brings its sentences from
        // other films too.
        Query sentences(*database_, "SELECT word_id, film_key, start_ms, end_ms, english, "
                                    "chinese FROM sentences ORDER BY id");
        while (sentences.Next()) {
            if (const qsizetype index = indexOf.value(sentences.Integer(0), -1); index >= 0)
                words[index].Sentences.append({sentences.Text(1), sentences.Integer(2),
                                               sentences.Integer(3), sentences.Text(4),
                                               sentences.Text(5)});
        }
        return words;
    });
}

} // namespace tavora
