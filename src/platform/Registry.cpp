/*
 * Keeps a Windows-style registry of keys and typed values in one SQLite file. The public methods
 * normalize paths and lower-case names, then hand their SQL to the Store, whose Read and Write add
 * retries, transactions and error handling. SQLite failures travel inside as SqlFailure; outside,
 * a failed read looks like missing data, while a refused write throws RegistryError. Once the
 * store is unusable, reads find nothing and writes are dropped. Methods that take just a value
 * name work on the key last opened, held in currentKey_, where empty means the root.
 */
#include "platform/Registry.h"

#include "platform/PlatformLog.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <sqlite3.h>

namespace tavora {
namespace {

// Used twice: as SQLite's own wait for a lock and as the limit of RetryWhileBusy.
constexpr int kBusyTimeoutMs = 5000;
constexpr int kBusyRetryMs = 10;

// Keys are stored by their lower-cased full path, so a lookup is one indexed equality; the spelled
// leaf name is kept for listing. A key's subtree is the range [path + "\", path + "]"), because
// "]" is the character right after "\".
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS keys(
  path TEXT PRIMARY KEY,
  parent TEXT NOT NULL,
  name TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS keys_by_parent ON keys(parent, path);
CREATE TABLE IF NOT EXISTS vals(
  key TEXT NOT NULL,
  lname TEXT NOT NULL,
  name TEXT NOT NULL,
  type INTEGER NOT NULL,
  data BLOB,
  PRIMARY KEY(key, lname));
)";

// A failed SQLite call inside the store; turned into the public behaviour at the API boundary.
struct SqlFailure {
    int code;
    QString message;
};

// Failures after which the file is given up. In Read and Write, other failures leave the store in
// use.
bool IsDamage(int code) {
    // Extended result codes hold the primary code in their low byte: SQLITE_CANTOPEN_ISDIR is 526,
    // and 526 & 255 = 14 is SQLITE_CANTOPEN.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_CANTOPEN;
}

QStringList SplitPath(const QString& key) {
    return key.split('\\', Qt::SkipEmptyParts);
}

// Drops leading, doubled and trailing backslashes but keeps the spelling: "\Software\\Demo\"
// becomes "Software\Demo".
QString Normalized(const QString& key) {
    return SplitPath(key).join('\\');
}

QString Lower(const QString& text) {
    return text.toLower();
}

// The bound is exclusive. For "a\b" the range runs from "a\b\" up to "a\b]", so "a\b\c" falls
// inside and the sibling "a\bc" outside.
QString SubtreeEnd(const QString& lowerPath) {
    return lowerPath + ']';
}

// Files already reported as unusable; each is reported once per run however many Registry objects
// open it.
bool FirstReportOf(const QString& fileName) {
    // The set is shared by the Registry objects of the whole process, which may live on different
    // threads, hence the mutex.
    static QMutex mutex;
    static QSet<QString> reported;
    QMutexLocker lock(&mutex);
    if (reported.contains(fileName))
        return false;
    reported.insert(fileName);
    return true;
}

// A row of vals with its data read both as bytes and as a number; the type tells which of the two
// counts. A failed read also leaves found false.
struct StoredValue {
    bool found = false;
    RegistryType type = RegistryType::String;
    QByteArray bytes;
    qint64 number = 0;
};

std::string InvalidType(const QString& name) {
    return QStringLiteral("Invalid data type for '%1'").arg(name).toStdString();
}

} // namespace

// The connection and its SQL. While usable is true, db is open; Read and Write test usable first,
// so no query runs on a closed connection.
struct Registry::Store {
    QString fileName;
    sqlite3* db = nullptr;
    bool usable = false;
    // Why the file cannot be used; empty while it can.
    QString problem;

    // One prepared statement; all outside text goes in through bound parameters.
    class Query {
    public:
        // A failed prepare leaves statement_ null, so nothing leaks although the destructor does
        // not run after a throwing constructor.
        Query(Store& store, const char* sql) : store_(store) {
            const int rc = sqlite3_prepare_v2(store.db, sql, -1, &statement_, nullptr);
            if (rc != SQLITE_OK)
                store.Throw(rc);
        }
        ~Query() { sqlite3_finalize(statement_); }
        Query(const Query&) = delete;
        Query& operator=(const Query&) = delete;

        // Each call fills the next "?" from the left, so a chain of Binds must follow the order in
        // the SQL. SQLite has to copy the bytes (SQLITE_TRANSIENT) because utf8 is gone when Bind
        // returns.
        Query& Bind(const QString& text) {
            const QByteArray utf8 = text.toUtf8();
            Check(sqlite3_bind_text(statement_, ++index_, utf8.constData(), int(utf8.size()),
                                    SQLITE_TRANSIENT));
            return *this;
        }
        Query& Bind(const QByteArray& bytes) {
            // An empty array still has a non-null pointer, so it is stored as a blob of no bytes
            // and not as NULL.
            Check(sqlite3_bind_blob(statement_, ++index_, bytes.constData(), int(bytes.size()),
                                    SQLITE_TRANSIENT));
            return *this;
        }
        Query& Bind(qint64 number) {
            Check(sqlite3_bind_int64(statement_, ++index_, number));
            return *this;
        }
        // True while a row is there.
        bool Next() {
            const int rc = sqlite3_step(statement_);
            if (rc == SQLITE_ROW)
                return true;
            if (rc != SQLITE_DONE)
                store_.Throw(rc);
            return false;
        }
        void Run() {
            while (Next()) {
            }
        }
        // Counts the rows of the connection's latest INSERT, UPDATE or DELETE, so ask right after
        // Run.
        int Changes() const { return sqlite3_changes(store_.db); }
        QString Text(int column) const {
            return QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement_, column)),
                sqlite3_column_bytes(statement_, column));
        }
        QByteArray Blob(int column) const {
            // The data is fetched before its length because this call may convert the value. The
            // result is a copy, since SQLite's pointer does not outlast the next step; a null
            // pointer comes with length 0 and gives an empty array.
            const void* data = sqlite3_column_blob(statement_, column);
            return QByteArray(static_cast<const char*>(data),
                              sqlite3_column_bytes(statement_, column));
        }
        qint64 Integer(int column) const { return sqlite3_column_int64(statement_, column); }

    private:
        void Check(int rc) {
            if (rc != SQLITE_OK)
                store_.Throw(rc);
        }
        Store& store_;
        sqlite3_stmt* statement_ = nullptr;
        int index_ = 0;
    };

    // Opens the file, making it and its folder when missing, then sets the journal mode and the
    // tables. No SqlFailure leaves the constructor: the object exists either way, and usable tells
    // how it went.
    explicit Store(QString file) : fileName(std::move(file)) {
        const QFileInfo info(fileName);
        if (!QDir().mkpath(info.absolutePath())) {
            Report(QStringLiteral("its folder cannot be created"));
            return;
        }
        const int rc = sqlite3_open_v2(QFile::encodeName(fileName).constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            Report(QString::fromUtf8(sqlite3_errstr(rc)));
            // SQLite can hand back a handle even when opening fails, and that handle must still be
            // closed.
            Close();
            return;
        }
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Set before the statements below; set after them, it would undo a Disable.
        usable = true;
        try {
            // A read-only file stays readable in its old journal mode.
            RetryWhileBusy([&] { Query(*this, "PRAGMA journal_mode=WAL").Run(); });
        } catch (const SqlFailure& failure) {
            // WAL is wanted but not needed, so only damage stops the store at this step.
            if (IsDamage(failure.code)) {
                Disable(failure);
                return;
            }
            qCDebug(lcPlatform) << "registry file" << fileName
                                << "keeps its journal mode:" << failure.message;
        }
        try {
            // The first statement that reads the file tells a damaged file from a good one.
            RetryWhileBusy([&] {
                Exec("PRAGMA synchronous=NORMAL");
                // The schema goes in as one transaction with vals as its last table, so finding
                // vals means that the rest is there too.
                Query exists(*this, "SELECT count(*) FROM sqlite_master WHERE name='vals'");
                // When two programs start on a new file, IF NOT EXISTS and the retry let the
                // second pass over what the first has made.
                if (!exists.Next() || exists.Integer(0) == 0)
                    Transaction([&] { Exec(kSchema); });
            });
        } catch (const SqlFailure& failure) {
            // Any failure ends the store here, not just damage, because no query could work
            // without the tables.
            Disable(failure);
        }
    }
    ~Store() { Close(); }

    // May run twice, from Disable and then the destructor; closing a null handle does nothing.
    void Close() {
        sqlite3_close_v2(db);
        db = nullptr;
    }

    [[noreturn]] void Throw(int rc) {
        // The message is copied at once because a later call on the connection, such as the
        // ROLLBACK in Transaction, may replace it.
        throw SqlFailure{rc, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))};
    }

    void Exec(const char* sql) {
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            Throw(rc);
    }

    void Report(const QString& reason) {
        // The reason is kept for this object even when the warning for its file has been logged
        // before.
        problem = reason;
        if (FirstReportOf(fileName))
            qCWarning(lcPlatform,
                      "the registry file \"%s\" cannot be used (%s); settings are neither read "
                      "nor kept in this run.",
                      qPrintable(QDir::toNativeSeparators(fileName)), qPrintable(reason));
    }

    void Disable(const SqlFailure& failure) {
        Report(failure.message);
        // Nothing sets usable again, so a file that has become readable is picked up only by a new
        // Registry object.
        usable = false;
        Close();
    }

    // SQLite answers "busy" without waiting in a few cases, such as while another program switches
    // a new file to WAL or recovers its log; those are tried again for as long as a wait would
    // last.
    template <typename Body> void RetryWhileBusy(Body body) {
        // The body may run several times and must start afresh each time. The limit is tested only
        // after a failure, so the total can pass it: an attempt begun at 4,990 ms may still spend
        // 5,000 ms in SQLite's own wait.
        const QDeadlineTimer deadline(kBusyTimeoutMs);
        for (;;) {
            try {
                body();
                return;
            } catch (const SqlFailure& failure) {
                // The low byte also catches variants such as SQLITE_BUSY_RECOVERY.
                if ((failure.code & 0xff) != SQLITE_BUSY || deadline.hasExpired())
                    throw;
            }
            // These busy answers come back at once, so without a pause the loop would spin.
            QThread::msleep(kBusyRetryMs);
        }
    }

    template <typename Body> void Transaction(Body body) {
        // IMMEDIATE takes the write lock before any work is done; a plain BEGIN takes it at the
        // first write, where a transaction that has already read can be refused. It stands outside
        // the try because a failed BEGIN leaves nothing to roll back.
        Exec("BEGIN IMMEDIATE");
        try {
            body();
            Exec("COMMIT");
        } catch (const SqlFailure&) {
            // The result is ignored: SQLite may have rolled back by itself, and throwing here
            // would hide the first failure.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // Runs a read; a failing read finds nothing, and a damaged file turns the store off.
    template <typename Result, typename Body> Result Read(Result nothing, Body body) {
        if (!usable)
            return nothing;
        try {
            Result result = nothing;
            // result is assigned only when an attempt succeeds, so a list half filled when SQLite
            // turned busy is thrown away.
            RetryWhileBusy([&] { result = body(); });
            return result;
        } catch (const SqlFailure& failure) {
            if (IsDamage(failure.code))
                Disable(failure);
            else
                Report(failure.message);
            return nothing;
        }
    }

    // Runs a write as one transaction. A damaged store drops it; any other refusal is an error for
    // the caller, as a refused registry write is on Windows.
    template <typename Body> void Write(Body body) {
        if (!usable)
            return;
        try {
            // Each attempt gets a transaction of its own, as Transaction has rolled back the
            // failed one.
            RetryWhileBusy([&] { Transaction(body); });
        } catch (const SqlFailure& failure) {
            if (IsDamage(failure.code)) {
                Disable(failure);
                return;
            }
            throw RegistryError(QStringLiteral("Failed to write to the registry file \"%1\": %2")
                                    .arg(fileName, failure.message)
                                    .toStdString());
        }
    }

    bool HasKey(const QString& lowerPath) {
        // The empty path is the root, which has no row of its own.
        if (lowerPath.isEmpty())
            return true;
        Query query(*this, "SELECT 1 FROM keys WHERE path=?");
        return query.Bind(lowerPath).Next();
    }

    // Creates the key and every missing parent; must run inside Write.
    void MakeKey(const QStringList& parts) {
        // Works down from the root: "Software\Demo" adds "software" with parent "", then
        // "software\demo" with parent "software". The name column keeps the part as spelled, and
        // OR IGNORE leaves an existing key with its first spelling.
        QString path;
        for (const QString& part : parts) {
            const QString parent = path;
            path = parent.isEmpty() ? Lower(part) : parent + '\\' + Lower(part);
            Query(*this, "INSERT OR IGNORE INTO keys(path, parent, name) VALUES(?,?,?)")
                .Bind(path)
                .Bind(parent)
                .Bind(part)
                .Run();
        }
    }

    // One value of a key; a missing value is an error, as on Windows.
    StoredValue Fetch(const QString& key, const QString& name) {
        StoredValue value = Read(StoredValue(), [&] {
            Query query(*this, "SELECT type, data FROM vals WHERE key=? AND lname=?");
            query.Bind(Lower(key)).Bind(Lower(name));
            StoredValue row;
            if (query.Next()) {
                row.found = true;
                row.type = RegistryType(query.Integer(0));
                row.bytes = query.Blob(1);
                row.number = query.Integer(1);
            }
            return row;
        });
        // An unusable store and a failed read also arrive here as not found, so they throw the
        // same error.
        if (!value.found)
            throw RegistryError(
                QStringLiteral("Unable to read data for '%1'").arg(name).toStdString());
        return value;
    }

    // Stores the value and any missing keys above it in one transaction, so no value is left
    // without its key. The type of data picks the Bind overload: QByteArray for text and binary,
    // qint64 for a DWord.
    template <typename Data>
    void Put(const QString& key, const QString& name, RegistryType type, const Data& data) {
        Write([&] {
            MakeKey(SplitPath(key));
            // A rewrite keeps the name as first spelled, as Windows does.
            Query(*this, "INSERT INTO vals(key, lname, name, type, data) VALUES(?,?,?,?,?) "
                         "ON CONFLICT(key, lname) DO UPDATE SET type=excluded.type, "
                         "data=excluded.data")
                .Bind(Lower(key))
                .Bind(Lower(name))
                .Bind(name)
                .Bind(qint64(type))
                .Bind(data)
                .Run();
        });
    }
};

Registry::Registry() : Registry(DefaultFileName()) {}

Registry::Registry(const QString& fileName) : store_(std::make_unique<Store>(fileName)) {}

// Defined here because destroying store_ needs the full definition of Store.
Registry::~Registry() = default;

// Takes $TAVORA_REGISTRY as it stands, else tavora/registry.db under $XDG_CONFIG_HOME, else under
// ~/.config. A variable set to an empty text counts as unset.
QString Registry::DefaultFileName() {
    const QString chosen = qEnvironmentVariable("TAVORA_REGISTRY");
    if (!chosen.isEmpty())
        return chosen;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/tavora/registry.db");
}

QString Registry::FileName() const {
    return store_->fileName;
}

bool Registry::IsUsable() const {
    return store_->usable;
}

QString Registry::Problem() const {
    // A failed read can leave a reason behind while the store stays in use, so the reason is given
    // only for an unusable one.
    return store_->usable ? QString() : store_->problem;
}

// The path counts from the root, not from the current key. The current key changes only on
// success; after false the earlier one is still open.
bool Registry::OpenKey(const QString& key, bool canCreate) {
    const QString path = Normalized(key);
    if (!store_->usable)
        return false;
    if (!KeyExists(path)) {
        if (!canCreate)
            return false;
        try {
            store_->Write([&] { store_->MakeKey(SplitPath(path)); });
        } catch (const RegistryError& error) {
            qCWarning(lcPlatform) << "registry key" << path << "not created:" << error.what();
            return false;
        }
        // Write returns normally when damage has just turned the store off, so that case is caught
        // here.
        if (!store_->usable)
            return false;
    }
    currentKey_ = path;
    return true;
}

// Goes back to the root; the file stays open.
void Registry::CloseKey() {
    currentKey_.clear();
}

QString Registry::CurrentPath() const {
    return currentKey_;
}

bool Registry::KeyExists(const QString& key) const {
    const QString path = Lower(Normalized(key));
    return store_->Read(false, [&] { return store_->HasKey(path); });
}

// Deletes the key with everything below it and refuses the root. currentKey_ is left alone even
// when its key goes; a later write there makes the key again.
bool Registry::DeleteKey(const QString& key) {
    const QString path = Lower(Normalized(key));
    if (path.isEmpty() || !KeyExists(path))
        return false;
    const QString subtree = path + '\\';
    bool deleted = false;
    store_->Write([&] {
        using Query = Store::Query;
        // The key is matched by itself because the range covers only what lies below it. Its
        // values need their own statement, as the tables are not linked.
        Query(*store_, "DELETE FROM vals WHERE key=? OR (key>=? AND key<?)")
            .Bind(path)
            .Bind(subtree)
            .Bind(SubtreeEnd(path))
            .Run();
        Query keys(*store_, "DELETE FROM keys WHERE path=? OR (path>=? AND path<?)");
        keys.Bind(path).Bind(subtree).Bind(SubtreeEnd(path)).Run();
        // Another program may have deleted the key since KeyExists looked; the count is then 0 and
        // the answer false.
        deleted = keys.Changes() > 0;
    });
    return deleted;
}

QStringList Registry::GetKeyNames(const QString& key) const {
    // An empty argument stands for the current key, while "\" normalizes to the empty path and so
    // lists the root. Only direct subkeys match, as the query compares the parent.
    const QString path = Lower(Normalized(key.isEmpty() ? currentKey_ : key));
    return store_->Read(QStringList(), [&] {
        Store::Query query(*store_, "SELECT name FROM keys WHERE parent=? ORDER BY path");
        query.Bind(path);
        QStringList names;
        while (query.Next())
            names << query.Text(0);
        return names;
    });
}

QStringList Registry::GetValueNames(const QString& key) const {
    const QString path = Lower(Normalized(key.isEmpty() ? currentKey_ : key));
    return store_->Read(QStringList(), [&] {
        // Sorted by the lower-case name but returned as first spelled.
        Store::Query query(*store_, "SELECT name FROM vals WHERE key=? ORDER BY lname");
        query.Bind(path);
        QStringList names;
        while (query.Next())
            names << query.Text(0);
        return names;
    });
}

bool Registry::ValueExists(const QString& name) const {
    return store_->Read(false, [&] {
        Store::Query query(*store_, "SELECT 1 FROM vals WHERE key=? AND lname=?");
        return query.Bind(Lower(currentKey_)).Bind(Lower(name)).Next();
    });
}

RegistryType Registry::GetDataType(const QString& name) const {
    return store_->Fetch(currentKey_, name).type;
}

QString Registry::ReadString(const QString& name) const {
    const StoredValue value = store_->Fetch(currentKey_, name);
    // Nothing is converted: a DWord read as a string is an error, not its digits.
    if (value.type != RegistryType::String)
        throw RegistryError(InvalidType(name));
    return QString::fromUtf8(value.bytes);
}

uint32_t Registry::ReadInteger(const QString& name) const {
    const StoredValue value = store_->Fetch(currentKey_, name);
    if (value.type != RegistryType::DWord)
        throw RegistryError(InvalidType(name));
    return uint32_t(value.number);
}

std::optional<QString> Registry::TryReadString(const QString& name) const {
    // A missing value, a wrong type and a failed read all give nothing, so the caller cannot tell
    // them apart.
    try {
        return ReadString(name);
    } catch (const RegistryError&) {
        return std::nullopt;
    }
}

std::optional<uint32_t> Registry::TryReadInteger(const QString& name) const {
    try {
        return ReadInteger(name);
    } catch (const RegistryError&) {
        return std::nullopt;
    }
}

QByteArray Registry::ReadBinaryData(const QString& name) const {
    const StoredValue value = store_->Fetch(currentKey_, name);
    if (value.type != RegistryType::Binary)
        throw RegistryError(InvalidType(name));
    return value.bytes;
}

void Registry::WriteString(const QString& name, const QString& value) {
    store_->Put(currentKey_, name, RegistryType::String, value.toUtf8());
}

void Registry::WriteInteger(const QString& name, uint32_t value) {
    // Widened to 64 bits so that the upper half stays positive: 4294967295 is stored as such, and
    // ReadInteger's cast gives it back unchanged.
    store_->Put(currentKey_, name, RegistryType::DWord, qint64(value));
}

void Registry::WriteBinaryData(const QString& name, const QByteArray& value) {
    store_->Put(currentKey_, name, RegistryType::Binary, value);
}

template <typename Write> bool Registry::TryWrite(const QString& name, Write write) {
    try {
        write();
        // Reached whenever nothing was thrown, which includes a write dropped by an unusable
        // store.
        return true;
    } catch (const RegistryError& error) {
        qCWarning(lcPlatform) << "registry value" << currentKey_ + "\\" + name
                              << "not written:" << error.what();
        return false;
    }
}

bool Registry::TryWriteString(const QString& name, const QString& value) {
    return TryWrite(name, [&] { WriteString(name, value); });
}

bool Registry::TryWriteInteger(const QString& name, uint32_t value) {
    return TryWrite(name, [&] { WriteInteger(name, value); });
}

bool Registry::TryWriteBinaryData(const QString& name, const QByteArray& value) {
    return TryWrite(name, [&] { WriteBinaryData(name, value); });
}

// False means that no such value was there or that the store is unusable; any other refusal comes
// out of Write as a RegistryError.
bool Registry::DeleteValue(const QString& name) {
    bool deleted = false;
    store_->Write([&] {
        Store::Query query(*store_, "DELETE FROM vals WHERE key=? AND lname=?");
        query.Bind(Lower(currentKey_)).Bind(Lower(name)).Run();
        deleted = query.Changes() > 0;
    });
    return deleted;
}

} // namespace tavora
