/*
 * Guesses a text's charset by feeding the start of its bytes to uchardet, and sorts the resulting
 * names into multi-byte and single-byte ones. The two methods share no state; each detection uses
 * a detector of its own.
 */
#include "filmimport/CharsetDetector.h"

#include <QSet>
#include <memory>
#include <uchardet/uchardet.h>

namespace tavora {
namespace {

// What uchardet needs to decide; more only costs time on a large file.
constexpr qsizetype SampleBytes = 1 << 20;

} // namespace

QString CharsetDetector::Detect(QByteArrayView data) {
    const std::unique_ptr<uchardet, decltype(&uchardet_delete)> detector(uchardet_new(),
                                                                         &uchardet_delete);
    const QByteArrayView sample = data.first(std::min(data.size(), SampleBytes));
    if (uchardet_handle_data(detector.get(), sample.data(), static_cast<size_t>(sample.size())) !=
        0)
        return {};
    // Must precede the query, as uchardet settles its verdict here. The name belongs to the
    // detector and is copied before that is deleted.
    uchardet_data_end(detector.get());
    return QString::fromLatin1(uchardet_get_charset(detector.get()));
}

bool CharsetDetector::IsMultiByte(const QString& charset) {
    static const QSet<QString> multiByte{"UTF-8",       "BIG5",        "EUC-TW",    "GB18030",
                                         "HZ-GB-2312",  "ISO-2022-CN", "EUC-KR",    "UHC",
                                         "ISO-2022-KR", "EUC-JP",      "SHIFT_JIS", "ISO-2022-JP",
                                         "UTF-16LE",    "UTF-16BE",    "UTF-32LE",  "UTF-32BE"};
    // The set is in capitals, so the name is raised to match whatever its case.
    return multiByte.contains(charset.toUpper());
}

} // namespace tavora
