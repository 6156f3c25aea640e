/*
 * Lays out the sentences in memory as one index and two text pools, then writes them as three
 * files together. Each sentence adds one fixed-size record to the index, holding its start time
 * and the offsets of its English and Chinese text in their pools. Nothing reaches the disk until
 * all three buffers are complete.
 */
#include "filmimport/SubtitleFileWriter.h"

#include "platform/StagedFiles.h"
#include "study/SubTitle.h"

#include <QtEndian>
#include <array>
#include <limits>

namespace tavora {
namespace {

// Appends a text (4-byte length, the bytes, a zero byte) to a pool; returns its offset.
int32_t AppendText(QByteArray& pool, const QByteArray& text) {
    const qint64 offset = pool.size();
    // The stored length includes the zero byte: "Hi" is stored with length 3 and takes 7 bytes, so
    // a text after it starts at offset 7.
    const qint64 length = text.size() + 1;
    // Checked before anything is appended; it also keeps the length and the offset within the 32
    // bits they are cast to.
    if (offset + 4 + length > std::numeric_limits<int32_t>::max())
        throw SubtitleError("The subtitle texts exceed 2 GB");
    char lengthBytes[4];
    qToLittleEndian<int32_t>(static_cast<int32_t>(length), lengthBytes);
    pool.append(lengthBytes, 4).append(text).append('\0');
    return static_cast<int32_t>(offset);
}

void AppendRecord(QByteArray& index, double start, int32_t english, int32_t chinese) {
    // The fields take bytes 0 to 7, 8 to 11 and 12 to 15, in little-endian order on any machine.
    char record[TSubTitle::kRecordSize];
    qToLittleEndian<double>(start, record);
    qToLittleEndian<int32_t>(english, record + 8);
    qToLittleEndian<int32_t>(chinese, record + 12);
    index.append(record, sizeof record);
}

} // namespace

void SubtitleFileWriter::Write(const QString& basePath, const QList<EncodedSentence>& sentences) {
    QByteArray index, english, chinese;
    for (const EncodedSentence& sentence : sentences) {
        // -1 marks a missing text. An empty text that is present still gets an entry and an offset
        // of its own.
        const int32_t englishOffset =
            sentence.english ? AppendText(english, *sentence.english) : -1;
        const int32_t chineseOffset =
            sentence.chinese ? AppendText(chinese, *sentence.chinese) : -1;
        AppendRecord(index, sentence.start, englishOffset, chineseOffset);
    }
    const std::array<QString, 3> paths = {
        TSubTitle::WithExtension(basePath, QStringLiteral(".TCD")),
        TSubTitle::WithExtension(basePath, QStringLiteral(".STL")),
        TSubTitle::WithExtension(basePath, QStringLiteral(".CHI"))};
    // In the same order as the paths, since the loop below pairs them by index.
    const std::array<QByteArray*, 3> contents = {&index, &english, &chinese};
    // Readable by all, like any other file the program folder ships.
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ReadGroup | QFileDevice::ReadOther;
    try {
        StagedFiles files;
        for (size_t i = 0; i < paths.size(); ++i)
            files.Stage(paths[i], *contents[i], permissions);
        // Called only after all three are staged; an error while staging leaves the loop before
        // this point.
        files.Commit();
    } catch (const StagedFilesError& error) {
        throw SubtitleError(error.what());
    }
}

} // namespace tavora
