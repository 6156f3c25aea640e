/*
 * Collects an index and two text pools in memory and writes them out as the files of one film.
 * Adding a text returns its offset, which the caller passes on to AddRecord, so texts come before
 * their records. Nothing is checked, which lets tests store wrong lengths and offsets.
 */
#include "SubtitleFiles.h"

#include <QFile>
#include <QtEndian>

namespace tavora {
namespace {

// The offset is the pool size before the append and points at the length field, not at the text. A
// first text "E2" with its zero takes 4 + 3 bytes, so the next offset is 7.
int32_t AddText(QByteArray& pool, const QByteArray& bytes, int32_t length) {
    const auto offset = static_cast<int32_t>(pool.size());
    char lengthBytes[4];
    qToLittleEndian<int32_t>(length, lengthBytes);
    pool.append(lengthBytes, 4).append(bytes);
    return offset;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

SubtitleFiles::SubtitleFiles() {
    if (!m_dir.isValid())
        qFatal("no temporary folder");
}

int32_t SubtitleFiles::AddEnglish(const QByteArray& bytes, int32_t length) {
    return AddText(m_english, bytes, length);
}

int32_t SubtitleFiles::AddChinese(const QByteArray& bytes, int32_t length) {
    return AddText(m_chinese, bytes, length);
}

void SubtitleFiles::AddRecord(double start, int32_t engOffset, int32_t chiOffset) {
    // 8 bytes of start time, then two 4-byte offsets, little-endian on any machine.
    char record[16];
    qToLittleEndian<double>(start, record);
    qToLittleEndian<int32_t>(engOffset, record + 8);
    qToLittleEndian<int32_t>(chiOffset, record + 12);
    m_index.append(record, sizeof record);
}

// The index file is written on every call; the flags leave out only the text files.
QString SubtitleFiles::Write(bool english, bool chinese) {
    const QString base = m_dir.filePath(QStringLiteral("film"));
    WriteFile(base + QStringLiteral(".TCD"), m_index);
    if (english)
        WriteFile(base + QStringLiteral(".STL"), m_english);
    if (chinese)
        WriteFile(base + QStringLiteral(".CHI"), m_chinese);
    return base + QStringLiteral(".mpg");
}

} // namespace tavora
