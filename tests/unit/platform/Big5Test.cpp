/*
 * Encodes and decodes Big5, checking bytes, text and success flag. Encoding reports a loss through
 * the flag and still returns a result with question marks, whereas decoding marks a cut-off
 * character inside the returned text.
 */
#include "platform/Big5.h"

#include <gtest/gtest.h>

namespace tavora {
namespace {

TEST(Big5, TraditionalChineseRoundTrips) {
    const QString text = QStringLiteral("看電影學英文：「羅馬假期」第3句。Roman Holiday");
    bool ok = false;
    const QByteArray big5 = UnicodeToBig5(text, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(big5.left(2), QByteArray("\xac\xdd")); // 看
    EXPECT_TRUE(IsBig5LeadByte(static_cast<unsigned char>(big5[0])));
    EXPECT_FALSE(IsBig5LeadByte('R'));
    EXPECT_EQ(Big5ToUnicode(big5), text);
}

TEST(Big5, UnencodableCharactersBecomeOneQuestionMarkEach) {
    struct Case {
        QString text;
        QByteArray expected;
    };
    // An emoji is two UTF-16 units but must give one mark, so two of them give two marks, not
    // four.
    const Case cases[] = {
        {QStringLiteral("A😀中"), QByteArray("A?\xa4\xa4")},
        {QStringLiteral("한국"), QByteArray("??")},
        {QStringLiteral("😀😀"), QByteArray("??")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Starts as true, the opposite of the expected value, so the check below fails unless the
        // call clears it.
        bool ok = true;
        EXPECT_EQ(UnicodeToBig5(c.text, &ok), c.expected);
        EXPECT_FALSE(ok);
    }
}

TEST(Big5, CutOffCharacterDecodesToReplacementCharacter) {
    struct Case {
        QByteArray big5;
        QString expected;
    };
    // In a4 a4 a4 the first two bytes pair up as 中 and the third has no partner.
    const Case cases[] = {
        {QByteArray("A\xa4"), QStringLiteral("A\uFFFD")},
        {QByteArray("\xa4\xa4\xa4"), QStringLiteral("中\uFFFD")},
        // The second byte of 許 is a backslash; the character is whole.
        {QByteArray("\xb3\x5c"), QStringLiteral("許")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.big5.toHex().toStdString());
        EXPECT_EQ(Big5ToUnicode(c.big5), c.expected);
    }
}

} // namespace
} // namespace tavora
