#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace tavora::fuzz {

// The input as bytes (a deep copy, so a reader never sees the fuzzer's own buffer).
inline QByteArray Bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// One temporary folder for the whole run, where targets put the files they read.
inline const QTemporaryDir& WorkFolder() {
    static const QTemporaryDir folder;
    if (!folder.isValid())
        std::abort();
    return folder;
}

inline QString WorkPath(const QString& name) {
    return WorkFolder().filePath(name);
}

// Replaces the file with the bytes; the run stops when it cannot (a full disk is no finding).
inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A check of the target's own promise; failing it is a finding like a crash.
inline void Require(bool condition) {
    if (!condition)
        std::abort();
}

// Splits the input at each separator line, as the seeds of multi-file targets are made: the parts
// are the files in order, missing ones empty.
inline QList<QByteArray> Parts(const QByteArray& input, int count) {
    static const QByteArray kSeparator = "\n--next-file--\n";
    QList<QByteArray> parts;
    qsizetype start = 0;
    while (parts.size() < count - 1) {
        const qsizetype at = input.indexOf(kSeparator, start);
        if (at < 0)
            break;
        parts.append(input.mid(start, at - start));
        start = at + kSeparator.size();
    }
    parts.append(input.mid(start));
    while (parts.size() < count)
        parts.append(QByteArray());
    return parts;
}

} // namespace tavora::fuzz
