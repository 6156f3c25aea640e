/*
 * Gives SQLite's statements and connections owners that release them, so that an early return
 * leaks nothing.
 */
#pragma once

#include <memory>
#include <sqlite3.h>

namespace tavora::xdb {

struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
struct ConnectionCloser {
    // This form of close accepts a connection with unfinished statements and frees it once the
    // last is finalized, so handles may be destroyed in either order.
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// Null when the statement does not compile (a missing table or column).
inline Statement Prepare(sqlite3* connection, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return Statement(statement);
}

} // namespace tavora::xdb
