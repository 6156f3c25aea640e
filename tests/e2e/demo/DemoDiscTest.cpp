// The demo film as the classroom meets it: a Video CD track on drive d, registered under its
// FilmKey, with subtitles and a glossary in the program folder.
#include "platform/Drives.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <clocale>
#include <cstdint>
#include <gtest/gtest.h>
#include <mpv/client.h>

namespace {

using tavora::Drives;
using tavora::Registry;

const QString kBuildDir = QStringLiteral(DEMO_BUILD_DIR);
const QString kSourceDir = QStringLiteral(DEMO_SOURCE_DIR);
// A sector is 12 bytes of sync, 4 of header, 8 of subheader, 2324 of payload and 4 of checksum,
// together 2352.
constexpr qsizetype kSector = 2352, kPayload = 2324, kRiffHeader = 44;

struct Sentence {
    QString speaker, english, chinese;
};

// Lines of a source word list or dialogue, without comments.
QList<QStringList> ReadTable(const QString& name) {
    // A table that cannot be opened comes back empty; the tests notice through their minimum
    // counts.
    QFile file(kSourceDir + '/' + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty() && !line.startsWith('#'))
            rows.append(QString::fromUtf8(line).split('\t'));
    return rows;
}

// Rows without exactly three columns are left out, so a malformed line shows up as a count that
// differs from the subtitle dump.
QList<Sentence> Dialogue() {
    QList<Sentence> sentences;
    for (const QStringList& row : ReadTable(QStringLiteral("dialogue.tsv")))
        if (row.size() == 3)
            sentences.append({row[0], row[1], row[2]});
    return sentences;
}

// The film as the classroom finds it, through the drive mapping the run script sets.
QString FilmPath() {
    // The mapping must be in the environment before NativePath resolves the drive letter, so it is
    // set on each call and no test depends on another having run.
    qputenv("TAVORA_DRIVES",
            (QStringLiteral("d=") + kBuildDir + QStringLiteral("/disc:cdrom")).toUtf8());
    return Drives::NativePath(QStringLiteral("d:\\Mpegav\\AVSEQ01.DAT"));
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the highest byte first: 10 00 00 00 in hexadecimal gives 16. The cast to uint8_t keeps
// bytes from 0x80 up from being sign-extended into the value.
uint32_t Le32(const QByteArray& bytes, qsizetype at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | uint8_t(bytes[at + i]);
    return value;
}

// CRC of Mode 2 sectors (polynomial x^32 + x^31 + x^16 + x^15 + x^4 + x^3 + x + 1), bit by bit.
uint32_t SectorEdc(const char* bytes, qsizetype size) {
    // The register starts at 0, takes the lowest bit first and is not inverted at the end.
    // 0xD8018001 is the polynomial with its bits in reverse order, as shifting right requires.
    uint32_t edc = 0;
    for (qsizetype i = 0; i < size; ++i) {
        edc ^= uint8_t(bytes[i]);
        for (int bit = 0; bit < 8; ++bit)
            edc = (edc >> 1) ^ ((edc & 1) ? 0xD8018001u : 0u);
    }
    return edc;
}

// Each half of the byte is one decimal digit, so 0x59 gives 5 * 10 + 9 = 59.
int FromBcd(char byte) {
    return (uint8_t(byte) >> 4) * 10 + (uint8_t(byte) & 0x0F);
}

struct ToolResult {
    int exitCode = -1;
    QByteArray output;
};

ToolResult RunTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(qEnvironmentVariable("TAVORA_TOOLS_DIR") + '/' + tool, arguments);
    process.waitForFinished(60000);
    // A tool that crashed reports -1, so a check for exit code 0 fails whatever it had printed.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput()};
}

class DemoDisc : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // QCoreApplication keeps references to argc and argv, so they have to live as long as the
        // application; static makes all of them last until the program ends.
        static int argc = 1;
        static char name[] = "e2e_demo_disc_test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
        // Has to follow the application, whose constructor takes over the system's locale on Unix.
        // libmpv needs the "C" number format to create a player.
        setlocale(LC_NUMERIC, "C");
    }
};

TEST_F(DemoDisc, FilmIsARiffCdxaFileOfMode2Form2Sectors) {
    const QString path = FilmPath();
    ASSERT_TRUE(QFileInfo(path).fileName() == QStringLiteral("AVSEQ01.DAT")) << path.toStdString();
    const QByteArray file = ReadFile(path);
    // Guarantees the whole header and at least one sector, so the fixed offsets read below lie
    // inside the file.
    ASSERT_GT(file.size(), kRiffHeader + kSector);

    EXPECT_EQ(file.left(4), "RIFF");
    // A RIFF size leaves out the first 8 bytes. With two sectors the file has 44 + 2 * 2352 = 4748
    // bytes, this field holds 4740 and the data size at offset 40 holds 4704.
    EXPECT_EQ(Le32(file, 4), uint32_t(file.size() - 8));
    EXPECT_EQ(file.mid(8, 8), "CDXAfmt ");
    // The format chunk's 16 bytes begin at offset 20, which puts the "data" tag at 36 and the
    // first sector at 44.
    EXPECT_EQ(Le32(file, 16), 16u);
    EXPECT_EQ(file.mid(26, 2), "XA");
    EXPECT_EQ(file.mid(36, 4), "data");
    const uint32_t dataSize = Le32(file, 40);
    ASSERT_EQ(dataSize, uint32_t(file.size() - kRiffHeader));
    ASSERT_EQ(dataSize % kSector, 0u);

    const QByteArray sync = QByteArray::fromHex("00ffffffffffffffffffff00");
    const qsizetype sectors = dataSize / kSector;
    // Negative until one sector has been read: the first address is free, and only the steps
    // between sectors are checked.
    int previousAddress = -1;
    QByteArray stream;
    for (qsizetype i = 0; i < sectors; ++i) {
        const char* sector = file.constData() + kRiffHeader + i * kSector;
        // A view without a copy; it is valid because file outlives the loop.
        const QByteArray bytes = QByteArray::fromRawData(sector, kSector);
        SCOPED_TRACE("sector " + std::to_string(i));
        ASSERT_EQ(bytes.left(12), sync);
        ASSERT_EQ(sector[15], 2) << "mode";
        // Minute, second and frame become one running number at 75 frames a second. 00:02:74 gives
        // 224 and 00:03:00 gives 225, so a carry still counts as a step of one.
        const int address =
            (FromBcd(sector[12]) * 60 + FromBcd(sector[13])) * 75 + FromBcd(sector[14]);
        if (previousAddress >= 0) {
            ASSERT_EQ(address, previousAddress + 1);
        }
        previousAddress = address;
        ASSERT_EQ(bytes.mid(16, 4), bytes.mid(20, 4)) << "subheader copies";
        const uint8_t submode = uint8_t(sector[18]);
        ASSERT_TRUE(submode & 0x20) << "form 2";
        // Compared both ways: the last sector must have the mark, and an earlier one must not.
        ASSERT_EQ(bool(submode & 0x80), i == sectors - 1) << "end of file mark";
        // The checksum covers 8 bytes of subheader and 2324 of payload from offset 16, and is
        // stored right behind them at 16 + 2332 = 2348.
        ASSERT_EQ(Le32(bytes, 2348), SectorEdc(sector + 16, 8 + kPayload));
        stream.append(sector + 24, kPayload);
    }
    // The sectors carry the encoder's stream unchanged, completed to whole sectors with zeros.
    const QByteArray encoded = ReadFile(kBuildDir + QStringLiteral("/data/demo/film/film.mpg"));
    ASSERT_TRUE(encoded.startsWith(QByteArray::fromHex("000001ba"))) << "MPEG pack header";
    // Rounds up to whole payloads: 5000 encoded bytes need (5000 + 2323) / 2324 = 3 sectors, so
    // 6972 bytes.
    EXPECT_EQ(stream.size(), (encoded.size() + kPayload - 1) / kPayload * kPayload);
    EXPECT_TRUE(stream.startsWith(encoded));
    // As many zeros as there are bytes in the tail means that the tail holds nothing else.
    EXPECT_EQ(stream.mid(encoded.size()).count('\0'), stream.size() - encoded.size());
}

TEST_F(DemoDisc, RegistryFileRegistersTheFilmWithItsSubtitlesAndGlossary) {
    const QFileInfo film(FilmPath());
    ASSERT_TRUE(film.exists());
    // The key is the file name followed directly by its size in bytes, such as AVSEQ01.DAT4748. A
    // film of another size therefore needs a new demo.reg.
    const QString filmKey = film.fileName() + QString::number(film.size());

    // The import comes first because the lookup below reads what it wrote; OpenKey gets false, so
    // a missing key fails the test instead of being created.
    ASSERT_EQ(
        RunTool(QStringLiteral("tavora-reg"), {QStringLiteral("import"), kBuildDir + "/demo.reg"})
            .exitCode,
        0);
    Registry registry;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Tavora\\") + filmKey, false))
        << "demo.reg registers another file than " << filmKey.toStdString();
    EXPECT_FALSE(registry.ReadString(QStringLiteral("Title")).isEmpty());
    EXPECT_EQ(registry.ReadInteger(QStringLiteral("GNo")), 1u);

    const QString programDir = tavora::ProgramDir();
    const QString subtitle = registry.ReadString(QStringLiteral("SubTitle"));
    ASSERT_FALSE(subtitle.isEmpty());
    // The registered value is a base path without extension, which the three subtitle files share.
    for (const char* extension : {".TCD", ".STL", ".CHI"})
        EXPECT_TRUE(QFileInfo::exists(Drives::ResolveRelative(programDir, subtitle + extension)))
            << subtitle.toStdString() << extension;
    const QString glossary = registry.ReadString(QStringLiteral("Glossary"));
    EXPECT_TRUE(QFileInfo::exists(Drives::ResolveRelative(programDir, glossary)))
        << glossary.toStdString();
}

// The base path of the subtitles, as the registry file names it.
QString SubtitleBase() {
    // Reads the text of demo.reg and not the registry, so the subtitle tests do not need the
    // import to have run.
    const QString reg = QString::fromUtf8(ReadFile(kBuildDir + "/demo.reg"));
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("\"SubTitle\"=\"([^\"]*)\"")).match(reg);
    if (!match.hasMatch())
        return {};
    QString relative = match.captured(1);
    // A registry file writes each backslash twice; this brings the path back to single ones.
    relative.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return Drives::ResolveRelative(tavora::ProgramDir(), relative);
}

TEST_F(DemoDisc, SubtitlesHoldTheDialogueInTimeOrderWithinTheFilm) {
    const QList<Sentence> dialogue = Dialogue();
    ASSERT_GE(dialogue.size(), 12);
    const ToolResult dump =
        RunTool(QStringLiteral("subtool"), {QStringLiteral("dump"), SubtitleBase()});
    ASSERT_EQ(dump.exitCode, 0);
    const QStringList lines = QString::fromUtf8(dump.output).split('\n', Qt::SkipEmptyParts);
    // Stops the test on a difference, since the loop uses one index for both lists.
    ASSERT_EQ(lines.size(), dialogue.size());

    // Starting from 0 with a strict comparison means that the first sentence must begin after the
    // film does, and no two may begin together.
    double previous = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split('\t');
        ASSERT_EQ(fields.size(), 3) << lines[i].toStdString();
        const double start = fields[0].toDouble();
        EXPECT_GT(start, previous) << "sentence " << i;
        previous = start;
        EXPECT_EQ(fields[1], dialogue[i].english);
        EXPECT_EQ(fields[2], dialogue[i].chinese);
    }
}

// Chapter 1, the film's registered chapter, takes two columns of the glossary window and a page
// turn; chapter 2 a single column.
TEST_F(DemoDisc, GlossaryListsTheFilmWordsByChapter) {
    QStringList chapters, words;
    for (const QStringList& row : ReadTable(QStringLiteral("glossary.tsv"))) {
        // Finds the first entry of the word. Another row for it in that same chapter adds nothing,
        // while the word in a different chapter gets an entry of its own. The two lists grow
        // together, so one index serves both.
        const qsizetype at = words.indexOf(row[1]);
        if (at < 0 || chapters[at] != row[0]) {
            chapters.append(row[0]);
            words.append(row[1]);
        }
    }
    EXPECT_GE(chapters.count(QStringLiteral("1")), 21);
    EXPECT_GT(chapters.count(QStringLiteral("2")), 0);
    EXPECT_LT(chapters.count(QStringLiteral("2")), 10);
    QString spoken;
    // The space keeps the last word of one sentence apart from the first of the next, which the
    // word boundaries in the search below rely on.
    for (const Sentence& sentence : Dialogue())
        spoken += sentence.english.toLower() + ' ';

    const ToolResult dump =
        RunTool(QStringLiteral("xdbtool"),
                {QStringLiteral("dump"), tavora::ProgramDir() + QStringLiteral("demo.xdb")});
    ASSERT_EQ(dump.exitCode, 0);
    QStringList lines = QString::fromUtf8(dump.output).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // The first line names the columns; taking it out leaves one line for each record. Looking the
    // columns up by name makes their order irrelevant.
    const QStringList fields = lines.takeFirst().split('\t');
    const qsizetype chap = fields.indexOf(QStringLiteral("chap:int"));
    const qsizetype word = fields.indexOf(QStringLiteral("e_word"));
    const qsizetype explain = fields.indexOf(QStringLiteral("explain"));
    ASSERT_TRUE(chap >= 0 && word >= 0 && explain >= 0) << fields.join(',').toStdString();
    // The records must match the word list in number and, through the shared index, in order.
    ASSERT_EQ(lines.size(), words.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList record = lines[i].split('\t');
        EXPECT_EQ(record[chap], chapters[i]);
        EXPECT_EQ(record[word], words[i]);
        // Accepts the word itself or with one of four plain endings: "walk" is found in "walked",
        // but "make" is not found in "making". The dialogue was put in lower case and the search
        // respects case, so the glossary words must be in lower case too.
        EXPECT_TRUE(spoken.contains(QRegularExpression("\\b" + words[i] + "(s|es|ed|ing)?\\b")))
            << "not in the film: " << words[i].toStdString();
        // A complete first sense: label, transcription and meaning.
        EXPECT_GE(
            record[explain].section(QStringLiteral("\\x01"), 0, 0).count(QStringLiteral("\\x02")),
            2)
            << record[explain].toStdString();
    }
}

// The bright pixels of the subtitle rows of the film's frame at a time, counted from ffmpeg's
// decoding of the disc file.
int BurnedInTextPixels(const QString& film, double seconds) {
    // bottom is exclusive, so rows 220 to 255 are searched. At one grey byte a pixel a full frame
    // has 352 * 288 = 101376 bytes.
    constexpr int width = 352, height = 288, top = 220, bottom = 256;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-nostdin", "-loglevel", "error", "-ss", QString::number(seconds), "-i", film,
                  "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "gray", "-"});
    ffmpeg.waitForFinished(60000);
    const QByteArray frame = ffmpeg.readAllStandardOutput();
    // A missing or wrongly sized frame gives -1, which fails both the check for 0 and the check
    // for more than 200, so a decoding failure cannot pass for a picture without text.
    if (frame.size() != width * height)
        return -1;
    int bright = 0;
    // Each comparison adds 1 or 0. Without the cast a signed char would make bright pixels
    // negative, and none would exceed 200.
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < width; ++x)
            bright += uint8_t(frame[y * width + x]) > 200;
    return bright;
}

TEST_F(DemoDisc, ChineseSentencesAreBurnedIntoTheBottomOfThePicture) {
    const QString film = FilmPath();
    const ToolResult dump =
        RunTool(QStringLiteral("subtool"), {QStringLiteral("dump"), SubtitleBase()});
    const QStringList lines = QString::fromUtf8(dump.output).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    const double first = lines[0].section('\t', 0, 0).toDouble();
    const double second = lines[1].section('\t', 0, 0).toDouble();

    // With sentences starting at 2 and 6 seconds, the frames are taken at 1 second, before any
    // text, and at 4, halfway between the starts. The first sentence must still be in the picture
    // by then.
    EXPECT_EQ(BurnedInTextPixels(film, first / 2), 0) << "no text before the first sentence";
    EXPECT_GT(BurnedInTextPixels(film, (first + second) / 2), 200) << "the first sentence's text";
}

// Runs the media engine of the players on the film until it is loaded, then reads a property.
class Player {
public:
    // The options are set before mpv_initialize so that they hold from the start. The null outputs
    // avoid a window and a sound device, and the pause keeps the position still while properties
    // are read.
    Player() : handle_(mpv_create()) {
        mpv_set_option_string(handle_, "vo", "null");
        mpv_set_option_string(handle_, "ao", "null");
        mpv_set_option_string(handle_, "pause", "yes");
        mpv_initialize(handle_);
    }
    ~Player() { mpv_terminate_destroy(handle_); }

    // True when the file loads and its first frame is decoded; false on an error or end.
    bool Load(const QString& path) {
        const QByteArray file = path.toUtf8();
        const char* command[] = {"loadfile", file.constData(), nullptr};
        // Success here only means that the command was accepted. Loading goes on in the
        // background, so the outcome comes from the events.
        if (mpv_command(handle_, command) < 0)
            return false;
        return WaitFor(MPV_EVENT_PLAYBACK_RESTART);
    }
    // The engine sends the same restart event after a load and after a seek. Load has to consume
    // its own first, or this wait would end before the seek is done.
    bool Seek(double seconds) {
        const QByteArray target = QByteArray::number(seconds);
        const char* command[] = {"seek", target.constData(), "absolute", nullptr};
        return mpv_command(handle_, command) >= 0 && WaitFor(MPV_EVENT_PLAYBACK_RESTART);
    }
    double Number(const char* property) {
        // Stays -1 when the property is not available, which the checks on size, duration and
        // position reject.
        double value = -1;
        mpv_get_property(handle_, property, MPV_FORMAT_DOUBLE, &value);
        return value;
    }

private:
    bool WaitFor(mpv_event_id wanted) {
        for (;;) {
            // The 60 seconds apply to each event and not to the whole wait. When they run out the
            // engine returns MPV_EVENT_NONE, which ends the loop as a failure; events of other
            // kinds are passed over.
            const mpv_event* event = mpv_wait_event(handle_, 60);
            if (event->event_id == wanted)
                return true;
            if (event->event_id == MPV_EVENT_END_FILE || event->event_id == MPV_EVENT_NONE ||
                event->event_id == MPV_EVENT_SHUTDOWN)
                return false;
        }
    }
    mpv_handle* handle_;
};

TEST_F(DemoDisc, MediaEnginePlaysTheFilmToTheLastSentence) {
    const ToolResult dump =
        RunTool(QStringLiteral("subtool"), {QStringLiteral("dump"), SubtitleBase()});
    const QStringList lines = QString::fromUtf8(dump.output).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    const double lastStart = lines.last().section('\t', 0, 0).toDouble();

    Player player;
    // Must come before the properties are read, because the size and duration are known only once
    // the film is loaded.
    ASSERT_TRUE(player.Load(FilmPath()));
    EXPECT_EQ(player.Number("width"), 352);
    EXPECT_EQ(player.Number("height"), 288);
    const double duration = player.Number("duration");
    EXPECT_GE(duration, 30);
    EXPECT_LE(duration, 60);
    EXPECT_LT(lastStart, duration);
    ASSERT_TRUE(player.Seek(lastStart));
    // The player is paused, so the position stays where the seek ended; one second of difference
    // from the sentence's start is allowed.
    EXPECT_NEAR(player.Number("time-pos"), lastStart, 1.0);
}

} // namespace
