#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace tavora {

// Writes ".TCD", ".STL" and ".CHI" files byte by byte, damaged ones included, in a folder of its
// own that disappears with it.
class SubtitleFiles {
public:
    SubtitleFiles();

    // Appends a text record (length N, then the bytes) to the English or Chinese pool and returns
    // its offset. The length is given separately so that it can lie.
    int32_t AddEnglish(const QByteArray& bytes, int32_t length);
    int32_t AddChinese(const QByteArray& bytes, int32_t length);
    // A well-formed text: its bytes plus the terminating zero.
    int32_t AddEnglish(const QByteArray& text) { return AddEnglish(text + '\0', text.size() + 1); }
    int32_t AddChinese(const QByteArray& text) { return AddChinese(text + '\0', text.size() + 1); }

    void AddRecord(double start, int32_t engOffset, int32_t chiOffset);
    void AddIndexBytes(const QByteArray& bytes) { m_index += bytes; }

    // Writes the three files (any of them can be left out) and returns the base path to open.
    QString Write(bool english = true, bool chinese = true);

private:
    QTemporaryDir m_dir;
    QByteArray m_index;
    QByteArray m_english;
    QByteArray m_chinese;
};

} // namespace tavora
