#include "notebook/NotebookDatabase.h"

#include "notebook/NotebookLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavora {

namespace {

// Long enough to wait out another program's write, short enough not to hold up the start.
constexpr int kBusyTimeoutMs = 1000;
// Marks the file as a notebook ("TvNb"), so that another SQLite file is never taken for one.
constexpr qint64 kApplicationId = 0x54764E62;

// A word is filed under its headword in lower case (`key`) and found by any form it was clicked
// as. A sentence is kept once per word, film, start and English line.
constexpr const char* kSchema = R"(
CREATE TABLE words(
  id INTEGER PRIMARY KEY,
  key TEXT NOT NULL UNIQUE,
  headword TEXT NOT NULL,
  meaning TEXT NOT NULL,
  phonetic TEXT NOT NULL,
  status INTEGER NOT NULL,
  first_ms INTEGER NOT NULL,
  last_ms INTEGER NOT NULL,
  lookups INTEGER NOT NULL);
CREATE TABLE forms(
  word_id INTEGER NOT NULL REFERENCES words(id) ON DELETE CASCADE,
  form TEXT NOT NULL,
  PRIMARY KEY(word_id, form)) WITHOUT ROWID;
CREATE TABLE sentences(
  id INTEGER PRIMARY KEY,
  word_id INTEGER NOT NULL REFERENCES words(id) ON DELETE CASCADE,
  film_key TEXT NOT NULL,
  start_ms INTEGER NOT NULL,
  end_ms INTEGER NOT NULL,
  english TEXT NOT NULL,
  chinese TEXT NOT NULL,
  UNIQUE(word_id, film_key, start_ms, english));
CREATE INDEX sentences_by_film ON sentences(film_key, word_id);
PRAGMA application_id = 1417039458;
PRAGMA user_version = 1;
)";
static_assert(kApplicationId == 1417039458);

int Primary(int code) {
    return code & 0xff;
}

} // namespace

NotebookDatabase::~NotebookDatabase() {
    Close();
}

void NotebookDatabase::Close() {
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::optional<QString> NotebookDatabase::Open(const QString& path,
                                              const std::function<void()>& load) {
    Close();
    fileName_ = path;
    const QString shown = QDir::toNativeSeparators(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("無法建立生字本的資料夾：%1").arg(shown);
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        Close();
        return QStringLiteral("無法開啟生字本 %1\n%2")
            .arg(shown, QString::fromUtf8(sqlite3_errstr(rc)));
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    std::optional<QString> problem;
    try {
        problem = Prepare(load);
    } catch (const NotebookSqlError& error) {
        switch (Primary(error.Code)) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            problem = QStringLiteral("生字本 %1 已損壞，無法使用。這次不記錄生字，檔案保持原狀。")
                          .arg(shown);
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            problem = QStringLiteral("生字本 %1 正由另一個程式使用中。這次不記錄生字。").arg(shown);
            break;
        default:
            problem = QStringLiteral("無法開啟生字本 %1\n%2").arg(shown, error.Reason);
        }
    }
    if (problem) {
        qCWarning(lcNotebook, "the notebook \"%s\" is not used: %s", qPrintable(shown),
                  qPrintable(*problem));
        Close();
    }
    return problem;
}

// Reads before it writes anything: a file that is damaged or another program's is left as it is.
std::optional<QString> NotebookDatabase::Prepare(const std::function<void()>& load) {
    bool empty = false;
    qint64 application = 0;
    {
        Query tables(*this, "SELECT count(*) FROM sqlite_master");
        tables.Next();
        empty = tables.Integer(0) == 0;
        Query id(*this, "PRAGMA application_id");
        id.Next();
        application = id.Integer(0);
    }
    if (!empty && application != kApplicationId)
        return QStringLiteral("檔案 %1 不是生字本。這次不記錄生字，檔案保持原狀。")
            .arg(QDir::toNativeSeparators(fileName_));
    // Each commit is synced to the log before it returns, so a kill or a power cut loses
    // nothing confirmed.
    Query(*this, "PRAGMA journal_mode=WAL").Run();
    Exec("PRAGMA synchronous=FULL");
    Exec("PRAGMA foreign_keys=ON");
    // Taking the write lock at once tells a notebook another program is writing from a free one.
    Transaction([&] {
        if (empty)
            Exec(kSchema);
    });
    load();
    return std::nullopt;
}

QString NotebookDatabase::WriteFailure(const NotebookSqlError& error) const {
    return QStringLiteral("無法寫入生字本 %1\n%2\n這次的變更沒有保存。")
        .arg(QDir::toNativeSeparators(fileName_), error.Reason);
}

void NotebookDatabase::Exec(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Throw(rc);
}

void NotebookDatabase::Throw(int code) const {
    throw NotebookSqlError{code,
                           QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code))};
}

NotebookDatabase::Query::Query(NotebookDatabase& database, const char* sql) : database_(database) {
    const int rc = sqlite3_prepare_v2(database.db_, sql, -1, &statement_, nullptr);
    if (rc != SQLITE_OK)
        database.Throw(rc);
}

NotebookDatabase::Query::~Query() {
    sqlite3_finalize(statement_);
}

NotebookDatabase::Query& NotebookDatabase::Query::Bind(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const int rc = sqlite3_bind_text(statement_, ++index_, utf8.constData(),
                                     static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        database_.Throw(rc);
    return *this;
}

NotebookDatabase::Query& NotebookDatabase::Query::Bind(qint64 number) {
    const int rc = sqlite3_bind_int64(statement_, ++index_, number);
    if (rc != SQLITE_OK)
        database_.Throw(rc);
    return *this;
}

bool NotebookDatabase::Query::Next() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        database_.Throw(rc);
    return false;
}

void NotebookDatabase::Query::Run() {
    while (Next()) {
    }
}

QString NotebookDatabase::Query::Text(int column) const {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement_, column)),
                             sqlite3_column_bytes(statement_, column));
}

qint64 NotebookDatabase::Query::Integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

} // namespace tavora
