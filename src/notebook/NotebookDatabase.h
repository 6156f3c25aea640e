#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <sqlite3.h>

namespace tavora {

// A failed SQLite call inside the notebook; the notebook turns it into a message at its boundary.
struct NotebookSqlError {
    int Code;
    QString Reason;
};

// The notebook's SQLite file: opening it without ever changing a file that is not a notebook,
// its tables, and transactions that are on disk when they return. Calls throw NotebookSqlError.
class NotebookDatabase {
public:
    NotebookDatabase() = default;
    ~NotebookDatabase();
    NotebookDatabase(const NotebookDatabase&) = delete;
    NotebookDatabase& operator=(const NotebookDatabase&) = delete;

    // Opens the notebook file, making it when it does not exist, and runs `load` to read what
    // the caller keeps in memory. Gives the message to show when the file cannot be used
    // (damaged, not a notebook, held by another program); the file is then left untouched.
    std::optional<QString> Open(const QString& path, const std::function<void()>& load);

    // One prepared statement; outside text goes in through bound parameters only.
    class Query {
    public:
        Query(NotebookDatabase& database, const char* sql);
        ~Query();
        Query(const Query&) = delete;
        Query& operator=(const Query&) = delete;

        Query& Bind(const QString& text);
        Query& Bind(qint64 number);
        bool Next(); // true while a row is there
        void Run();
        QString Text(int column) const;
        qint64 Integer(int column) const;

    private:
        NotebookDatabase& database_;
        sqlite3_stmt* statement_ = nullptr;
        int index_ = 0;
    };

    // Runs the body as one transaction, committed (and synced) when it returns, rolled back
    // when it throws.
    template <typename Body> void Transaction(Body body) {
        Exec("BEGIN IMMEDIATE");
        try {
            body();
            Exec("COMMIT");
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    qint64 LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

    // The message for a write that failed, naming the file.
    QString WriteFailure(const NotebookSqlError& error) const;

private:
    std::optional<QString> Prepare(const std::function<void()>& load);
    void Exec(const char* sql);
    [[noreturn]] void Throw(int code) const;
    void Close();

    QString fileName_;
    sqlite3* db_ = nullptr;
};

} // namespace tavora
