/*
 * Reads a word database with plain SQLite calls, so that tests can compare the bytes it stores.
 * Load turns the wanted field names into column numbers, builds one SELECT from them and copies
 * each result row into keys and rows, which stay aligned by index. Trouble is reported as a gtest
 * failure, not as an exception, and the caller then gets a table without records.
 */
#include "XdbTable.h"

#include "engine/XdbFormat.h"

#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace tavora::test {

namespace {

using Db = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Statement Prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db);
    return Statement(statement, &sqlite3_finalize);
}

int FieldNumber(sqlite3* db, const std::string& name) {
    const Statement statement = Prepare(db, "SELECT number FROM fields WHERE name = ?1");
    sqlite3_bind_text(statement.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
    return sqlite3_step(statement.get()) == SQLITE_ROW ? sqlite3_column_int(statement.get(), 0)
                                                       : -1;
}

} // namespace

XdbTable XdbTable::Load(const std::string& path, const std::vector<std::string>& fieldNames) {
    XdbTable table;
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Owned before the result is checked: SQLite usually hands back a handle even when opening
    // fails, and that one must be closed too.
    const Db db(raw, &sqlite3_close);
    if (opened != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path;
        return table;
    }
    std::string sql = "SELECT key";
    for (const std::string& name : fieldNames) {
        const int number = FieldNumber(db.get(), name);
        if (number < 0) {
            ADD_FAILURE() << path << " has no field " << name;
            return table;
        }
        // The cast yields the bytes without text conversion; an integer field arrives as its
        // digits, 7 as "7".
        sql += ", CAST(" + xdb::FieldColumn(number) + " AS BLOB)";
    }
    sql += " FROM records ORDER BY recno";
    // Declared after db, so it is finalized before the connection closes.
    const Statement statement = Prepare(db.get(), sql);
    while (statement && sqlite3_step(statement.get()) == SQLITE_ROW) {
        table.keys.emplace_back(
            reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0)));
        std::vector<QByteArray> row;
        // Column 0 is the key, so fieldNames[i - 1] is column i.
        for (int i = 1; i <= static_cast<int>(fieldNames.size()); ++i)
            row.emplace_back(static_cast<const char*>(sqlite3_column_blob(statement.get(), i)),
                             sqlite3_column_bytes(statement.get(), i));
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace tavora::test
