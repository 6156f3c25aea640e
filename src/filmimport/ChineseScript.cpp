/*
 * Judges a text's script by counting characters that OpenCC's tables would change, and converts to
 * Traditional with OpenCC's converter. Tables and converter are static, loaded on first use and
 * then kept.
 */
#include "filmimport/ChineseScript.h"

#include "filmimport/OpenCcTable.h"

#include <QFile>
#include <opencc/SimpleConverter.hpp>

namespace tavora {
namespace {

// A character the table changes into something else only, never into itself.
bool ChangedBy(const OpenCcTable& table, const QString& character) {
    // A character that may also stay as it is proves nothing about the script, so it does not
    // count.
    const QStringList values = table.Values(character);
    return !values.isEmpty() && !values.contains(character);
}

} // namespace

bool ChineseScript::IsSimplified(const QString& text) {
    static const OpenCcTable simplifiedOnly("STCharacters.ocd2");
    static const OpenCcTable traditionalOnly("TSCharacters.ocd2");
    qsizetype simplified = 0;
    qsizetype traditional = 0;
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x2E80) // below the CJK blocks
            continue;
        const QString character = QString::fromUcs4(&c, 1);
        simplified += ChangedBy(simplifiedOnly, character) ? 1 : 0;
        traditional += ChangedBy(traditionalOnly, character) ? 1 : 0;
    }
    // Characters common to both scripts add to neither count; a tie, or a text without Chinese, is
    // not Simplified.
    return simplified > traditional;
}

QString ChineseScript::ToTraditional(const QString& text) {
    static const opencc::SimpleConverter converter(
        QFile::encodeName(OpenCcDataDir() + QStringLiteral("/s2twp.json")).toStdString());
    // OpenCC works on UTF-8, which toStdString yields.
    return QString::fromStdString(converter.Convert(text.toStdString()));
}

} // namespace tavora
