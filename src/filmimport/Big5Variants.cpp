/*
 * Swaps characters that Big5 cannot hold for variants that it can. UnicodeToBig5's success flag
 * decides throughout: for the whole text first, then for each character and each candidate
 * variant.
 */
#include "filmimport/Big5Variants.h"

#include "filmimport/OpenCcTable.h"
#include "platform/Big5.h"

#include <array>

namespace tavora {
namespace {

bool InBig5(const QString& text) {
    bool ok = false;
    UnicodeToBig5(text, &ok);
    return ok;
}

QString Big5VariantOf(const QString& character) {
    static const std::array<OpenCcTable, 6> tables{
        OpenCcTable("TWVariantsRev.ocd2"), OpenCcTable("HKVariantsRev.ocd2"),
        OpenCcTable("JPVariantsRev.ocd2"), OpenCcTable("TWVariants.ocd2"),
        OpenCcTable("HKVariants.ocd2"),    OpenCcTable("JPVariants.ocd2")};
    // The order of the tables is the order of preference, as the first variant that fits Big5
    // wins.
    for (const OpenCcTable& table : tables)
        for (const QString& variant : table.Values(character))
            if (variant != character && InBig5(variant))
                return variant;
    return {};
}

} // namespace

QString Big5Variants::Apply(const QString& text) {
    if (InBig5(text))
        return text;
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is looked up as one character; a high surrogate at the very end is
        // taken alone.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        const QString variant = InBig5(character) ? QString() : Big5VariantOf(character);
        out += variant.isEmpty() ? character : variant;
        i += length;
    }
    return out;
}

} // namespace tavora
