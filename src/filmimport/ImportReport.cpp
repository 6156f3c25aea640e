/*
 * Builds the import message from the counts and warnings in the result, as up to two blocks with a
 * blank line between them. The block on replaced characters comes first and only when there are
 * warnings; the summary always follows, since its first sentence has no condition.
 */
#include "filmimport/ImportReport.h"

namespace tavora {
namespace {

constexpr int ShownReplacements = 10;

} // namespace

QString ImportReportText(const SubtitleImporter::Result& result) {
    QStringList parts;
    if (!result.warnings.isEmpty()) {
        QString replaced =
            QString("字幕中有 %1 個字元無法以 Big5 (英文為 Windows-1252) 表示, 已寫成 \"?\":\n")
                .arg(result.warnings.size());
        // The count above covers all warnings, but at most ten are listed. Twelve give ten lines
        // and a line with "…"; exactly ten give no "…".
        replaced += result.warnings.mid(0, ShownReplacements).join('\n');
        if (result.warnings.size() > ShownReplacements)
            replaced += "\n…";
        parts << replaced;
    }
    QStringList summary;
    summary << QString("英文句子 %1 句, 其中 %2 句有中文.")
                   .arg(result.englishSentences)
                   .arg(result.pairedSentences);
    if (result.madePlainCharacters > 0)
        summary << QString("英文字幕中有 %1 個字元已改為簡單寫法 (去掉重音, 引號、破折號等改為 "
                           "ASCII 字元, 例如 \"é\" 寫成 \"e\").")
                       .arg(result.madePlainCharacters);
    if (result.joinedCues > 0)
        summary << QString("%1 段接續前句的字幕已併入前句.").arg(result.joinedCues);
    if (result.convertedToTraditional)
        summary << "簡體中文已轉為繁體中文.";
    if (!result.englishEncoding.isEmpty())
        summary << QString("英文字幕以 %1 讀取.").arg(result.englishEncoding);
    if (!result.chineseEncoding.isEmpty())
        summary << QString("中文字幕以 %1 讀取.").arg(result.chineseEncoding);
    parts << summary.join('\n');
    return parts.join("\n\n");
}

} // namespace tavora
