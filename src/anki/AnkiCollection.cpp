/*
 * Builds an Anki collection database from a list of notes and returns it as the bytes of the
 * finished file. SQLite needs a real file, so the database is written in a temporary folder,
 * closed, read back into memory and removed with the folder. The JSON helpers fill the single row
 * of the col table with the note type, decks and settings, then each note gives one row in notes
 * and one new card. The ids tie these together: cards name their note and deck, notes their note
 * type, decks their settings. Failures are thrown as AnkiPackageError.
 */
#include "anki/AnkiCollection.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace tavora {

namespace {

// The inserts below name no columns, so their values follow the column order here and both must
// change together. The sfld column is declared integer but receives text: SQLite keeps text that
// is not a number as it is, and turns text that looks like one into a number.
constexpr char Schema[] = R"(
CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null,
  scm integer not null, ver integer not null, dty integer not null, usn integer not null,
  ls integer not null, conf text not null, models text not null, decks text not null,
  dconf text not null, tags text not null);
CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null,
  mod integer not null, usn integer not null, tags text not null, flds text not null,
  sfld integer not null, csum integer not null, flags integer not null, data text not null);
CREATE TABLE cards (id integer primary key, nid integer not null, did integer not null,
  ord integer not null, mod integer not null, usn integer not null, type integer not null,
  queue integer not null, due integer not null, ivl integer not null, factor integer not null,
  reps integer not null, lapses integer not null, left integer not null, odue integer not null,
  odid integer not null, flags integer not null, data text not null);
CREATE TABLE revlog (id integer primary key, cid integer not null, usn integer not null,
  ease integer not null, ivl integer not null, lastIvl integer not null, factor integer not null,
  time integer not null, type integer not null);
CREATE TABLE graves (usn integer not null, oid integer not null, type integer not null);
)";

constexpr int SchemaVersion = 11;
constexpr qint64 DefaultDeckId = 1;
constexpr qint64 DefaultConfigId = 1;
constexpr char FieldSeparator = '\x1f';

QString Json(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Here now is in seconds, while InsertNote takes it in milliseconds. The id is written as text and
// must equal the key this object gets in the models column and the mid of the notes.
QJsonObject NoteTypeJson(qint64 deckId, qint64 now) {
    QJsonArray fields;
    // A field's ord is its place in FieldNames, and a note's texts are stored by position alone,
    // so AnkiNote::Fields must keep the same order.
    for (qsizetype i = 0; i < AnkiNoteType::FieldNames.size(); ++i)
        fields.append(QJsonObject{{"name", AnkiNoteType::FieldNames[i]},
                                  {"ord", i},
                                  {"sticky", false},
                                  {"rtl", false},
                                  {"font", "Arial"},
                                  {"size", 20},
                                  {"media", QJsonArray()}});
    const QJsonObject card{
        {"name", "Card 1"},           {"ord", 0},    {"qfmt", AnkiNoteType::Front},
        {"afmt", AnkiNoteType::Back}, {"bqfmt", ""}, {"bafmt", ""},
        {"did", QJsonValue::Null},    {"bfont", ""}, {"bsize", 0}};
    return {{"id", QString::number(AnkiNoteType::Id)},
            {"name", AnkiNoteType::Name},
            {"type", 0},
            {"mod", now},
            {"usn", -1},
            {"sortf", 0},
            {"did", deckId},
            {"tmpls", QJsonArray{card}},
            {"flds", fields},
            {"css", AnkiNoteType::Css},
            {"latexPre", "\\documentclass[12pt]{article}\n\\special{papersize=3in,5in}\n"
                         "\\usepackage{amssymb,amsmath}\n\\pagestyle{empty}\n"
                         "\\setlength{\\parindent}{0in}\n\\begin{document}\n"},
            {"latexPost", "\\end{document}"},
            {"latexsvg", false},
            {"req", QJsonArray{QJsonArray{0, "any", QJsonArray{0}}}},
            {"tags", QJsonArray()},
            {"vers", QJsonArray()}};
}

// The conf entry points at DefaultConfigId, so the dconf column must hold settings under that id.
QJsonObject DeckJson(qint64 id, const QString& name, qint64 now) {
    const QJsonArray today{0, 0};
    return {{"id", id},
            {"name", name},
            {"mod", now},
            {"usn", -1},
            {"lrnToday", today},
            {"revToday", today},
            {"newToday", today},
            {"timeToday", today},
            {"collapsed", false},
            {"browserCollapsed", false},
            {"desc", ""},
            {"dyn", 0},
            {"conf", DefaultConfigId},
            {"extendNew", 0},
            {"extendRev", 0}};
}

// Anki reads the learning delays as minutes and initialFactor in thousandths, so 2500 is an ease
// of 2.5.
QJsonObject DeckConfigJson() {
    return {{"id", DefaultConfigId},
            {"name", "Default"},
            {"mod", 0},
            {"usn", 0},
            {"maxTaken", 60},
            {"autoplay", true},
            {"timer", 0},
            {"replayq", true},
            {"dyn", false},
            {"new", QJsonObject{{"delays", QJsonArray{1, 10}},
                                {"ints", QJsonArray{1, 4, 7}},
                                {"initialFactor", 2500},
                                {"order", 1},
                                {"perDay", 20},
                                {"bury", false}}},
            {"rev", QJsonObject{{"perDay", 200},
                                {"ease4", 1.3},
                                {"ivlFct", 1},
                                {"maxIvl", 36500},
                                {"bury", false},
                                {"hardFactor", 1.2}}},
            {"lapse", QJsonObject{{"delays", QJsonArray{10}},
                                  {"mult", 0},
                                  {"minInt", 1},
                                  {"leechFails", 8},
                                  {"leechAction", 1}}}};
}

// New cards take the due positions from 1 to noteCount, so the next free one is noteCount + 1:
// after 3 notes it is 4.
QJsonObject CollectionConfigJson(qint64 deckId, int noteCount) {
    return {{"nextPos", noteCount + 1},
            {"estTimes", true},
            {"activeDecks", QJsonArray{deckId}},
            {"sortType", "noteFld"},
            {"timeLim", 0},
            {"sortBackwards", false},
            {"addToCur", true},
            {"curDeck", deckId},
            {"newSpread", 0},
            {"dueCounts", true},
            {"curModel", QString::number(AnkiNoteType::Id)},
            {"collapseTime", 1200}};
}

// The database of one collection, failing with SQLite's message.
class Database {
public:
    explicit Database(const QString& path) {
        if (sqlite3_open(QFile::encodeName(path).constData(), &db_) != SQLITE_OK)
            Fail(QStringLiteral("開啟"));
    }
    ~Database() { sqlite3_close(db_); }
    // A copy would close the same connection a second time.
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Execute(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(QStringLiteral("寫入"));
    }

    // Runs the statement once with the values bound in order (integers or texts).
    void Insert(const char* sql, const QVariantList& values) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK)
            Fail(QStringLiteral("寫入"));
        // The list counts from 0 but SQLite's parameters count from 1, hence i + 1. A value that
        // is not a QString is bound as a 64-bit integer, so other kinds of text must be turned
        // into QString first.
        for (int i = 0; i < values.size(); ++i) {
            if (values[i].typeId() == QMetaType::QString) {
                const QByteArray text = values[i].toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes at once. It is needed because text
                // is gone at the end of this block, before the statement runs.
                sqlite3_bind_text(statement, i + 1, text.constData(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(statement, i + 1, values[i].toLongLong());
            }
        }
        const int result = sqlite3_step(statement);
        // The statement is finalized before the result is checked, so a throw leaves none open; an
        // open one would keep sqlite3_close from closing the database. Finalizing after a failed
        // step reports the same error again, so Fail still finds its message.
        sqlite3_finalize(statement);
        if (result != SQLITE_DONE)
            Fail(QStringLiteral("寫入"));
    }

private:
    // Reads the message of the latest call on this connection, so it must be called before any
    // other use of db_. Both arguments go into one arg call, so a percent sign in SQLite's message
    // is not taken for a placeholder.
    [[noreturn]] void Fail(const QString& doing) {
        throw AnkiPackageError(QStringLiteral("無法%1 Anki 卡片資料庫：%2")
                                   .arg(doing, QString::fromUtf8(sqlite3_errmsg(db_)))
                                   .toStdString());
    }

    sqlite3* db_ = nullptr;
};

// The note and its card share one id, which is allowed as they are in different tables. The caller
// passes now in milliseconds and ids counting up from it, so id - now + 1 is the card's place: the
// third note has id now + 2 and due 3. The mod columns take seconds, hence now / 1000. The spaces
// around the tag are how Anki stores its tag list.
void InsertNote(Database& db, const AnkiNote& note, qint64 id, qint64 deckId, qint64 now) {
    db.Insert("INSERT INTO notes VALUES (?, ?, ?, ?, 0, ' tavora ', ?, ?, ?, 0, '')",
              {id, note.Guid, AnkiNoteType::Id, now / 1000, note.Fields.join(QChar(FieldSeparator)),
               note.SortField, AnkiFieldChecksum(note.SortField)});
    // A new card, in the order of the notes.
    db.Insert("INSERT INTO cards VALUES (?, ?, ?, 0, ?, 0, 0, 0, ?, 0, 0, 0, 0, 0, 0, 0, 0, '')",
              {id, id, deckId, now / 1000, id - now + 1});
}

} // namespace

// Takes the first four bytes of the SHA-1 of the UTF-8 text as a big-endian number, by way of
// eight hex digits: bytes 00 00 01 02 give 258. The largest result is 2^32 - 1, which needs the
// 64-bit type to stay positive.
qint64 AnkiFieldChecksum(const QString& sortField) {
    const QByteArray digest =
        QCryptographicHash::hash(sortField.toUtf8(), QCryptographicHash::Sha1);
    return digest.left(4).toHex().toLongLong(nullptr, 16);
}

// The id depends on the name alone, so the same deck name gives the same id in each export. It
// lies from 2^47 to 2^48 - 1, below 2^53, so a JSON reader that keeps numbers as doubles still has
// it exactly.
qint64 AnkiDeckId(const QString& deckName) {
    const QByteArray digest = QCryptographicHash::hash(deckName.toUtf8(), QCryptographicHash::Sha1);
    // 48 bits with the top one set: never the default deck's 1.
    return digest.left(6).toHex().toLongLong(nullptr, 16) | (qint64(1) << 47);
}

QByteArray AnkiCollectionFile(const QString& deckName, const std::vector<AnkiNote>& notes) {
    // The folder and the database in it are deleted when the function returns or throws.
    const QTemporaryDir folder;
    if (!folder.isValid())
        throw AnkiPackageError(
            QStringLiteral("無法建立暫存資料夾：%1").arg(folder.errorString()).toStdString());
    const QString path = folder.filePath(QStringLiteral("collection.anki2"));
    {
        // The inner block closes the database before the file is read below.
        Database db(path);
        db.Execute(Schema);
        // One transaction holds all the inserts, so SQLite does not commit to disk for each row.
        // If an insert throws, the COMMIT is not reached and no bytes are returned.
        db.Execute("BEGIN");
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const qint64 deckId = AnkiDeckId(deckName);
        // Each deck is keyed by its own id as text, and the key must match the id inside the
        // object.
        const QJsonObject decks{
            {QString::number(DefaultDeckId), DeckJson(DefaultDeckId, "Default", now / 1000)},
            {QString::number(deckId), DeckJson(deckId, deckName, now / 1000)}};
        // The creation time crt is in seconds, but mod and scm are in milliseconds.
        db.Insert("INSERT INTO col VALUES (1, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, '{}')",
                  {now / 1000, now, now, SchemaVersion,
                   Json(CollectionConfigJson(deckId, static_cast<int>(notes.size()))),
                   Json({{QString::number(AnkiNoteType::Id), NoteTypeJson(deckId, now / 1000)}}),
                   Json(decks), Json({{QString::number(DefaultConfigId), DeckConfigJson()}})});
        // Ids rise by one from now, so they stay unique however quickly the loop runs, and they
        // carry the order that InsertNote turns into due positions.
        for (size_t i = 0; i < notes.size(); ++i)
            InsertNote(db, notes[i], now + static_cast<qint64>(i), deckId, now);
        db.Execute("COMMIT");
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AnkiPackageError(
            QStringLiteral("無法讀取 Anki 卡片資料庫：%1").arg(file.errorString()).toStdString());
    return file.readAll();
}

} // namespace tavora
