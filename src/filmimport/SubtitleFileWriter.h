#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace tavora {

struct EncodedSentence {
    double start = 0;
    std::optional<QByteArray> english; // Windows-1252 bytes, none for no English text
    std::optional<QByteArray> chinese; // Big5 bytes, none for no Chinese text
};

// Writes a film's ".TCD", ".STL" and ".CHI" files. All three are written under temporary names
// first and take their real names only when all are complete, so a failure leaves the old files
// (or none) in place.
class SubtitleFileWriter {
public:
    // Throws SubtitleError when a file cannot be written.
    static void Write(const QString& basePath, const QList<EncodedSentence>& sentences);
};

} // namespace tavora
