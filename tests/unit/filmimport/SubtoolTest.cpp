#include "TestSupport.h"
#include "filmimport/CuePairer.h"
#include "filmimport/SrtReader.h"
#include "platform/Big5.h"
#include "study/SubTitle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavora {
namespace {

SrtCue Cue(int number, double start, double end, const QString& text = {}) {
    return SrtCue{number, start, end, text.isEmpty() ? QStringList() : QStringList{text}};
}

TEST(SrtReader, ReadsTheCommonSpellingsOfSrt) {
    struct Case {
        const char* name;
        QByteArray data;
    };
    const Case cases[] = {
        {"BOM and CR LF", "\xEF\xBB\xBF"
                          "1\r\n00:00:01,500 --> 00:00:02,000\r\nOne\r\nline two\r\n\r\n"
                          "2\r\n101:02:03,004 --> 101:02:04,000\r\nTwo\r\n"},
        {"LF, extra blank lines, dots, position hints, no final newline",
         "\n1\n00:00:01.500 --> 00:00:02.000  X1:10 X2:20\nOne\nline two\n\n\n\n"
         "2\n101:02:03,004 --> 101:02:04,000\nTwo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<SrtCue> cues = SrtReader::Parse(c.data, QStringLiteral("x.srt"));
        ASSERT_EQ(cues.size(), 2);
        EXPECT_EQ(cues[0].number, 1);
        EXPECT_DOUBLE_EQ(cues[0].start, 1.5);
        EXPECT_DOUBLE_EQ(cues[0].end, 2.0);
        EXPECT_EQ(cues[0].lines, (QStringList{"One", "line two"}));
        EXPECT_EQ(cues[1].number, 2);
        EXPECT_DOUBLE_EQ(cues[1].start, 101 * 3600 + 2 * 60 + 3.004);
        EXPECT_EQ(cues[1].lines, QStringList{"Two"});
    }
}

TEST(SrtReader, MalformedInputNamesFileAndLine) {
    const std::pair<QByteArray, const char*> cases[] = {
        {"1\n00:00:01,000 -> 00:00:02,000\nx\n", "bad.srt:2:"},
        {"1\n00:00:01,000 --> 00:00:02,000\nok\n\nx\n", "bad.srt:5:"},
        {"1\n00:00:03,000 --> 00:00:02,000\nx\n", "bad.srt:2:"},
        {"1\n00:61:01,000 --> 00:62:02,000\nx\n", "bad.srt:2:"},
        {"1\n00:00:01,000 --> 00:00:02,000\n\xff\xfe\n", "bad.srt:3:"},
        {QByteArray("1\n00:00:01,000 --> 00:00:02,000\na\0b\n", 37), "bad.srt:3:"},
        {"\n\n7\n", "bad.srt:4:"},
    };
    for (const auto& [data, where] : cases) {
        SCOPED_TRACE(where);
        try {
            SrtReader::Parse(data, QStringLiteral("bad.srt"));
            ADD_FAILURE() << "accepted";
        } catch (const SrtError& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QLatin1String(where)))
                << error.what();
        }
    }
}

TEST(CuePairer, ChineseCueJoinsTheEnglishCueItOverlapsMost) {
    const QList<PairedSentence> sentences =
        CuePairer::Pair({Cue(1, 0, 2), Cue(2, 2, 4)}, {Cue(1, 1.5, 3.5), Cue(2, 0.5, 1.5)});
    ASSERT_EQ(sentences.size(), 2);
    EXPECT_EQ(sentences[0].start, 0);
    ASSERT_EQ(sentences[0].chinese.size(), 1);
    EXPECT_EQ(sentences[0].chinese[0].number, 2);
    EXPECT_EQ(sentences[1].start, 2); // the English cue's start, not the Chinese one's
    ASSERT_EQ(sentences[1].chinese.size(), 1);
    EXPECT_EQ(sentences[1].chinese[0].number, 1);
}

TEST(CuePairer, EqualOverlapGoesToTheEarlierEnglishCue) {
    const QList<PairedSentence> sentences =
        CuePairer::Pair({Cue(2, 2, 4), Cue(1, 0, 2)}, {Cue(1, 1, 3)});
    ASSERT_EQ(sentences.size(), 2);
    EXPECT_EQ(sentences[0].english->number, 1);
    EXPECT_EQ(sentences[0].chinese.size(), 1);
    EXPECT_TRUE(sentences[1].chinese.isEmpty());
}

TEST(CuePairer, SeveralChineseCuesOfOneEnglishCueStayInTimeOrder) {
    const QList<PairedSentence> sentences =
        CuePairer::Pair({Cue(1, 0, 4)}, {Cue(2, 2, 4), Cue(1, 0, 2)});
    ASSERT_EQ(sentences.size(), 1);
    ASSERT_EQ(sentences[0].chinese.size(), 2);
    EXPECT_EQ(sentences[0].chinese[0].number, 1);
    EXPECT_EQ(sentences[0].chinese[1].number, 2);
}

TEST(CuePairer, CuesWithoutPartnerBecomeSentencesOfTheirOwn) {
    // Touching is not overlapping.
    const QList<PairedSentence> sentences =
        CuePairer::Pair({Cue(1, 5, 6), Cue(2, 0, 2)}, {Cue(1, 2, 3), Cue(2, 9, 9)});
    ASSERT_EQ(sentences.size(), 4);
    const double starts[] = {0, 2, 5, 9};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sentences[i].start, starts[i]);
        EXPECT_EQ(sentences[i].english.has_value(), i == 0 || i == 2);
        EXPECT_EQ(sentences[i].chinese.isEmpty(), i == 0 || i == 2);
    }
}

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun RunSubtool(const QStringList& args) {
    const test::ToolRun run = test::RunTool(QStringLiteral("subtool"), args);
    return {run.exitCode, QString::fromUtf8(run.out), QString::fromUtf8(run.err)};
}

QString Fixture(const char* name) {
    return test::FixturePath(QStringLiteral("subtitle/") + QString::fromLatin1(name));
}

class Subtool : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    ToolRun ImportPair(const QString& english, const QString& chinese) {
        return RunSubtool({"import", "--english", english, "--chinese", chinese, "--out", base});
    }

    QString WriteFile(const char* name, const QByteArray& data) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            ADD_FAILURE() << "cannot write " << name;
        return path;
    }

    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("film"));
};

TEST_F(Subtool, ImportThenDumpGivesThePairedTimeline) {
    const ToolRun import = ImportPair(Fixture("pair_en.srt"), Fixture("pair_zh.srt"));
    ASSERT_EQ(import.exitCode, 0) << import.err.toStdString();
    EXPECT_EQ(import.err,
              QStringLiteral("subtool: pair_en.srt cue 4: \"✓\" (U+2713) is not in Windows-1252, "
                             "written as \"?\"\n"
                             "subtool: pair_zh.srt cue 5: \"😀\" (U+1F600) is not in Big5, "
                             "written as \"?\"\n"));

    const ToolRun dump = RunSubtool({"dump", base});
    ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    EXPECT_EQ(dump.out, QStringLiteral("1.000\tGood morning. / Café au lait, please.\t早安。\n"
                                       "4.000\tHow much is it?\t多少錢？ / 五十元。\n"
                                       "7.000\tThank you.\t\n"
                                       "9.000\t\t（音樂）\n"
                                       "12.500\tBye ?\t再見 ?\n"));
    EXPECT_TRUE(dump.err.isEmpty());
}

TEST_F(Subtool, ImportWritesWindows1252AndBig5Bytes) {
    ASSERT_EQ(ImportPair(Fixture("pair_en.srt"), Fixture("pair_zh.srt")).exitCode, 0);
    TSubTitle subtitle;
    subtitle.Open(base);
    ASSERT_EQ(subtitle.Load(), 5);
    EXPECT_EQ(subtitle.Entries()[2].ChiOffset, -1);
    EXPECT_EQ(subtitle.Entries()[3].EngOffset, -1);
    double start = 0;
    QByteArray english, chinese;
    ASSERT_TRUE(subtitle.GetSentence(0, start, english, chinese));
    EXPECT_EQ(english, "Good morning.\r\nCaf\xe9 au lait, please.");
    EXPECT_EQ(chinese, UnicodeToBig5(QStringLiteral("早安。")));
    EXPECT_EQ(chinese.size(), 6);
}

TEST_F(Subtool, MalformedInputWritesNothing) {
    const QString good = Fixture("pair_en.srt");
    const QString bad = WriteFile("bad_zh.srt", "1\n00:00:01,000 --> 00:00:02,000\n好\n\n"
                                                "2\n00:00:03,000 --> 00:00:0X,000\n壞\n");
    const ToolRun run = ImportPair(good, bad);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("subtool: ") + bad + QStringLiteral(":6: ")))
        << run.err.toStdString();
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"bad_zh.srt"});
}

TEST_F(Subtool, FailedImportLeavesEarlierFilesAlone) {
    ASSERT_EQ(ImportPair(Fixture("pair_en.srt"), Fixture("pair_zh.srt")).exitCode, 0);
    const QString before = RunSubtool({"dump", base}).out;
    const QString bad = WriteFile("bad.srt", "1\n00:00:01,000\n");
    EXPECT_EQ(ImportPair(bad, Fixture("pair_zh.srt")).exitCode, 1);
    EXPECT_EQ(RunSubtool({"dump", base}).out, before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

TEST_F(Subtool, CommandLineMistakesFailWithOneLine) {
    const QStringList cases[] = {
        {},
        {"frobnicate"},
        {"import", "--english", "a.srt"},
        {"import", "--english", "a.srt", "--chinese", "b.srt", "--out"},
        {"dump"},
        {"dump", base}, // no such files
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolRun run = RunSubtool(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.startsWith(QLatin1String("subtool: ")));
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1);
    }
    const ToolRun help = RunSubtool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QLatin1String("import --english")));
}

} // namespace
} // namespace tavora
