// Subtitles as learners have them: any encoding, any format FFmpeg reads, a film's own tracks,
// Simplified and bilingual Chinese, sentences split over cues; and what bad input gives.
#include "CueSummary.h"
#include "filmimport/AssText.h"
#include "filmimport/BilingualCues.h"
#include "filmimport/CuePairer.h"
#include "filmimport/FilmSubtitleTracks.h"
#include "filmimport/SentenceJoiner.h"
#include "filmimport/SubtitleImporter.h"
#include "filmimport/SubtitleReader.h"
#include "platform/Big5.h"
#include "study/SubTitle.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavora {
namespace {

using test::Summary;

// The same sentences in both scripts. They are long enough for the detector to recognise the
// encoding from the text alone, unlike the short case further down.
const QString kTraditional = QStringLiteral("我們今天去學校吃飯，然後回家看電視。這個電影很好看。");
const QString kSimplified = QStringLiteral("我们今天去学校吃饭，然后回家看电视。这个电影很好看。");

// One cue from 1 to 2.5 seconds with CRLF line ends, which the encoding test expects back as "1
// 1.000-2.500 " and the text.
QString Srt(const QString& text) {
    return QStringLiteral("1\r\n00:00:01,000 --> 00:00:02,500\r\n%1\r\n").arg(text);
}

// A byte order mark is written only on request; without one the reader has to work out the
// encoding from the bytes.
QByteArray Encoded(const QString& text, const char* encoding, bool bom = false) {
    QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom
                                         : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

// In the long Chinese cases the fallback differs from the true encoding, so a right answer can
// only come from the mark or the detector. The Windows-1252 case and the short Big5 case name a
// fallback that equals the expected result.
TEST(SubtitleReader, ReadsEveryEncodingAsTheDetectorOrMarkSays) {
    struct Case {
        const char* name;
        QByteArray data;
        CodePage fallback;
        const char* encoding;
        QString text;
    };
    const Case cases[] = {
        {"UTF-8 with BOM", Encoded(Srt(kSimplified), "UTF-8", true), CodePage::Big5, "UTF-8",
         kSimplified},
        {"UTF-8 without BOM", Encoded(Srt(kTraditional), "UTF-8"), CodePage::Big5, "UTF-8",
         kTraditional},
        {"UTF-16LE", Encoded(Srt(kTraditional), "UTF-16LE", true), CodePage::Big5, "UTF-16LE",
         kTraditional},
        {"UTF-16BE", Encoded(Srt(kSimplified), "UTF-16BE", true), CodePage::Big5, "UTF-16BE",
         kSimplified},
        {"Big5", Encoded(Srt(kTraditional), Big5CodecName), CodePage::Windows1252, "Big5",
         kTraditional},
        {"GB18030", Encoded(Srt(kSimplified), "GB18030"), CodePage::Big5, "GB18030", kSimplified},
        {"Windows-1252", Encoded(Srt("“Café” – naïve"), "windows-1252"), CodePage::Windows1252,
         "Windows-1252", "“Café” – naïve"},
        // Too short for the detector: the code page of the file's language.
        {"short Big5", Encoded(Srt("早安。"), Big5CodecName), CodePage::Big5, "Big5", "早安。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SrtFile file = SubtitleReader::Parse(c.data, "x.srt", {c.fallback, {}});
        EXPECT_EQ(file.encoding, QString::fromLatin1(c.encoding));
        EXPECT_EQ(Summary(file.cues), QStringList{"1 1.000-2.500 " + c.text});
    }
}

// The events are in the form FFmpeg hands over, without times: eight commas, then the text. What
// follows the eighth comma is all text, so later commas stay, and a line with too few fields gives
// nothing. Tags in braces vanish, \N and \n break the line, \h becomes a space, and an opening
// brace without its partner is kept. After \p1 or \p2 the text is a drawing and is dropped until
// \p0, or to the end if none follows.
TEST(AssText, KeepsWhatTheViewerReads) {
    const struct {
        const char* event;
        QStringList lines;
    } cases[] = {
        {R"(0,0,Default,,0,0,0,,{\an8}Top line)", {"Top line"}},
        {R"(0,0,Default,,0,0,0,,中文\N{\fs12}English, too)", {"中文", "English, too"}},
        {R"(0,0,Default,,0,0,0,,{\k20}Ka{\k30}ra{\kf40}oke)", {"Karaoke"}},
        {R"(0,0,Default,,0,0,0,,{\p1}m 0 0 l 100 0 100 100{\p0}After drawing)", {"After drawing"}},
        {R"(0,0,Sign,,0,0,0,,{\pos(10,10)\p2}m 0 0 l 5 5)", {}},
        {R"(0,0,Default,,0,0,0,,a\hb\nc)", {"a b", "c"}},
        {R"(0,0,Default,,0,0,0,Fx,Commas, in, the text)", {"Commas, in, the text"}},
        {R"(0,0,Default,,0,0,0,,Lone { brace)", {"Lone { brace"}},
        {"too,few,fields", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AssText::Lines(QString::fromUtf8(c.event)), c.lines) << c.event;
}

class FormatTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A short write counts as a failure too, so that no test goes on with half a file and blames
    // the reader.
    QString Write(const QString& name, const QByteArray& data) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            ADD_FAILURE() << "cannot write " << name.toStdString();
        return path;
    }

    // A film with the subtitle files as its tracks (stream 1, 2 ...), made by ffmpeg.
    QString Film(const QStringList& subtitles, const QStringList& languages) {
        // The picture is a generated black video of 32 by 24 pixels and one second, so no film
        // file has to be stored with the tests. It is input 0; the subtitle files become inputs 1,
        // 2 and so on.
        QStringList args{"-v", "error", "-y", "-f", "lavfi", "-i", "color=c=black:s=32x24:d=1"};
        for (const QString& file : subtitles)
            args << "-i" << file;
        // The video is mapped first and takes stream 0, which makes the stream number of each
        // subtitle its place in the list counted from 1.
        args << "-map"
             << "0";
        // Needs one language for each subtitle file. The metadata index counts subtitle streams
        // only and so starts at 0, while the input index is one higher.
        for (int i = 0; i < subtitles.size(); ++i)
            args << "-map" << QString::number(i + 1) << QString("-metadata:s:s:%1").arg(i)
                 << "language=" + languages[i];
        const QString film = dir.filePath("film.mkv");
        // Subtitles are copied, not converted, so an .ass file stays an ASS track and a .srt file
        // a SubRip one.
        args << "-c:v"
             << "mpeg4"
             << "-c:s"
             << "copy" << film;
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", args);
        // Covers a missing ffmpeg program as well: the wait then fails at once instead of running
        // for its 60 seconds.
        if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
            ADD_FAILURE() << "ffmpeg: " << ffmpeg.readAllStandardError().toStdString();
        return film;
    }

    QTemporaryDir dir;
};

// Next to the two spoken lines there is a Comment event, which must not become a cue, and there
// are position, size and karaoke tags, which must not reach the text.
const char kAss[] = "[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\n"
                    "Format: Name, Fontname, Fontsize\nStyle: Default,Arial,20\n\n[Events]\n"
                    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, "
                    "Text\n"
                    "Dialogue: 0,0:00:01.00,0:00:02.50,Default,,0,0,0,,{\\an8}我們走吧。\\N"
                    "{\\fs12}Let's go.\n"
                    "Comment: 0,0:00:02.00,0:00:03.00,Default,,0,0,0,,not shown\n"
                    "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,{\\k20}Now{\\k20} then\n";

TEST_F(FormatTest, EveryFormatGivesTheSameCues) {
    // Every source below holds these two cues, each in its own syntax and with extras that must
    // disappear, such as tags, notes and cue names.
    const QStringList expected{"1 1.000-2.500 我們走吧。/Let's go.", "2 3.000-4.000 Now then"};
    const QString srt = Write("a.srt", "1\n00:00:01,000 --> 00:00:02,500\n{\\an8}我們走吧。\n"
                                       "<i>Let's go.</i>\n\n"
                                       "2\n00:00:03,000 --> 00:00:04,000\nNow then\n");
    const QString ass = Write("a.ass", kAss);
    const QString vtt = Write("a.vtt", "WEBVTT\n\nNOTE a comment\n\n00:01.000 --> 00:02.500 "
                                       "align:start\n<c.zh>我們走吧。</c>\n<i>Let's go.</i>\n\n"
                                       "cue-2\n00:03.000 --> 00:04.000\nNow then\n");
    // SAMI gives start times only. A cue ends where the next SYNC begins, so the blank ones at
    // 2500 and 4000 supply the ends 2.500 and 4.000.
    const QString sami = Write("a.smi", "<SAMI><BODY>\n<SYNC Start=1000><P Class=ENCC>我們走吧。"
                                        "<br>Let's go.\n<SYNC Start=2500><P Class=ENCC>&nbsp;\n"
                                        "<SYNC Start=3000><P Class=ENCC>Now then\n"
                                        "<SYNC Start=4000><P Class=ENCC>&nbsp;\n</BODY></SAMI>\n");
    // The SRT file becomes stream 1, marked eng, and the ASS file stream 2, marked chi.
    const QString film = Film({srt, ass}, {"eng", "chi"});
    const struct {
        QString source;
        const char* encoding;
    } cases[] = {
        {srt, "UTF-8"},           {ass, "UTF-8"},          {vtt, "UTF-8"},
        {sami, "UTF-8"},          {film + "#1", "UTF-8"},  {film + "#2", "UTF-8"},
        {film + "#eng", "UTF-8"}, {film + "#zh", "UTF-8"},
    };
    // After "#" a track is chosen by stream number or by language, and "zh" also finds the track
    // marked "chi".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        const SrtFile file = SubtitleReader::Read(c.source, {CodePage::Big5, {}});
        EXPECT_EQ(Summary(file.cues), expected);
        EXPECT_EQ(file.encoding, QString::fromLatin1(c.encoding));
    }
}

TEST_F(FormatTest, FilmTracksAreListedAndProposed) {
    const QString film = Film({Write("en.srt", "1\n00:00:01,000 --> 00:00:02,000\nHi\n"),
                               Write("zh.srt", "1\n00:00:01,000 --> 00:00:02,000\n嗨\n")},
                              {"eng", "chi"});
    const QList<SubtitleTrack> tracks = FilmSubtitleTracks::Of(film);
    ASSERT_EQ(tracks.size(), 2);
    EXPECT_EQ(tracks[0].stream, 1);
    EXPECT_EQ(tracks[0].Caption(), "eng");
    EXPECT_TRUE(tracks[1].text);
    EXPECT_EQ(FilmSubtitleTracks::English(tracks)->stream, 1);
    EXPECT_EQ(FilmSubtitleTracks::Chinese(tracks)->stream, 2);
    // A file that is no film gives an empty list, not an exception.
    EXPECT_TRUE(FilmSubtitleTracks::Of(Write("no-film.mkv", "not a film")).isEmpty());
}

TEST(FilmSubtitleTracks, PrefersTraditionalAndRefusesPictures) {
    // In order: stream number, language, title, codec, and whether the track is text. The two
    // Chinese tracks differ in their titles, and the Simplified one comes first, so taking the
    // first match would give the wrong answer.
    const QList<SubtitleTrack> tracks{
        {2, "chi", "简体中文", "subrip", true},
        {3, "chi", "繁體中文", "ass", true},
        {4, "eng", "English", "hdmv_pgs_subtitle", false},
        {5, "fre", "", "dvd_subtitle", false},
    };
    EXPECT_EQ(FilmSubtitleTracks::Chinese(tracks)->stream, 3);
    // The only English track consists of pictures, so nothing is proposed.
    EXPECT_FALSE(FilmSubtitleTracks::English(tracks));
    EXPECT_EQ(tracks[1].Caption(), "chi — 繁體中文");
    // An explicit choice by language takes the first match, stream 2, without the preference for
    // Traditional that gave stream 3 above.
    EXPECT_EQ(FilmSubtitleTracks::Find(tracks, "zh", "f#zh").stream, 2);
    EXPECT_EQ(FilmSubtitleTracks::Find(tracks, "3", "f#3").stream, 3);
    // The third argument of Find serves only to open the message. A track that exists but holds
    // pictures gets a different message from one that is not there.
    const struct {
        const char* choice;
        const char* message;
    } refused[] = {
        {"4", "f#x: is a picture subtitle track (hdmv_pgs_subtitle), not text"},
        {"fre", "f#x: is a picture subtitle track (dvd_subtitle), not text"},
        {"9", "f#x: no such subtitle track in the film"},
        {"jpn", "f#x: no such subtitle track in the film"},
    };
    for (const auto& c : refused) {
        try {
            FilmSubtitleTracks::Find(tracks, c.choice, "f#x");
            ADD_FAILURE() << c.choice << " found";
        } catch (const SrtError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST_F(FormatTest, BadInputIsNamedAndReadsNothing) {
    // Bytes from 0 to 250 made by a fixed formula, so each run sees the same data; byte 1, for
    // example, is 7919 % 251 = 138. Without the i / 13 term the pattern would repeat every 251
    // bytes.
    QByteArray garbage(200000, '\0');
    for (qsizetype i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 7919 + i / 13) % 251);
    // One byte over the limit, the smallest file that has to be refused for its size.
    const QString huge = Write("huge.srt", QByteArray(SubtitleReader::MaxFileBytes + 1, 'x'));
    // The cue is well formed, but its text is a run of control characters, which no longer counts
    // as text once it is decoded.
    const QString picture = Write("p.vtt", "WEBVTT\n\n00:01.000 --> 00:02.000\n\x01\x02\x03\x04"
                                           "\x05\x06\x07\x08\x0b\x0e\x0f\x10\x11\x12\n");
    const QString film = Film({Write("en.srt", "1\n00:00:01,000 --> 00:00:02,000\nHi\n")}, {"eng"});
    // Stream 0 of the film exists, but it is the video, so "#0" is refused like a language that is
    // absent. For the missing file only the name is compared, and the reason after it is left
    // open.
    const struct {
        QString source;
        QString encoding;
        QString message;
    } cases[] = {
        {Write("garbage.ass", garbage), {}, "garbage.ass: is no subtitle file of a known format"},
        {huge, {}, "huge.srt: is 32 MB, too large for subtitles"},
        {picture, "windows-1252", "p.vtt: does not read as text in windows-1252"},
        {Write("u.srt", Srt("x").toUtf8()), "no-such-code", "u.srt: unknown encoding"},
        {film + "#chi", {}, "film.mkv#chi: no such subtitle track in the film"},
        {film + "#0", {}, "film.mkv#0: no such subtitle track in the film"},
        {dir.filePath("missing.ass"), {}, "missing.ass: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        try {
            SubtitleReader::Read(c.source, {CodePage::Windows1252, c.encoding});
            // Reached only if Read returns, which means that bad input was accepted.
            ADD_FAILURE() << "read";
        } catch (const SrtError& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(c.message)) << error.what();
            // The message must begin with the full path, so the user can tell which of two files
            // is meant.
            EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(dir.path())) << error.what();
        }
    }
}

// Each sentence as "start English | Chinese", the texts decoded from the film's code pages.
QStringList Sentences(const SubtitleImporter::Prepared& prepared) {
    QStringList out;
    // A side the sentence does not have shows as "-", and a line break inside a text as "/". The
    // English bytes are decoded as Latin-1 and the Chinese ones as Big5.
    for (const EncodedSentence& sentence : prepared.sentences)
        out << QStringLiteral("%1 %2 | %3")
                   .arg(sentence.start, 0, 'f', 1)
                   .arg(QString::fromLatin1(sentence.english.value_or("-")).replace("\r\n", "/"))
                   .arg(sentence.chinese ? Big5ToUnicode(*sentence.chinese).replace("\r\n", "/")
                                         : QStringLiteral("-"));
    return out;
}

// Builds an SRT file with one cue every step seconds, each 1.5 seconds long: by default the first
// runs from 1.0 to 2.5 and the second from 4.0 to 5.5. Seconds are not carried over into minutes,
// so they must stay below 60, which allows 20 cues at the default step.
QString Cues(const QStringList& texts, double step = 3) {
    QString srt;
    for (int i = 0; i < texts.size(); ++i)
        srt += QStringLiteral("%1\n00:00:%2,000 --> 00:00:%3,500\n%4\n\n")
                   .arg(i + 1)
                   .arg(static_cast<int>(1 + i * step), 2, 10, QLatin1Char('0'))
                   .arg(static_cast<int>(1 + i * step + 1), 2, 10, QLatin1Char('0'))
                   .arg(texts[i]);
    return srt;
}

TEST_F(FormatTest, ScriptsEndAsPlainEnglishAndTraditionalChinese) {
    struct Case {
        const char* name;
        QString english; // file contents, empty for no file
        QString chinese;
        ImportOptions options;
        QStringList sentences;
        bool converted;
        int paired;
    };
    const QString english = Cues({"We go.", "Fine."});
    // Conversion works on words, not only on characters: Simplified 软件 becomes 軟體. In a file that
    // is already Traditional, 軟件 stays as it is. Where Simplified is kept, a character that Big5
    // lacks turns into "?", as 们 does, but a variant with a Big5 counterpart is replaced by that
    // first: 峯着 becomes 峰著. A bilingual file can supply both sides by itself, whichever side it is
    // given for, while "好 OK" has both scripts on one line and stays whole.
    const Case cases[] = {
        {"Simplified",
         english,
         Cues({"我们走。", "这个软件很好。"}),
         {},
         {"1.0 We go. | 我們走。", "4.0 Fine. | 這個軟體很好。"},
         true,
         2},
        {"Simplified kept",
         english,
         Cues({"我们走。", "好。"}),
         {{}, true, true},
         {"1.0 We go. | 我?走。", "4.0 Fine. | 好。"},
         false,
         2},
        {"Traditional",
         english,
         Cues({"我們走。", "這個軟件很好。"}),
         {},
         {"1.0 We go. | 我們走。", "4.0 Fine. | 這個軟件很好。"},
         false,
         2},
        {"bilingual Chinese file",
         english,
         Cues({"我们走。\nWe go.", "好。\nFine."}),
         {},
         {"1.0 We go. | 我們走。", "4.0 Fine. | 好。"},
         true,
         2},
        {"bilingual file alone as English",
         Cues({"我们走。\nWe go.", "好。\nFine."}),
         {},
         {},
         {"1.0 We go. | 我們走。", "4.0 Fine. | 好。"},
         true,
         2},
        {"bilingual file alone as Chinese",
         {},
         Cues({"We go.\n我們走。", "Fine.\n好。"}),
         {},
         {"1.0 We go. | 我們走。", "4.0 Fine. | 好。"},
         false,
         2},
        {"Chinese only",
         {},
         Cues({"我們走。", "好 OK"}),
         {},
         {"1.0 - | 我們走。", "4.0 - | 好 OK"},
         false,
         0},
        {"English only", english, {}, {}, {"1.0 We go. | -", "4.0 Fine. | -"}, false, 0},
        {"Big5 variants before \"?\"",
         english,
         Cues({"峯着", "衞綫"}),
         {{}, true, true},
         {"1.0 We go. | 峰著", "4.0 Fine. | 衛?"},
         false,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty path tells Prepare that this side has no file.
        const QString en = c.english.isEmpty() ? QString() : Write("en.srt", c.english.toUtf8());
        const QString zh = c.chinese.isEmpty() ? QString() : Write("zh.srt", c.chinese.toUtf8());
        const SubtitleImporter::Prepared prepared = SubtitleImporter::Prepare(en, zh, c.options);
        EXPECT_EQ(Sentences(prepared), c.sentences);
        EXPECT_EQ(prepared.result.convertedToTraditional, c.converted);
        EXPECT_EQ(prepared.result.pairedSentences, c.paired);
        // The expected number is counted from the "?" in the expected sentences, so no case may
        // contain a real question mark.
        EXPECT_EQ(prepared.result.replacedCharacters, c.sentences.join("").count(QLatin1Char('?')));
    }
}

TEST(BilingualCues, SplitsByScriptOnlyFilesThatMixThem) {
    const QList<SrtCue> mixed{
        {1, 0, 1, {"你好", "Hello"}}, {2, 1, 2, {"Bye", "再見！"}}, {3, 2, 3, {"♪"}}};
    // Two of the three cues hold both scripts, which is enough to treat the file as bilingual.
    EXPECT_TRUE(BilingualCues::IsBilingual(mixed));
    // The cue with only a note sign has no Chinese and drops out here, while the English half
    // keeps it. Cues keep their original numbers and times in both halves.
    EXPECT_EQ(Summary(BilingualCues::ChineseHalves(mixed)),
              (QStringList{"1 0.000-1.000 你好", "2 1.000-2.000 再見！"}));
    EXPECT_EQ(Summary(BilingualCues::EnglishHalves(mixed)),
              (QStringList{"1 0.000-1.000 Hello", "2 1.000-2.000 Bye", "3 2.000-3.000 ♪"}));
    // One cue in four with both scripts is a Chinese file naming a few things in English.
    EXPECT_FALSE(BilingualCues::IsBilingual(
        {{1, 0, 1, {"你好", "NASA"}}, {2, 1, 2, {"好"}}, {3, 2, 3, {"走"}}, {4, 3, 4, {"來"}}}));
    // A file without cues has no share to compute and counts as not bilingual.
    EXPECT_FALSE(BilingualCues::IsBilingual({}));
}

// The count is the number of joins, not of sentences left: three cues chained into one give 2.
TEST(SentenceJoiner, JoinsCuesThatContinueASentence) {
    struct Case {
        const char* name;
        QList<SrtCue> english;
        QStringList joined;
        int count;
    };
    // A join needs an unfinished first cue, a next one that goes on in lower case or with an
    // ellipsis, a short gap and not too many lines. Full stop, question mark, closing quotation
    // mark and final ellipsis each end a sentence. In the last case "We" starts with a capital,
    // "and" comes a full second after the cue before it, and the last pair would make four lines;
    // the chained case shows that three are allowed.
    const Case cases[] = {
        {"comma, then lower case",
         {{1, 1, 2, {"The more we delay the labor,"}},
          {2, 2.5, 4, {"the firmer the grasp of the ice will become."}}},
         {"1 1.000-4.000 The more we delay the labor,/the firmer the grasp of the ice will "
          "become."},
         1},
        {"ellipsis start, chained",
         {{1, 1, 2, {"Harvey showed"}},
          {2, 2.1, 3, {"...that blood flows"}},
          {3, 3.2, 4, {"as enunciated in De Motu Cordis."}}},
         {"1 1.000-4.000 Harvey showed/...that blood flows/as enunciated in De Motu Cordis."},
         2},
        {"sentence ends",
         {{1, 1, 2, {"He left."}},
          {2, 2.1, 3, {"and then?"}},
          {3, 3.1, 4, {"she said \"no\""}},
          {4, 4.1, 5, {"quietly"}},
          {5, 5.1, 6, {"Wait…"}},
          {6, 6.1, 7, {"…for me"}}},
         {"1 1.000-2.000 He left.", "2 2.100-3.000 and then?", "3 3.100-4.000 she said \"no\"",
          "4 4.100-5.000 quietly", "5 5.100-6.000 Wait…", "6 6.100-7.000 …for me"},
         0},
        {"upper case, a second's gap, four lines",
         {{1, 1, 2, {"so"}},
          {2, 2.5, 3, {"We"}},
          {3, 4, 5, {"and", "two"}},
          {4, 5.1, 6, {"lines", "more"}}},
         {"1 1.000-2.000 so", "2 2.500-3.000 We", "3 4.000-5.000 and/two",
          "4 5.100-6.000 lines/more"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<PairedSentence> sentences;
        // Every English cue gets a Chinese cue of its own with the same times, so it can be
        // followed through the join.
        for (const SrtCue& cue : c.english)
            sentences.append({cue.start, cue, {SrtCue{cue.number, cue.start, cue.end, {"中"}}}});
        // Join changes the list in place; the loop below reads what is left of it.
        EXPECT_EQ(SentenceJoiner::Join(sentences), c.count);
        QList<SrtCue> english;
        QList<SrtCue> chinese;
        for (const PairedSentence& sentence : sentences) {
            english.append(*sentence.english);
            chinese += sentence.chinese;
            // A joined sentence keeps the start of its first cue, and its Chinese cues stay in
            // order of time.
            EXPECT_EQ(sentence.chinese.first().start, sentence.start);
        }
        EXPECT_EQ(Summary(english), c.joined);
        // Each Chinese cue stays, in its sentence.
        EXPECT_EQ(chinese.size(), c.english.size());
    }
}

TEST(CuePairer, IndependentlyTimedFilesPairByMostOverlap) {
    // The Chinese file runs 300 ms late, splits the second English cue in two and merges the
    // third and fourth.
    const QList<SrtCue> english{
        {1, 1, 3, {"a"}}, {2, 4, 8, {"b"}}, {3, 9, 10, {"c"}}, {4, 10.2, 11, {"d"}}};
    const QList<SrtCue> chinese{
        {1, 1.3, 3.3, {"甲"}}, {2, 4.3, 6, {"乙"}}, {3, 6, 8.3, {"丙"}}, {4, 9.3, 11.3, {"丁"}}};
    // Each Chinese cue goes to the English cue it overlaps longest. 丁, from 9.3 to 11.3, shares
    // 0.7 seconds with "c" and 0.8 with "d", so it goes to "d" and "c" is left without Chinese. 乙
    // and 丙 both fall on "b", with 1.7 and 2 seconds.
    const QList<PairedSentence> sentences = CuePairer::Pair(english, chinese);
    QStringList pairs;
    for (const PairedSentence& sentence : sentences) {
        QStringList chineseLines;
        for (const SrtCue& cue : sentence.chinese)
            chineseLines += cue.lines;
        // Lines are joined without a separator, so two Chinese cues in one sentence show as "乙丙"
        // and none as nothing after the colon.
        pairs << sentence.english->lines.join("") + ":" + chineseLines.join("");
    }
    EXPECT_EQ(pairs, (QStringList{"a:甲", "b:乙丙", "c:", "d:丁"}));
}

TEST_F(FormatTest, ImportIntoABaseWithAnUnwritableFileChangesNothing) {
    const QString en = Write("en.srt", Cues({"First."}).toUtf8());
    const QString base = dir.filePath("film");
    // Writes the film that must survive. The import also creates a .CHI file although no Chinese
    // was given, which the removal below relies on.
    SubtitleImporter::Import(en, {}, base);
    // Takes the bytes of both files in one string, with "none" for a missing file, so a deleted
    // file shows as a change too. The .CHI file is left out because the test itself replaces it.
    const auto contents = [&base] {
        QByteArray bytes;
        for (const char* extension : {".TCD", ".STL"}) {
            QFile file(base + extension);
            bytes += file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("none");
        }
        return bytes;
    };
    const QByteArray before = contents();
    // The Chinese file's name is taken by a folder that is not empty: it cannot be replaced.
    ASSERT_TRUE(QFile::remove(base + ".CHI"));
    // mkpath creates film.CHI as a folder with another folder inside, and a file cannot be renamed
    // over that.
    ASSERT_TRUE(QDir(dir.path()).mkpath("film.CHI/inside"));
    // Two sentences instead of one, so the new files would differ from the old ones if any of them
    // got through.
    const QString other = Write("other.srt", Cues({"One.", "Two."}).toUtf8());
    EXPECT_THROW(SubtitleImporter::Import(other, {}, base), SubtitleError);
    EXPECT_EQ(contents(), before); // the old film, not the new one of two sentences
    // The exact list also shows that the failed import left no temporary file behind; film.CHI is
    // not in it because it is now a folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{"en.srt", "film.STL", "film.TCD", "other.srt"}));
}

} // namespace
} // namespace tavora
