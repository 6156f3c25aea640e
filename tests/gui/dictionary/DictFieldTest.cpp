// Layout of dictionary entries in a text field, with every byte 10 pixels wide.
#include "dictionary/DictField.h"

#include "FixedMeasurer.h"
#include "study/MLField.h"

#include <QTest>
#include <memory>
#include <vector>

using namespace tavora;

namespace {

// Fits exactly the font size MakeField sets, so a line's Bottom is its Top plus 15 and the next
// meaning line starts 16 lower.
constexpr int kLineHeight = 16;
constexpr int kByteWidth = 10;

// What a test states about one run. Right and Bottom are left out because CompareRuns derives them
// from the text's length and the two constants above.
struct ExpectedRun {
    QByteArray text;
    int left;
    int top;
};

// A field 400 pixels wide with a 16-pixel font in blue.
std::unique_ptr<TMLField> MakeField(int width = 400) {
    // The measurer factory takes real font metrics out of the layout, so the pixel positions in
    // these tests do not depend on the fonts installed. Blue differs from the black and red of the
    // dictionary's own runs, which shows the runs that take the field's colour.
    auto field = std::make_unique<TMLField>();
    field->SetMeasurerFactory([](const QFont&) { return std::make_unique<FixedMeasurer>(); });
    QFont font("DejaVu Sans");
    font.setPixelSize(kLineHeight);
    field->setFont(font);
    field->SetFontColor(Qt::blue);
    field->resize(width, 300);
    return field;
}

// A run is a pointer and a length into text held elsewhere and need not end in a zero byte, so
// exactly Len bytes are copied.
QByteArray RunText(const TextRun& run) {
    return QByteArray(run.Text, run.Len);
}

QList<QByteArray> RunTexts(const TMLField& field) {
    QList<QByteArray> texts;
    for (const TextRun& run : field.Runs())
        texts << RunText(run);
    return texts;
}

// Left, Top, Right and Bottom are inclusive: "watch" at 0, 0 covers 0 to 49 across and 0 to 15
// down. The count is compared first so that the loop cannot index past the field's runs. A failed
// check leaves only this helper, and the calling test goes on.
void CompareRuns(const TMLField& field, const std::vector<ExpectedRun>& expected) {
    QCOMPARE(RunTexts(field).size(), qsizetype(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TextRun& run = field.Runs()[i];
        QCOMPARE(RunText(run), expected[i].text);
        QCOMPARE(run.Left, expected[i].left);
        QCOMPARE(run.Top, expected[i].top);
        QCOMPARE(run.Bottom, expected[i].top + kLineHeight - 1);
        QCOMPARE(run.Right - run.Left, expected[i].text.size() * kByteWidth - 1);
    }
}

} // namespace

class DictFieldTest : public QObject {
    Q_OBJECT
private slots:
    void twoSensesLayOutLineByLine() {
        const auto field = MakeField();
        TDictField dict;
        // Byte 1 parts the senses; within a sense, byte 2 parts label, transcription and meaning.
        // The first sense gives "<n>", "[w@tS]" and "one meaning", and the second starts again 6
        // below the last meaning line: 38 + 16 + 6 = 60.
        dict.Show(*field, QByteArray("n\x02w@tS\x02one meaning\x01v\x02wAtS\x02two"), "watch");
        QCOMPARE(dict.SenseCount(), 2);
        // Label 1 at 16 + 6; its transcription 16 right of the label's right edge (29), 4 up.
        CompareRuns(*field, {{"watch", 0, 0},
                             {"<n>", 0, 22},
                             {"[w@tS]", 29 + 16, 18},
                             {"one meaning", 0, 38},
                             {"<v>", 0, 60},
                             {"[wAtS]", 29 + 16, 56},
                             {"two", 0, 76}});

        const std::span<const TextRun> runs = field->Runs();
        QCOMPARE(runs[0].Color, QColor(Qt::black));
        // Labels and meanings carry no font of their own and take the field's colour.
        for (const int i : {1, 3, 4, 6}) {
            QCOMPARE(runs[i].Color, QColor(Qt::blue));
            QVERIFY(!runs[i].Font);
        }
        // Transcriptions bring their own font, 16 + 5 = 21 pixels high, and their colour is read
        // from that font entry, not from the run.
        for (const int i : {2, 5}) {
            QVERIFY(runs[i].Font);
            QCOMPARE(runs[i].Font->Font.family(), QString("RORozizer"));
            QCOMPARE(runs[i].Font->Font.pixelSize(), kLineHeight + 5);
            QCOMPARE(runs[i].Font->Color, QColor(Qt::red));
        }
    }

    void coloursAreTheObjectsOwn() {
        const auto field = MakeField();
        TDictField dict;
        // Both colours are set before Show, which lays the runs out with them: run 0 is the word,
        // run 2 the transcription.
        dict.WordColor = Qt::white;
        dict.PhoneticColor = QColor(0, 255, 255);
        dict.Show(*field, "n\x02wAtS\x02m", "watch");
        QCOMPARE(field->Runs()[0].Color, QColor(Qt::white));
        QCOMPARE(field->Runs()[2].Font->Color, QColor(0, 255, 255));
    }

    // A transcription of fewer than two bytes is replaced by two dots; "xy" is the shortest one
    // shown as it stands.
    void shortTranscriptionsShowTwoDots_data() {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("empty") << QByteArray("n\x02\x02m") << QByteArray("[..]");
        QTest::newRow("one byte") << QByteArray("n\x02x\x02m") << QByteArray("[..]");
        QTest::newRow("two bytes") << QByteArray("n\x02xy\x02m") << QByteArray("[xy]");
    }
    void shortTranscriptionsShowTwoDots() {
        QFETCH(QByteArray, entry);
        QFETCH(QByteArray, shown);
        const auto field = MakeField();
        TDictField dict;
        dict.Show(*field, entry, "w");
        QCOMPARE(RunTexts(*field), (QList<QByteArray>{"w", "<n>", shown, "m"}));
    }

    void meaningLinesSplitAtCrLfAndWrap() {
        const auto field = MakeField(100);
        TDictField dict;
        // At 100 pixels a line holds ten bytes, so "two three " just fits with its blank and
        // "four" wraps. The closing CR LF adds no empty run after it.
        dict.Show(*field, "n\x02xy\x02one\r\ntwo three four\r\n", "w");
        CompareRuns(*field, {{"w", 0, 0},
                             {"<n>", 0, 22},
                             {"[xy]", 29 + 16, 18},
                             {"one", 0, 38},
                             {"two three ", 0, 54},
                             {"four", 0, 70}});
        // A wider field takes the words back onto one line.
        field->resize(300, 300);
        // Layout works from the entry kept since Show, so a new width needs no second Show. "two
        // three four" takes 140 of the 300 pixels.
        dict.Layout(*field);
        QCOMPARE(RunTexts(*field),
                 (QList<QByteArray>{"w", "<n>", "[xy]", "one", "two three four"}));
    }

    // Reading stops at the first sense without both its bytes 2, and nothing after it is shown,
    // even if it is well formed. The word itself stays, also when no sense is complete, unlike the
    // empty entries further down.
    void malformedEntriesKeepTheCompleteSensesBeforeTheFault_data() {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QList<QByteArray>>("runs");
        QTest::addColumn<int>("senses");
        const QByteArray good("n\x02xy\x02m");
        QTest::newRow("starts with byte 1")
            << QByteArray("\x01" + good) << QList<QByteArray>{"w"} << 0;
        QTest::newRow("no byte 2") << QByteArray("just text") << QList<QByteArray>{"w"} << 0;
        QTest::newRow("one byte 2 only") << QByteArray("n\x02xy") << QList<QByteArray>{"w"} << 0;
        // The complete sense after the broken one must not be picked up again, so the count stays
        // 1, not 2.
        QTest::newRow("second sense lacks its second byte 2")
            << QByteArray(good + "\x01v\x02xy\x01" + good)
            << QList<QByteArray>{"w", "<n>", "[xy]", "m"} << 1;
        QTest::newRow("second sense has no byte 2")
            << QByteArray(good +
                          "\x01"
                          "v"
                          "\x01" +
                          good)
            << QList<QByteArray>{"w", "<n>", "[xy]", "m"} << 1;
        QTest::newRow("ends with byte 1")
            << QByteArray(good + "\x01") << QList<QByteArray>{"w", "<n>", "[xy]", "m"} << 1;
        // The length is given because a QByteArray made from a bare literal would stop at the
        // leading zero byte and lose the sense this row needs behind it.
        QTest::newRow("zero byte ends the entry")
            << QByteArray(good + QByteArray("\0\x01v\x02xy\x02m", 8))
            << QList<QByteArray>{"w", "<n>", "[xy]", "m"} << 1;
    }
    void malformedEntriesKeepTheCompleteSensesBeforeTheFault() {
        QFETCH(QByteArray, entry);
        QFETCH(QList<QByteArray>, runs);
        QFETCH(int, senses);
        const auto field = MakeField();
        TDictField dict;
        dict.Show(*field, entry, "w");
        QCOMPARE(RunTexts(*field), runs);
        QCOMPARE(dict.SenseCount(), senses);
    }

    void emptyEntryEmptiesTheField_data() {
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("null") << QByteArray();
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("zero byte first") << QByteArray("\0n\x02xy\x02m", 8);
    }
    // With no entry even the word is not shown, and the field's earlier text goes too. A later
    // Layout must also cope with having nothing to lay out.
    void emptyEntryEmptiesTheField() {
        QFETCH(QByteArray, entry);
        const auto field = MakeField();
        field->SetText("old text");
        TDictField dict;
        dict.Show(*field, entry, "w");
        QCOMPARE(field->RunCount(), 0);
        QCOMPARE(dict.SenseCount(), 0);
        dict.Layout(*field);
        QCOMPARE(field->RunCount(), 0);
    }

    // The entry is a slice of a larger text with no zero byte after it.
    void readsNoFurtherThanTheGivenSize() {
        static const char text[] = "n\x02xy\x02meaningXYZ\x01v\x02xy\x02more";
        // Five bytes of "n", "xy" and separators plus the seven of "meaning" make 12. fromRawData
        // copies nothing, so "XYZ" really follows in memory, and a reader looking for a zero byte
        // would show it.
        const QByteArray slice = QByteArray::fromRawData(text, 12); // up to "meaning"
        const auto field = MakeField();
        TDictField dict;
        dict.Show(*field, slice, QByteArray::fromRawData("wordXYZ", 4));
        QCOMPARE(RunTexts(*field), (QList<QByteArray>{"word", "<n>", "[xy]", "meaning"}));
    }

    void veryLongEntryIsLaidOutWhole() {
        QByteArray meaning;
        // "word " is five bytes, so the loop ends at exactly 102400 bytes after 20480 rounds.
        while (meaning.size() < 100 * 1024)
            meaning += "word ";
        meaning += "end";
        const auto field = MakeField();
        TDictField dict;
        dict.Show(*field, "n\x02xy\x02" + meaning, "w");
        QCOMPARE(dict.SenseCount(), 1);
        QByteArray laidOut;
        // Runs 0 to 2 are the word, its label and its transcription; the meaning starts at run 3.
        for (int i = 3; i < field->RunCount(); ++i)
            laidOut += RunText(field->Runs()[i]);
        // Only blanks that wrapping carried to the start of a line are left out.
        QCOMPARE(laidOut.replace(" ", ""), QByteArray(meaning).replace(" ", ""));
        // The replace above changed laidOut in place, so the closing "word end" is now "wordend".
        // Finding it shows that the tail was not cut off.
        QVERIFY(laidOut.endsWith("wordend"));
        // One run for each line: run 3 stands at 38, so the last run, number RunCount - 1, stands
        // RunCount - 4 lines lower.
        QCOMPARE(field->Runs().back().Top, 38 + (field->RunCount() - 4) * kLineHeight);
    }

    // The field refers to the entry's text: when the entry goes, the field must not keep it.
    void droppingTheEntryEmptiesItsField() {
        const auto field = MakeField();
        {
            // The inner block ends while the field still lives, so the check after it sees what
            // destroying the TDictField does. The second Show refills the field after ClearEntry,
            // or the destructor would have nothing to empty.
            TDictField dict;
            dict.Show(*field, "n\x02xy\x02m", "w");
            QCOMPARE(field->RunCount(), 4);
            dict.ClearEntry();
            QCOMPARE(field->RunCount(), 0);
            dict.Show(*field, "n\x02xy\x02m", "w");
        }
        QCOMPARE(field->RunCount(), 0);

        // A field refilled by someone else keeps its own text.
        TDictField dict;
        // The field now holds text that did not come from this entry, so ClearEntry has to tell
        // its own runs from others before emptying anything.
        dict.Show(*field, "n\x02xy\x02m", "w");
        field->SetText("own");
        dict.ClearEntry();
        QCOMPARE(RunTexts(*field), QList<QByteArray>{"own"});
    }
};

QTEST_MAIN(DictFieldTest)
#include "DictFieldTest.moc"
