// The learner's words marked in the subtitle panel's English sentence, drawn on the real font.
#include "study/WordMarks.h"

#include "WidgetLookup.h"
#include "study/ChineseBand.h"
#include "study/HiddenWords.h"
#include "study/MLField.h"
#include "study/SubtitlePanel.h"
#include "study/SubtitleTicker.h"

#include <QImage>
#include <QTest>
#include <set>
#include <string>

using namespace tavora;

namespace {

const QByteArray Sentence = "I like apples and pears, but she doesn't.\r\nWe'll see them later";

WordStatusOf Statuses(std::map<std::string, WordStatus> statuses) {
    return [statuses = std::move(statuses)](std::string_view word) -> std::optional<WordStatus> {
        const auto found = statuses.find(std::string(word));
        return found == statuses.end() ? std::nullopt : std::optional(found->second);
    };
}

// The panel as the play window shows it, wide enough for the sentence's two lines.
struct Rig {
    QWidget window;
    TSubtitlePanel* panel = new TSubtitlePanel(&window);
    TMLField* field = test::Child<TMLField>(panel, "lblSubTitle");

    Rig() {
        window.resize(480, TSubtitlePanel::DesignHeight);
        panel->setGeometry(0, 0, 480, TSubtitlePanel::DesignHeight);
        window.show();
        panel->ShowEnglish(Sentence);
    }

    QImage Shot() const { return field->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The pixel columns of the field that the marks of the line cover.
    std::set<int> MarkedColumns() const {
        std::set<int> columns;
        for (const RunMark& mark : field->Marks())
            for (int x = mark.Left; x < mark.Right; ++x)
                columns.insert(field->Runs()[mark.Run].Left + x);
        return columns;
    }
};

// For a look at the marks: the panel saved into $TAVORA_TEST_SHOTS when it is set.
void SaveShot(QWidget& panel, const QString& name) {
    if (const QString folder = qEnvironmentVariable("TAVORA_TEST_SHOTS"); !folder.isEmpty())
        panel.grab().save(folder + '/' + name);
}

bool IsLearningColour(QRgb pixel) {
    const QColor colour(pixel);
    // Antialiased edges blend into the background; the strokes' cores are the colour itself.
    return colour.blue() > 150 && colour.red() < 60 && colour.green() < 120;
}

} // namespace

class WordMarksTest : public QObject {
    Q_OBJECT

private slots:
    void init() { Study.Reset(); }

    // The colour changes no pixel's place: with and without marks the same pixels carry ink,
    // and outside the marked words every pixel is the same.
    void colouredWordsStayWhereTheyWere() {
        Rig rig;
        const QImage plain = rig.Shot();
        rig.panel->SetWordMarks(WordMarker(
            Statuses({{"like", WordStatus::Learning}, {"see", WordStatus::New}}), false));
        QCOMPARE(rig.field->Marks().size(), size_t(2));
        const QImage marked = rig.Shot();
        SaveShot(*rig.panel, "coloured-words.png");

        const std::set<int> columns = rig.MarkedColumns();
        const QRgb background = plain.pixel(0, 0);
        int learningPixels = 0;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                const bool inMark = columns.count(x) > 0;
                if (!inMark)
                    QCOMPARE(marked.pixel(x, y), plain.pixel(x, y));
                QCOMPARE(marked.pixel(x, y) != background, plain.pixel(x, y) != background);
                if (IsLearningColour(marked.pixel(x, y))) {
                    QVERIFY2(inMark, qPrintable(QStringLiteral("x %1").arg(x)));
                    ++learningPixels;
                }
            }
        }
        QVERIFY(learningPixels > 20);
    }

    // The underline goes under every word not known, the letters untouched.
    void underlineMarksTheWordsNotKnown() {
        Rig rig;
        const QImage plain = rig.Shot();
        rig.panel->SetWordMarks(WordMarker(Statuses({{"I", WordStatus::Known}}), true));
        // Every word but "I": like apples and pears but she doesn't, We'll see them later.
        QCOMPARE(rig.field->Marks().size(), size_t(11));
        const QImage marked = rig.Shot();
        SaveShot(*rig.panel, "underlined-words.png");
        const std::set<int> columns = rig.MarkedColumns();
        int underlined = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                if (marked.pixel(x, y) == plain.pixel(x, y))
                    continue;
                QVERIFY2(columns.count(x) > 0, qPrintable(QStringLiteral("x %1").arg(x)));
                ++underlined;
            }
        QVERIFY(underlined > 100);
    }

    // Setting marks shows them on the line on display; an empty function takes them away, and
    // the next sentence is marked as it comes.
    void marksFollowTheSettingAndTheSentence() {
        Rig rig;
        QVERIFY(rig.field->Marks().empty());
        rig.panel->SetWordMarks(WordMarker(Statuses({{"pears", WordStatus::Learning}}), false));
        QCOMPARE(rig.field->Marks().size(), size_t(1));
        rig.panel->ShowEnglish("No pears here, pears there");
        QCOMPARE(rig.field->Marks().size(), size_t(2));
        rig.panel->SetWordMarks(WordMarker());
        QVERIFY(rig.field->Marks().empty());
        rig.panel->ShowEnglish(Sentence);
        QVERIFY(rig.field->Marks().empty());
    }

    // In hidden-word practice only the words on the screen are looked up and marked: a hidden
    // word is neither asked about nor marked, whatever the learner keeps.
    void hiddenWordsAreNotRevealed() {
        Rig rig;
        Study.HidePercent = 75;
        Study.HideUnit = HideWholeWords;
        std::vector<std::string> asked;
        rig.panel->SetWordMarks(WordMarker(
            [&asked](std::string_view word) {
                asked.emplace_back(word);
                return std::optional(WordStatus::Learning);
            },
            true));
        TChineseBand band;
        asked.clear();
        rig.panel->ShowSentence(ShownSentence{0, Sentence, {}}, true, band);
        QByteArray shown;
        for (const TextRun& run : rig.field->Runs())
            shown += QByteArray(run.Text, run.Len) + ' ';
        QVERIFY2(shown.contains("____"), shown.constData());
        QVERIFY(!asked.empty());
        QCOMPARE(rig.field->Marks().size(), asked.size());
        for (const std::string& word : asked)
            QVERIFY2(word.find('_') == std::string::npos, word.c_str());
    }
};

QTEST_MAIN(WordMarksTest)
#include "WordMarksTest.moc"
