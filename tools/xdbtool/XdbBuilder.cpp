/*
 * Stores a parsed table as an SQLite file. Write has WriteDatabase fill a temporary file beside
 * the target and then renames it over the target, so a failed run leaves the old file as it was.
 * WriteDatabase creates the tables meta, fields and records, fills them in that order and builds
 * the index last, all in one transaction. A field's place in the header decides its number, its
 * column and its placeholder.
 */
#include "XdbBuilder.h"

#include "dictionary/SearchKey.h"
#include "engine/SqliteHandles.h"
#include "engine/XdbFormat.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <numeric>

namespace tavora::xdbtool {
namespace {

using xdb::Prepare;
using xdb::Statement;

// Gives only success or failure; the caller takes the message from the connection with
// sqlite3_errmsg.
bool Execute(sqlite3* connection, const std::string& sql) {
    return sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Empty bytes become a blob of length zero, not NULL, which the key column refuses.
// SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer need not outlive the call.
void BindBytes(sqlite3_stmt* statement, int index, const QByteArray& bytes) {
    if (bytes.isEmpty())
        sqlite3_bind_zeroblob(statement, index, 0);
    else
        sqlite3_bind_blob(statement, index, bytes.constData(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT);
}

// Runs an insert and makes the statement ready for the next row; without the reset, later binds
// would be refused.
bool Step(sqlite3_stmt* statement) {
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

} // namespace

// The table is held by reference and must outlive the builder. keyField must be a valid index into
// its fields, as it is used unchecked.
XdbBuilder::XdbBuilder(const TsvTable& table, int keyField, KeyMode mode, bool sortByKey)
    : table_(table), keyField_(keyField), mode_(mode), sortByKey_(sortByKey) {}

// A number is first written in decimal, so keys are bytes in both modes and sort as text: "10"
// comes before "9". Text mode keeps them as they are, Search mode passes them through
// MakeSearchKey.
QByteArray XdbBuilder::KeyOf(const std::vector<Value>& record) const {
    const Value& value = record[static_cast<size_t>(keyField_)];
    const QByteArray text = std::holds_alternative<qint32>(value)
                                ? QByteArray::number(std::get<qint32>(value))
                                : std::get<QByteArray>(value);
    if (mode_ == KeyMode::Text)
        return text;
    return QByteArray::fromStdString(MakeSearchKey(text.toStdString()));
}

bool XdbBuilder::Write(const QString& path, QString& error) const {
    // The suffix keeps the file in the target's directory, so the rename stays within one file
    // system; the process number keeps two running builds apart.
    const QString temporary =
        path + QStringLiteral(".tmp-%1").arg(QCoreApplication::applicationPid());
    // A leftover of the same name would be opened rather than created, and CREATE TABLE would then
    // fail on it.
    QFile::remove(temporary);
    const bool written = WriteDatabase(temporary, error);
    // WriteDatabase has let go of its connection by now. std::rename replaces an existing target
    // on Linux, which QFile::rename refuses to do.
    if (written && std::rename(QFile::encodeName(temporary).constData(),
                               QFile::encodeName(path).constData()) == 0)
        return true;
    // When WriteDatabase failed, error already holds its message and must stay.
    if (written)
        error = QStringLiteral("cannot replace %1").arg(path);
    QFile::remove(temporary);
    return false;
}

bool XdbBuilder::WriteDatabase(const QString& path, QString& error) const {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Wrapped before the result is tested, because SQLite usually hands out a connection even when
    // opening fails, and it holds the error text. Being declared before the statements, it is
    // destroyed after them.
    xdb::Connection connection(raw);
    auto fail = [&](const QString& what) {
        error = QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(raw)));
        return false;
    };
    if (opened != SQLITE_OK)
        return fail(QStringLiteral("cannot create %1").arg(path));

    const std::vector<FieldSpec>& fields = table_.Fields();
    // Placeholders 1 and 2 are recno and key, so field i is bound at i + 3: two fields give "?1,
    // ?2, ?3, ?4".
    std::string columns = "recno INTEGER PRIMARY KEY, key BLOB NOT NULL";
    std::string placeholders = "?1, ?2";
    for (size_t i = 0; i < fields.size(); ++i) {
        columns += ", " + xdb::FieldColumn(static_cast<int>(i)) +
                   (fields[i].numeric ? " INTEGER" : " BLOB");
        placeholders += ", ?" + std::to_string(i + 3);
    }
    if (!Execute(raw, "PRAGMA journal_mode = OFF") || !Execute(raw, "BEGIN") ||
        !Execute(raw, "CREATE TABLE meta(name TEXT PRIMARY KEY, value) WITHOUT ROWID") ||
        !Execute(raw, "CREATE TABLE fields(number INTEGER PRIMARY KEY, name TEXT NOT NULL "
                      "UNIQUE, kind TEXT NOT NULL)") ||
        !Execute(raw, "CREATE TABLE records(" + columns + ")"))
        return fail(QStringLiteral("cannot create the tables"));

    const std::vector<std::vector<Value>>& records = table_.Records();
    // Prepared only now, since SQLite looks up the tables while preparing.
    Statement meta = Prepare(raw, "INSERT INTO meta(name, value) VALUES(?1, ?2)");
    Statement field = Prepare(raw, "INSERT INTO fields(number, name, kind) VALUES(?1, ?2, ?3)");
    Statement record = Prepare(raw, ("INSERT INTO records VALUES(" + placeholders + ")").c_str());
    if (!meta || !field || !record)
        return fail(QStringLiteral("cannot prepare the statements"));

    const std::pair<const char*, QByteArray> metaValues[] = {
        {"format", xdb::kFormatName},
        {"version", QByteArray::number(xdb::kFormatVersion)},
        {"records", QByteArray::number(static_cast<qulonglong>(records.size()))},
        {"key", fields[static_cast<size_t>(keyField_)].name},
        {"keymode", mode_ == KeyMode::Text ? "text" : "search"},
    };
    for (const auto& [name, value] : metaValues) {
        sqlite3_bind_text(meta.get(), 1, name, -1, SQLITE_STATIC);
        sqlite3_bind_text(meta.get(), 2, value.constData(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
        if (!Step(meta.get()))
            return fail(QStringLiteral("cannot write the header"));
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        sqlite3_bind_int(field.get(), 1, static_cast<int>(i));
        sqlite3_bind_text(field.get(), 2, fields[i].name.constData(),
                          static_cast<int>(fields[i].name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(field.get(), 3, fields[i].numeric ? xdb::kKindInt : xdb::kKindText, -1,
                          SQLITE_STATIC);
        if (!Step(field.get()))
            return fail(QStringLiteral("cannot write the fields"));
    }

    // Each key is made once and kept under the record's place in the table, so the sort moves only
    // indexes and neither records nor keys.
    std::vector<QByteArray> keys;
    keys.reserve(records.size());
    for (const auto& values : records)
        keys.push_back(KeyOf(values));
    std::vector<size_t> order(records.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Being stable, the sort keeps records with equal keys in input order: keys b, a, b give the
    // order 1, 0, 2.
    if (sortByKey_)
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return keys[a] < keys[b]; });

    for (size_t recno = 0; recno < order.size(); ++recno) {
        const size_t source = order[recno];
        // The record number is the place in the output order, counted from 0, not the place in the
        // input.
        sqlite3_bind_int64(record.get(), 1, static_cast<sqlite3_int64>(recno));
        BindBytes(record.get(), 2, keys[source]);
        for (size_t i = 0; i < fields.size(); ++i) {
            const Value& value = records[source][i];
            const int index = static_cast<int>(i + 3);
            if (std::holds_alternative<qint32>(value))
                sqlite3_bind_int(record.get(), index, std::get<qint32>(value));
            else
                BindBytes(record.get(), index, std::get<QByteArray>(value));
        }
        if (!Step(record.get()))
            return fail(QStringLiteral("cannot write record %1").arg(recno));
    }
    // Made after the rows, so it is built once instead of being updated by every insert. With
    // recno as its second column, equal keys come out in record order.
    if (!Execute(raw, std::string("CREATE INDEX ") + xdb::kIndexName + " ON records(key, recno)") ||
        !Execute(raw, "COMMIT"))
        return fail(QStringLiteral("cannot finish the database"));
    return true;
}

} // namespace tavora::xdbtool
