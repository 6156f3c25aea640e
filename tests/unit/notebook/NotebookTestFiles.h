/*
 * Helpers for tests that look at notebook files from outside: raw bytes in and out, and SQLite's
 * integrity check. Failed reads and checks come back as marker strings, while a failed write
 * throws.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <sqlite3.h>

namespace tavora::test {

inline QByteArray FileBytes(const QString& path) {
    // The marker keeps an unreadable file from passing for an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline void WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// What SQLite's own check says of the file: "ok" for a sound one.
inline QString IntegrityCheck(const QString& path) {
    sqlite3* db = nullptr;
    QString answer = QStringLiteral("<cannot open>");
    // Read-only opening does not create a missing file.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        if (check != nullptr && sqlite3_step(check) == SQLITE_ROW)
            answer =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
        sqlite3_finalize(check);
    }
    // SQLite can hand out a handle even when opening fails, so it is closed in both cases.
    sqlite3_close_v2(db);
    return answer;
}

} // namespace tavora::test
