/*
 * Follows subtitles from raw SubRip bytes to a stored timeline. SrtReader turns bytes into cues,
 * CuePairer joins English and Chinese cues by time, PlainEnglish simplifies the English letters,
 * and SubtitleImporter writes the .TCD, .STL and .CHI files. The reader, the pairer and the letter
 * changes are tested by direct calls; most of the rest runs the subtool program and compares its
 * exit code, its output and the files left in a temporary folder. Tests that dump or print a good
 * timeline must first import one or write its three files by hand.
 */
#include "CueSummary.h"
#include "FileSizeLimit.h"
#include "TestSupport.h"
#include "filmimport/CuePairer.h"
#include "filmimport/ImportReport.h"
#include "filmimport/PlainEnglish.h"
#include "filmimport/SrtReader.h"
#include "filmimport/SubtitleImporter.h"
#include "platform/Big5.h"
#include "study/SubTitle.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace tavora {
namespace {

// Without text the cue gets no lines at all, not one empty line. The pairing tests use that, since
// they look only at times and numbers.
SrtCue Cue(int number, double start, double end, const QString& text = {}) {
    return SrtCue{number, start, end, text.isEmpty() ? QStringList() : QStringList{text}};
}

using test::Summary;

QByteArray Utf16(const QString& text, QStringConverter::Encoding encoding) {
    // The byte-order mark is what lets the reader recognise UTF-16. Without it the zero bytes are
    // refused, as MalformedInputNamesFileAndLine shows.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

TEST(SrtReader, ReadsWhatPlayersRead) {
    struct Case {
        const char* name;
        QByteArray data;
        // Used only when the bytes have no byte-order mark and are not valid UTF-8. That is why
        // plain ASCII and empty data are reported as UTF-8 below, even with Big5 as the fallback.
        CodePage fallback;
        QStringList cues;
        const char* encoding;
    };
    // The second cue has three digits of hours: 101 * 3600 + 2 * 60 + 3.004 = 363723.004 seconds.
    const QString twoCues = QStringLiteral("1\n00:00:01,500 --> 00:00:02,000\nOne\nline two\n\n"
                                           "2\n101:02:03,004 --> 101:02:04,000\nTwo\n");
    const QStringList two{"1 1.500-2.000 One/line two", "2 363723.004-363724.000 Two"};
    // Some literals are split in the middle of a text because a hex escape takes in every hex
    // digit after it: "\x93Caf" in one piece would be read as a single, too large character. The
    // cases also fix when a number begins a cue: only when a time line follows it, so 1984 and 42
    // stay text while the 8 after "One" does not. Cues without numbers are counted from 1. A line
    // holding nothing but tags disappears, while a lone "<" or an unclosed "<b" is kept.
    const Case cases[] = {
        {"BOM and CR LF",
         "\xEF\xBB\xBF"
         "1\r\n00:00:01,500 --> 00:00:02,000\r\nOne\r\nline two\r\n\r\n"
         "2\r\n101:02:03,004 --> 101:02:04,000\r\nTwo\r\n",
         CodePage::Windows1252, two, "UTF-8"},
        {"LF, extra blank lines, dots, position hints, no final newline",
         "\n1\n00:00:01.500 --> 00:00:02.000  X1:10 X2:20\nOne\nline two\n\n\n\n"
         "2\n101:02:03,004 --> 101:02:04,000\nTwo",
         CodePage::Windows1252, two, "UTF-8"},
        {"CR only", twoCues.toUtf8().replace('\n', '\r'), CodePage::Windows1252, two, "UTF-8"},
        {"cues without numbers",
         "00:00:01,000 --> 00:00:02,000\nOne\n\n00:00:03,000 --> 00:00:04,000\nTwo\n"
         "00:00:05,000 --> 00:00:06,000\nThree\n",
         CodePage::Windows1252,
         {"1 1.000-2.000 One", "2 3.000-4.000 Two", "3 5.000-6.000 Three"},
         "UTF-8"},
        {"no blank line before the next number; a number in the text stays text",
         "7\n00:00:01,000 --> 00:00:02,000\nOne\n8\n00:00:03,000 --> 00:00:04,000\n1984\n\n"
         "9\n00:00:05,000 --> 00:00:06,000\n42\nagain\n",
         CodePage::Windows1252,
         {"7 1.000-2.000 One", "8 3.000-4.000 1984", "9 5.000-6.000 42/again"},
         "UTF-8"},
        {"formatting tags",
         "1\n00:00:01,000 --> 00:00:02,000\n{\\an8}<i>One</i> <B>two</B> "
         "<font color=\"#ffff00\" face=\"Arial\">three</font>\n<i></i>\nx < y <u>and</u> <b\n",
         CodePage::Windows1252,
         {"1 1.000-2.000 One two three/x < y and <b"},
         "UTF-8"},
        {"UTF-16LE", Utf16(twoCues, QStringConverter::Utf16LE), CodePage::Windows1252, two,
         "UTF-16LE"},
        {"UTF-16BE with CR LF",
         Utf16(QString(twoCues).replace("\n", "\r\n"), QStringConverter::Utf16BE), CodePage::Big5,
         two, "UTF-16BE"},
        {"Windows-1252 quotes",
         "1\n00:00:01,000 --> 00:00:02,000\n\x93"
         "Caf\xe9\x94 \x96 na\xef"
         "ve\n",
         CodePage::Windows1252,
         {"1 1.000-2.000 “Café” – naïve"},
         "Windows-1252"},
        {"Big5 Chinese",
         "1\r\n00:00:01,000 --> 00:00:02,000\r\n\xA6\xAD\xA6\x77\xA1\x43\r\n",
         CodePage::Big5,
         {"1 1.000-2.000 早安。"},
         "Big5"},
        {"empty file", "", CodePage::Big5, {}, "UTF-8"},
        {"only blank lines", "\r\n\r\n  \r\n", CodePage::Windows1252, {}, "UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty second field names no encoding, which leaves the reader to work it out from
        // the bytes and the fallback.
        const SrtFile file =
            SrtReader::Parse(c.data, QStringLiteral("x.srt"), SrtEncoding{c.fallback, {}});
        EXPECT_EQ(Summary(file.cues), c.cues);
        EXPECT_EQ(file.encoding, QString::fromLatin1(c.encoding));
    }
}

TEST(SrtReader, NamedEncodingIsUsedWhateverTheBytesLookLike) {
    QStringEncoder gb18030("GB18030");
    const QByteArray chinese =
        gb18030.encode(QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\n早安\n"));
    // Big5 is given as the fallback to show that a named encoding is used before it.
    const SrtFile file = SrtReader::Parse(chinese, "zh.srt", {CodePage::Big5, "GB18030"});
    EXPECT_EQ(Summary(file.cues), QStringList{"1 1.000-2.000 早安"});
    EXPECT_EQ(file.encoding, QStringLiteral("GB18030"));
    // Plain ASCII is valid UTF-8, but the name given wins; "big5" means Microsoft's table.
    const SrtFile big5 = SrtReader::Parse("1\n00:00:01,000 --> 00:00:02,000\n\xF9\xF9\n", "zh.srt",
                                          {CodePage::Windows1252, "big5"});
    EXPECT_EQ(Summary(big5.cues), QStringList{"1 1.000-2.000 ═"});
    // The name is reported as the caller spelled it. When the reader falls back to Big5 by itself,
    // it reports "Big5" with a capital.
    EXPECT_EQ(big5.encoding, QStringLiteral("big5"));
}

TEST(SrtReader, MalformedInputNamesFileAndLine) {
    struct Case {
        QByteArray data;
        SrtEncoding encoding;
        const char* message;
    };
    const Case cases[] = {
        {"1\n00:00:01,000 -> 00:00:02,000\nx\n", {}, "bad.srt:2: expected a time line"},
        {"1\n00:00:01,000 --> 00:00:02,000\nok\n\nx\n", {}, "bad.srt:5: expected a cue number"},
        {"1\n00:00:03,000 --> 00:00:02,000\nx\n", {}, "bad.srt:2: cue ends before it starts"},
        {"1\n00:61:01,000 --> 00:62:02,000\nx\n", {}, "bad.srt:2: expected a time line"},
        {QByteArray("1\n00:00:01,000 --> 00:00:02,000\na\0b\n", 37), {}, "bad.srt:3: zero byte"},
        {"\n\n7\n", {}, "bad.srt:4: expected a time line"},
        {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", {}, "bad.srt:1: expected a cue number"},
        {"WEBVTT\n\n00:01.000 --> 00:04.000\nHi\n", {}, "bad.srt:1: expected a cue number"},
        {"<html>\n<body>subtitles</body>\n", {}, "bad.srt:1: expected a cue number"},
        // UTF-16 without its byte-order mark reads as text with zero bytes.
        {QByteArray("1\0\n\0", 4), {}, "bad.srt:1: zero byte"},
        {"1\n00:00:01,000 --> 00:00:02,000\n\xff\xfe\n",
         {CodePage::Windows1252, "UTF-8"},
         "bad.srt:3: not valid UTF-8"},
        {"1\n00:00:01,000 --> 00:00:02,000\nok\r\n\xA4\n",
         {CodePage::Big5, {}},
         "bad.srt:4: not valid Big5"},
        {"1\n00:00:01,000 --> 00:00:02,000\n\xA6\xAD\r\n\xA6",
         {CodePage::Big5, {}},
         "bad.srt:4: not valid Big5"},
        {"1\n00:00:01,000 --> 00:00:02,000\nx\n",
         {CodePage::Big5, "no-such-encoding"},
         "bad.srt: unknown encoding \"no-such-encoding\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            SrtReader::Parse(c.data, QStringLiteral("bad.srt"), c.encoding);
            ADD_FAILURE() << "accepted";
        } catch (const SrtError& error) {
            // Only the start is compared, so a message may go on with details after the words
            // listed.
            EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QLatin1String(c.message)))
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

// The Chinese cue from 1 to 3 shares one second with each English cue. The English list is given
// in reverse, so "earlier" is shown to mean the start time and not the place in the list.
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
    // The size checks in these tests are ASSERTs because the lines after them index the list, and
    // a wrong index would end the whole program.
    ASSERT_EQ(sentences.size(), 1);
    ASSERT_EQ(sentences[0].chinese.size(), 2);
    EXPECT_EQ(sentences[0].chinese[0].number, 1);
    EXPECT_EQ(sentences[0].chinese[1].number, 2);
}

TEST(CuePairer, CuesWithoutPartnerBecomeSentencesOfTheirOwn) {
    // Touching is not overlapping.
    const QList<PairedSentence> sentences =
        CuePairer::Pair({Cue(1, 5, 6), Cue(2, 0, 2)}, {Cue(1, 2, 3), Cue(2, 9, 9)});
    // The Chinese cue from 2 to 3 only touches the English one that ends at 2. The cue from 9 to 9
    // has no length and can overlap nothing, yet it is kept. Sorted by start the sentences
    // alternate between English and Chinese, which is why the loop tests for positions 0 and 2.
    ASSERT_EQ(sentences.size(), 4);
    const double starts[] = {0, 2, 5, 9};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sentences[i].start, starts[i]);
        EXPECT_EQ(sentences[i].english.has_value(), i == 0 || i == 2);
        EXPECT_EQ(sentences[i].chinese.isEmpty(), i == 0 || i == 2);
    }
}

// The result of test::RunTool with both outputs decoded from UTF-8, so that tests can compare them
// with Chinese text.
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

// Every test has a folder of its own, and several list its whole contents to prove that a failed
// run left nothing behind. A file added here for all tests would change those lists.
class Subtool : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    ToolRun ImportPair(const QString& english, const QString& chinese) {
        // No encodings are passed, so imports made this way also test how the reader recognises
        // them.
        return RunSubtool({"import", "--english", english, "--chinese", chinese, "--out", base});
    }

    // An existing file of the same name is emptied first. DamagedTimelineIsRefused depends on that
    // when it writes film.TCD again for each case.
    QString WriteFile(const char* name, const QByteArray& data) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            ADD_FAILURE() << "cannot write " << name;
        return path;
    }

    // Must stay declared before base, whose initialiser calls dir.filePath: members are built in
    // the order of declaration.
    QTemporaryDir dir;
    // A path without an ending. The tool adds .TCD, .STL and .CHI to it.
    const QString base = dir.filePath(QStringLiteral("film"));
};

// One character may become several: the ellipsis turns into three dots and the sharp s into "ss".
// The pound sign exists in Windows-1252 while the tick and the Chinese character do not, yet all
// three come back unchanged, because replacing what the code page lacks is not done at this step.
TEST(PlainEnglish, TypographyAndAccentsBecomeWhatTheClassroomShows) {
    const struct {
        QString in, out;
    } cases[] = {
        {"Don\u2019t \u201Cstop\u201D \u2018now\u2019", "Don't \"stop\" 'now'"},
        {"wait\u2026 1\u20132 \u2014 3\u00A0km", "wait... 1-2 - 3 km"},
        {"Caf\u00E9 na\u00EFve \u00C5ngstr\u00F6m Se\u00F1or", "Cafe naive Angstrom Senor"},
        {"Stra\u00DFe \u00C6sop \u0152uvre \u00F8l", "Strasse AEsop OEuvre ol"},
        // Nothing plain to become: left for the code page to hold or replace.
        {"\u00A3 5 \u2713 \u4F60", "\u00A3 5 \u2713 \u4F60"},
        {"plain ASCII, untouched.", "plain ASCII, untouched."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainEnglish(c.in), c.out) << c.in.toStdString();
}

TEST_F(Subtool, ImportThenDumpGivesThePairedTimeline) {
    const ToolRun import = ImportPair(Fixture("pair_en.srt"), Fixture("pair_zh.srt"));
    ASSERT_EQ(import.exitCode, 0) << import.err.toStdString();
    // The whole text is compared, so the order of the lines counts too: encodings, pairing,
    // letters made plain, then replaced characters. The one letter made plain is the é of "Café".
    // The face lies beyond U+FFFF and takes two QChars, but is reported as one character with one
    // "?".
    EXPECT_EQ(import.err,
              QStringLiteral("subtool: %1 read as UTF-8\n"
                             "subtool: %2 read as UTF-8\n"
                             "subtool: 3 of 4 English sentences have a Chinese line\n"
                             "subtool: English characters made plain: 1 (accents taken off; "
                             "typographic quotes, dashes, ellipses and spaces written in ASCII)\n"
                             "subtool: pair_en.srt cue 4: \"✓\" (U+2713) is not in Windows-1252, "
                             "written as \"?\"\n"
                             "subtool: pair_zh.srt cue 5: \"😀\" (U+1F600) is not in Big5, "
                             "written as \"?\"\n")
                  .arg(Fixture("pair_en.srt"), Fixture("pair_zh.srt")));

    const ToolRun dump = RunSubtool({"dump", base});
    ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    // Columns are start, English and Chinese, separated by TABs, with the lines of a text joined
    // by " / ". A missing text leaves its column empty but keeps the TAB, as at 7.000 and 9.000.
    EXPECT_EQ(dump.out, QStringLiteral("1.000\tGood morning. / Cafe au lait, please.\t早安。\n"
                                       "4.000\tHow much is it?\t多少錢？ / 五十元。\n"
                                       "7.000\tThank you.\t\n"
                                       "9.000\t\t（音樂）\n"
                                       "12.500\tBye ?\t再見 ?\n"));
    EXPECT_TRUE(dump.err.isEmpty());
}

TEST_F(Subtool, ImportWritesPlainEnglishAndBig5Bytes) {
    ASSERT_EQ(ImportPair(Fixture("pair_en.srt"), Fixture("pair_zh.srt")).exitCode, 0);
    TSubTitle subtitle;
    subtitle.Open(base);
    ASSERT_EQ(subtitle.Load(), 5);
    // An offset of -1 means that the sentence has no text in that language. These are the same two
    // sentences that show an empty column in the dump.
    EXPECT_EQ(subtitle.Entries()[2].ChiOffset, -1);
    EXPECT_EQ(subtitle.Entries()[3].EngOffset, -1);
    double start = 0;
    QByteArray english, chinese;
    ASSERT_TRUE(subtitle.GetSentence(0, start, english, chinese));
    // In the stored text the lines of a cue are separated by CR LF, whatever line ends the
    // subtitle file had.
    EXPECT_EQ(english, "Good morning.\r\nCafe au lait, please.");
    EXPECT_EQ(chinese, UnicodeToBig5(QStringLiteral("早安。")));
    // Three characters of two bytes each, the full stop included. This guards the expected value
    // above, which comes from a conversion and is not written out.
    EXPECT_EQ(chinese.size(), 6);
}

TEST_F(Subtool, ReadsFilesInTheCodePagesOfOldPlayers) {
    // Windows-1252 without numbers and with CR line ends; Big5 with tags and no blank lines.
    const QString english = WriteFile("en.srt", "00:00:01,000 --> 00:00:02,500\r\x93Hi!\x94\r\r"
                                                "00:00:03,000 --> 00:00:04,000\r<i>Bye.</i>\r");
    const QString chinese = WriteFile("zh.srt", "1\r\n00:00:01,000 --> 00:00:02,500\r\n"
                                                "{\\an8}\xA6\xAD\r\n"
                                                "2\r\n00:00:03,000 --> 00:00:04,000\r\n"
                                                "<font color=red>\xA8\xA3</font>\r\n");
    const ToolRun run = ImportPair(english, chinese);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Neither file is valid UTF-8, so each language falls back to its own code page. The two
    // characters made plain are the curly quotes, bytes 93 and 94 in Windows-1252.
    EXPECT_EQ(
        run.err,
        QStringLiteral(
            "subtool: %1 read as Windows-1252\n"
            "subtool: %2 read as Big5\n"
            "subtool: 2 of 2 English sentences have a Chinese line\n"
            "subtool: English characters made plain: 2 (accents taken off; typographic quotes, "
            "dashes, ellipses and spaces written in ASCII)\n")
            .arg(english, chinese));
    EXPECT_EQ(RunSubtool({"dump", base}).out,
              QStringLiteral("1.000\t\"Hi!\"\t早\n3.000\tBye.\t見\n"));
}

TEST_F(Subtool, EncodingsNamedOnTheCommandLineWin) {
    QStringEncoder gb18030("GB18030");
    const QString chinese = WriteFile(
        "zh.srt", gb18030.encode(QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\n早安\n")));
    const QString english = WriteFile("en.srt", "1\n00:00:01,000 --> 00:00:02,000\nCaf\xe9\n");
    // Byte E9 is é in Windows-1252 as well, so for the English file it is the name in the report
    // that proves the option was used.
    const ToolRun run =
        RunSubtool({"import", "--english", english, "--chinese", chinese, "--out", base,
                    "--chinese-encoding", "GB18030", "--english-encoding", "ISO-8859-1"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(
        run.err,
        QStringLiteral(
            "subtool: %1 read as ISO-8859-1\n"
            "subtool: %2 read as GB18030\n"
            "subtool: 1 of 1 English sentences have a Chinese line\n"
            "subtool: English characters made plain: 1 (accents taken off; typographic quotes, "
            "dashes, ellipses and spaces written in ASCII)\n")
            .arg(english, chinese));
    // The Chinese text was read as GB18030 but is stored as Big5, so this also shows that it
    // survives the change of encoding.
    EXPECT_EQ(RunSubtool({"dump", base}).out, QStringLiteral("1.000\tCafe\t早安\n"));
}

TEST_F(Subtool, ImportReportsReplacedCharactersAndEncodings) {
    // Called as the classroom's add-film dialog calls it, without encodings.
    const SubtitleImporter::Result result =
        SubtitleImporter::Import(Fixture("pair_en.srt"), Fixture("pair_zh.srt"), base);
    EXPECT_EQ(result.sentences, 5);
    // One character in each file: the tick in the English and the face in the Chinese, each with a
    // warning of its own.
    EXPECT_EQ(result.replacedCharacters, 2);
    EXPECT_EQ(result.warnings.size(), 2);
    EXPECT_EQ(result.englishEncoding, QStringLiteral("UTF-8"));
    EXPECT_EQ(result.chineseEncoding, QStringLiteral("UTF-8"));
}

TEST_F(Subtool, MalformedInputWritesNothing) {
    const QString good = Fixture("pair_en.srt");
    const QString bad = WriteFile("bad_zh.srt", "1\n00:00:01,000 --> 00:00:02,000\n好\n\n"
                                                "2\n00:00:03,000 --> 00:00:0X,000\n壞\n");
    const ToolRun run = ImportPair(good, bad);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("subtool: ") + bad + QStringLiteral(":6: ")))
        << run.err.toStdString();
    // A single line means that the encoding of the good English file is not reported before the
    // failure.
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"bad_zh.srt"});
}

TEST_F(Subtool, FailedImportLeavesEarlierFilesAlone) {
    ASSERT_EQ(ImportPair(Fixture("pair_en.srt"), Fixture("pair_zh.srt")).exitCode, 0);
    const QString before = RunSubtool({"dump", base}).out;
    const QString bad = WriteFile("bad.srt", "1\n00:00:01,000\n");
    EXPECT_EQ(ImportPair(bad, Fixture("pair_zh.srt")).exitCode, 1);
    EXPECT_EQ(RunSubtool({"dump", base}).out, before);
    // The three files of the first import and bad.srt. A higher number would mean that the failed
    // import left something behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

// Changed English letters and signs are counted and told, on stderr and in the dialog's report.
TEST_F(Subtool, ImportTellsHowManyCharactersWereMadePlain) {
    const QString english = WriteFile("en.srt", "1\n00:00:01,000 --> 00:00:02,000\n"
                                                "Café naïve “quoted”\n\n"
                                                "2\n00:00:03,000 --> 00:00:04,000\nplain\n");
    const ToolRun run = RunSubtool({"import", "--english", english, "--out", base});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("subtool: English characters made plain: 4 (")))
        << run.err.toStdString();
    // Field 1, counted from 0, is the English column of the first sentence, because the first TAB
    // of the output follows its start time.
    EXPECT_EQ(RunSubtool({"dump", base}).out.section('\t', 1, 1),
              QStringLiteral("Cafe naive \"quoted\""));

    // The same import called directly, since the report text is made from the Result and not from
    // what the tool prints. The four characters are é, ï and the two quotes.
    const SubtitleImporter::Result result = SubtitleImporter::Import(english, {}, base);
    EXPECT_EQ(result.madePlainCharacters, 4);
    EXPECT_TRUE(ImportReportText(result).contains(QStringLiteral("有 4 個字元已改為簡單寫法")))
        << ImportReportText(result).toStdString();
    // Without English there is nothing to make plain, and the report must then leave the sentence
    // out instead of giving a count of 0.
    EXPECT_FALSE(ImportReportText(SubtitleImporter::Import({}, Fixture("pair_zh.srt"), base))
                     .contains(QStringLiteral("簡單寫法")));
}

// The last line of a tool's output, without its line end; empty when the output does not end
// with one.
QString LastLine(const QString& output) {
    // Only the final line end is cut off before the last part is taken: "a\nb\n" gives "b".
    return output.endsWith(QLatin1Char('\n')) ? output.chopped(1).section(QLatin1Char('\n'), -1)
                                              : QString();
}

// A timeline record: start, English offset, Chinese offset.
QByteArray Record(double start, int32_t english = -1, int32_t chinese = -1) {
    // Laid out by hand, so that tests can store values an import would not write. The start takes
    // bytes 0 to 7, the English offset 8 to 11 and the Chinese offset 12 to 15, all little-endian.
    // The default of -1 stands for no text.
    char record[TSubTitle::kRecordSize];
    qToLittleEndian<double>(start, record);
    qToLittleEndian<int32_t>(english, record + 8);
    qToLittleEndian<int32_t>(chinese, record + 12);
    return QByteArray(record, sizeof record);
}

// A text of a pool: its length with the zero byte, the bytes, the zero byte.
QByteArray PoolText(const QByteArray& text) {
    char length[4];
    // The length counts the closing zero byte: a text of 3 bytes is stored with length 4 and takes
    // 8 bytes in the pool.
    qToLittleEndian<int32_t>(static_cast<int32_t>(text.size() + 1), length);
    // The length field itself contains zero bytes, so its size is passed explicitly; otherwise the
    // copy would end at the first of them.
    return QByteArray(length, 4) + text + '\0';
}

// Damaged timelines are refused by dump and print with the file and the fault, and print writes
// no PDF.
TEST_F(Subtool, DamagedTimelineIsRefused) {
    // The first three cases fail on size alone: 24 bytes are one record of 16 and half of another.
    // The last three have whole records but a start that cannot be a time. NaN needs a case of its
    // own because comparisons such as "less than 0" are false for it.
    const struct {
        const char* name;
        QByteArray index;
        const char* fault;
    } cases[] = {
        {"5 bytes", QByteArray(5, '\x01'), "its 5 bytes are not whole 16-byte records"},
        {"8 bytes", QByteArray(8, '\x01'), "its 8 bytes are not whole 16-byte records"},
        {"a record and a half", Record(1.0) + QByteArray(8, '\0'),
         "its 24 bytes are not whole 16-byte records"},
        {"NaN", Record(1.0) + Record(std::numeric_limits<double>::quiet_NaN()),
         "a sentence starts at nan seconds"},
        {"-1e308", Record(-1e308) + Record(1.0), "a sentence starts at -1e+308 seconds"},
        {"infinite", Record(std::numeric_limits<double>::infinity()),
         "a sentence starts at inf seconds"},
    };
    // Both text files exist and are empty, so the timeline is the only thing that can be at fault.
    WriteFile("film.STL", {});
    WriteFile("film.CHI", {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("film.TCD", c.index);
        const QString pdf = dir.filePath(QStringLiteral("film.pdf"));
        for (const QStringList& args :
             {QStringList{"dump", base}, QStringList{"print", base, pdf}}) {
            const ToolRun run = RunSubtool(args);
            EXPECT_EQ(run.exitCode, 1) << args.first().toStdString();
            // Printing may have Qt warn about the session first; the tool's own line is the last.
            EXPECT_EQ(LastLine(run.err), QStringLiteral("subtool: %1 is damaged: %2")
                                             .arg(dir.filePath(QStringLiteral("film.TCD")),
                                                  QString::fromUtf8(c.fault)))
                << run.err.toStdString();
            // In the NaN case the first record is good, so empty output shows that dump checks the
            // whole timeline before it prints any sentence.
            EXPECT_TRUE(run.out.isEmpty());
        }
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

TEST_F(Subtool, PrintToAMissingFolderNamesIt) {
    // A good timeline is needed first, so that the missing folder is the only thing left to fail.
    ASSERT_EQ(ImportPair(Fixture("pair_en.srt"), Fixture("pair_zh.srt")).exitCode, 0);
    const QString pdf = dir.filePath(QStringLiteral("none/film.pdf"));
    const ToolRun run = RunSubtool({"print", base, pdf});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(LastLine(run.err),
              QStringLiteral("subtool: Cannot write %1: the folder %2 does not exist")
                  .arg(pdf, dir.filePath(QStringLiteral("none"))));
}

// TABs, backslashes and terminal codes of a text are shown escaped: three columns a line, and
// no escape byte reaches the terminal.
TEST_F(Subtool, DumpEscapesTabsAndControlCharacters) {
    // Both texts begin at offset 0 of their pools, which is what the record below points to.
    const QByteArray english = PoolText("one\ttwo \x1b[31mred\x1b[0m back\\slash\r\nnext");
    const QByteArray chinese = PoolText("\xa4\xa4\t\x07\xa4\xe5");
    WriteFile("film.TCD", Record(1.5, 0, 0));
    WriteFile("film.STL", english);
    WriteFile("film.CHI", chinese);
    const ToolRun run = RunSubtool({"dump", base});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The backslash is doubled so that a real one cannot be mistaken for the start of an escape.
    // The CR LF becomes " / " as in other texts and is not escaped. In the Chinese the TAB and
    // byte 07 are escaped, while the two-byte characters around them are shown as text.
    EXPECT_EQ(run.out, QStringLiteral("1.500\tone\\ttwo \\x1b[31mred\\x1b[0m back\\\\slash / "
                                      "next\t中\\t\\x07文\n"));
}

// A disk that fills up during the import is named with the system's reason, not "Unknown error",
// and no file is left. A file size limit makes the writes stop part way as a full disk does.
TEST_F(Subtool, WritesCutShortAreToldWithTheSystemsReason) {
    QByteArray srt;
    // One cue a second: the last, at 1999 seconds, starts at 33:19, so the fixed hour 00 holds.
    // The timeline needs 2000 * 16 = 32000 bytes, more than the limit of 20000 below.
    for (int i = 0; i < 2000; ++i)
        srt += QStringLiteral(
                   "%1\n00:%2:%3,000 --> 00:%2:%3,900\nSentence number %1 of a long film.\n\n")
                   .arg(i + 1)
                   .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                   .arg(i % 60, 2, 10, QLatin1Char('0'))
                   .toUtf8();
    // Written before the limit is set, because this file is itself larger than 20000 bytes.
    const QString english = WriteFile("en.srt", srt);
    // The lambda ends the life of the limit as soon as the tool has run, before the checks below.
    const ToolRun run = [&] {
        const test::FileSizeLimit limit(20000);
        return RunSubtool({"import", "--english", english, "--out", base});
    }();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(LastLine(run.err),
              QStringLiteral("subtool: Cannot write %1.TCD: File too large").arg(base));
    // Only the source is left, so the part of the timeline that was already written has been
    // removed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"en.srt"});
}

TEST_F(Subtool, CommandLineMistakesFailWithOneLine) {
    // In order: no command, an unknown one, import without --out, --out without its value, dump
    // without a path, and dump of a path where nothing was imported.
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
        // Exactly one line end, so a mistake must not bring the whole help text with it.
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1);
    }
    // Help that was asked for is a success and goes to standard output, unlike the messages above.
    const ToolRun help = RunSubtool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QLatin1String("import --english")));
}

} // namespace
} // namespace tavora
