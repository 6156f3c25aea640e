/*
 * Checks the table that pairs one-byte phonetic codes with KK symbols, and the two conversions
 * between them. The first test requires every code and symbol to be unique; without that, the
 * round trip in the second could not return each code unchanged. The last test compares the table
 * in order with a tab-separated file whose path is compiled in as KK_CODE_TSV.
 */
#include "dictionary/PhoneticCode.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <set>

namespace tavora {
namespace {

TEST(PhoneticCodeTest, CodesAreDistinctPrintableAsciiThatLeavesTheEntrySeparatorsAlone) {
    std::set<char> codes;
    std::set<std::string> symbols;
    for (const PhoneticSymbol& s : PhoneticCodeTable()) {
        // Plain char may be signed. As unsigned char, a code of 0x80 or more stays large and fails
        // the upper bound instead of turning negative.
        const auto byte = static_cast<unsigned char>(s.code);
        EXPECT_GT(byte, 0x20) << s.kk;
        EXPECT_LT(byte, 0x7F) << s.kk;
        EXPECT_TRUE(s.code != '[' && s.code != ']') << "brackets frame the transcription";
        EXPECT_TRUE(codes.insert(s.code).second) << "code used twice: " << s.code;
        EXPECT_TRUE(symbols.insert(s.kk).second) << "symbol coded twice: " << s.kk;
    }
}

TEST(PhoneticCodeTest, RoundTripsEverySymbolAndConvertsWords) {
    std::string all;
    for (const PhoneticSymbol& s : PhoneticCodeTable())
        all += s.code;
    EXPECT_EQ(PhoneticFromUnicode(PhoneticToUnicode(all)), all);

    const struct {
        const char* code;
        const char* kk;
    } words[] = {{"wAtS", "wɑtʃ"},    {"@`baUt", "əˋbaʊt"}, {",Vnd3`st{nd", "ˏʌndɝˋstænd"},
                 {"`lItl=", "ˋlɪtl̩"}, {"`dZVdZ", "ˋdʒʌdʒ"}, {"TIN", "θɪŋ"}};
    for (const auto& w : words) {
        EXPECT_EQ(PhoneticToUnicode(w.code), QString::fromUtf8(w.kk));
        EXPECT_EQ(PhoneticFromUnicode(QString::fromUtf8(w.kk)), std::string(w.code));
    }
}

TEST(PhoneticCodeTest, UnknownInputIsKeptOrRefused) {
    EXPECT_EQ(PhoneticToUnicode("x["), QStringLiteral("x["));
    // The table holds codes below 0x7F only, so this byte has none and becomes U+FFFD. The way
    // back is stricter: one unknown symbol makes the whole result nullopt.
    EXPECT_EQ(PhoneticToUnicode("\xA4"), QString(QChar::ReplacementCharacter));
    EXPECT_EQ(PhoneticFromUnicode(QStringLiteral("ʔ")), std::nullopt);
}

TEST(PhoneticCodeTest, AgreesWithTheTableFileTheFontIsMadeFrom) {
    QFile file(QStringLiteral(KK_CODE_TSV));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // The first line is a heading, so line i pairs with table entry i - 1. Unequal counts must
    // stop the test here, or that index could run past the table.
    ASSERT_EQ(lines.size() - 1, static_cast<qsizetype>(PhoneticCodeTable().size()));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split('\t');
        ASSERT_GE(fields.size(), 2);
        const PhoneticSymbol& s = PhoneticCodeTable()[static_cast<size_t>(i - 1)];
        EXPECT_EQ(fields[0], QString(QLatin1Char(s.code)));
        EXPECT_EQ(fields[1], QString::fromUtf8(s.kk));
    }
}

} // namespace
} // namespace tavora
