// The phonetic font the build makes, and how the program makes it available.
#include "dictionary/PhoneticFont.h"

#include "dictionary/PhoneticCode.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainterPath>
#include <QRawFont>
#include <QTest>

using namespace tavora;

namespace {

// Serves twice: as a valid font that lacks the wanted family, and as the source of the reference
// outlines.
const QString kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Gives an empty path unless the text maps to exactly one glyph. Two empty paths compare equal, so
// a caller should check for emptiness before it trusts a match.
QPainterPath Outline(const QRawFont& font, const QString& text) {
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    return glyphs.size() == 1 ? font.pathForGlyph(glyphs[0]) : QPainterPath();
}

} // namespace

class PhoneticFontTest : public QObject {
    Q_OBJECT
private slots:
    // Runs first, while the family is not known yet.
    void fileThatAddsNoRORozizerSaysSo() {
        for (const QString& file : {QString("/nonexistent/mlphon.ttf"), kDejaVu}) {
            QStringList messages;
            QVERIFY(!InstallPhoneticFont([&](const QString& text) { messages << text; }, file));
            QCOMPARE(messages, QStringList{"Cannot Add font"});
        }
        // Holds only while no earlier test has added the font, because application fonts stay
        // registered for the whole process. Qt Test runs the slots in the order of their
        // declaration.
        QVERIFY(!QFontDatabase::families().contains("RORozizer"));
    }

    void builtFontIsAddedOnce() {
        QStringList messages;
        const auto box = [&](const QString& text) { messages << text; };
        QVERIFY(InstallPhoneticFont(box, PhoneticFontFile()));
        QVERIFY(QFontDatabase::families().contains("RORozizer"));
        // QFontInfo reports the family actually matched, so a silent substitute would show up
        // here.
        QCOMPARE(QFontInfo(QFont("RORozizer")).family(), QString("RORozizer"));
        // Known now: the file is not even looked at.
        QVERIFY(InstallPhoneticFont(box, "/nonexistent/mlphon.ttf"));
        QVERIFY(messages.isEmpty());
    }

    void codesDrawTheirSymbolsAndPunctuationItself() {
        // Loaded straight from the file, independent of the registered fonts. Both fonts use size
        // 64, since outlines are comparable only at the same scale.
        const QRawFont phonetic(PhoneticFontFile(), 64);
        const QRawFont dejavu(kDejaVu, 64);
        QVERIFY(phonetic.isValid());
        QCOMPARE(phonetic.familyName(), QString("RORozizer"));
        int changed = 0;
        for (const PhoneticSymbol& symbol : PhoneticCodeTable()) {
            const QString code(QLatin1Char(symbol.code));
            const QString kk = QString::fromUtf8(symbol.kk);
            const QPainterPath drawn = Outline(phonetic, code);
            QVERIFY2(!drawn.isEmpty(), qPrintable(code));
            QVERIFY2(drawn == Outline(dejavu, kk), qPrintable(code));
            // Some symbols look like their code (the grave accent, for one).
            changed += drawn != Outline(dejavu, code) ? 1 : 0;
        }
        // Guards against a font that merely repeats the ordinary characters: at least 15 codes
        // must look different from the character they are stored as.
        QVERIFY(changed >= 15);
        for (const char* own : {"[", "]", "."})
            QVERIFY(Outline(phonetic, own) == Outline(dejavu, own));
    }
};

QTEST_MAIN(PhoneticFontTest)
#include "PhoneticFontTest.moc"
