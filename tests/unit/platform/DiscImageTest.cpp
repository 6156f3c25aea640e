/*
 * Opens Video CD and ISO fixtures and compares their listings, lookups and contents with expected
 * names and plain files. The usual path is Open, then Entries or Find for a path inside the image,
 * then Read with the ImageFile that Find returned. Paths inside an image ignore letter case, an
 * absent one gives an empty result, and a damaged image throws DiscImageError. The last tests
 * reach the same image through ImagePath and Drives, the latter by way of TAVORA_DRIVES, which is
 * state of the whole process.
 */
#include "platform/DiscImage.h"

#include "platform/Drives.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavora {
namespace {

// The build has to define MEDIA_FIXTURES_DIR as a string literal, because QStringLiteral accepts
// nothing else.
const QString Fixtures = QStringLiteral(MEDIA_FIXTURES_DIR);

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the whole file in one call. A short read fails the check, yet the full-length buffer is
// still returned. A DiscImageError passes through to the caller, which the damaged image test
// relies on.
QByteArray ReadFile(const DiscImage& image, const ImageFile& file) {
    QByteArray bytes(file.dataSize, '\0');
    EXPECT_EQ(image.Read(file, 0, bytes.data(), bytes.size()), file.dataSize);
    return bytes;
}

// Keeps the order of the entries and marks folders with a slash, so one list comparison checks
// names, order and kind.
QStringList Names(const QList<DirectoryEntry>& entries) {
    QStringList names;
    for (const DirectoryEntry& entry : entries)
        names << entry.name + (entry.isDirectory ? "/" : "");
    return names;
}

TEST(DiscImage, ListsAVideoCdImageAsItsDiscShowsIt) {
    // The .cue, its .bin alone, and names in any letter case.
    for (const char* image : {"vcd.cue", "vcd.bin", "VCD.CUE"}) {
        SCOPED_TRACE(image);
        QString path = Fixtures + "/" + image;
        if (!QFileInfo::exists(path))
            path = Fixtures + "/" + QString(image).toLower();
        const auto disc = DiscImage::Open(path);
        const auto root = disc->Entries("/");
        ASSERT_TRUE(root);
        EXPECT_TRUE(Names(*root).contains("MPEGAV/"));
        const auto films = disc->Entries("/mpegav");
        ASSERT_TRUE(films);
        EXPECT_EQ(Names(*films), QStringList({"AVSEQ01.DAT", "AVSEQ02.DAT"}));
        // A track shows in the size of its RIFF CDXA file, like the same stream on a disc.
        for (const DirectoryEntry& film : *films)
            EXPECT_EQ(film.size, QFileInfo(Fixtures + "/vcd.dat").size());
        EXPECT_FALSE(disc->Entries("/NOSUCH"));
        EXPECT_FALSE(disc->Find("/MPEGAV/AVSEQ03.DAT"));
    }
}

TEST(DiscImage, ReadsATrackAsTheUserDataOfItsForm2Sectors) {
    const auto disc = DiscImage::Open(Fixtures + "/vcd.cue");
    const auto film = disc->Find("/MPEGAV/avseq02.dat");
    ASSERT_TRUE(film);
    EXPECT_TRUE(film->form2);
    // The size counts whole sectors of 2324 user bytes, so it can exceed the length of the stream
    // stored in them.
    EXPECT_EQ(film->dataSize, film->sectors * 2324);
    QByteArray stream = ReadAll(Fixtures + "/vcd-stream.mpg");
    ASSERT_FALSE(stream.isEmpty());
    // What the stream leaves unfilled must read as zeros. Without this padding the comparisons of
    // the whole film and of its last 10 bytes would lack their expected data.
    stream.append(QByteArray(film->dataSize - stream.size(), '\0'));
    EXPECT_EQ(ReadFile(*disc, *film), stream);

    // Reads that start inside a sector, cross sectors, or run past the file's end.
    struct Case {
        int64_t offset;
        int64_t size;
        int64_t expected;
    };
    // The first read ends at 1000 + 5000 = 6000 and so touches sectors 0, 1 and 2; the second is
    // exactly sector 1. Reading at or past the end returns 0 and is not an error.
    const Case cases[] = {{1000, 5000, 5000},
                          {2324, 2324, 2324},
                          {film->dataSize - 10, 100, 10},
                          {film->dataSize, 100, 0},
                          {film->dataSize + 5000, 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        QByteArray part(c.size, 'x');
        ASSERT_EQ(disc->Read(*film, c.offset, part.data(), c.size), c.expected);
        EXPECT_EQ(part.left(c.expected), stream.mid(c.offset, c.expected));
    }
}

TEST(DiscImage, ReadsAnIsoImageOfADataCd) {
    const auto disc = DiscImage::Open(Fixtures + "/data.iso");
    const auto root = disc->Entries("/");
    ASSERT_TRUE(root);
    EXPECT_EQ(Names(*root), QStringList({"DOCS/", "README.TXT"}));
    EXPECT_FALSE(disc->Entries("/MPEGAV"));
    const auto notes = disc->Find("/docs/notes.txt");
    ASSERT_TRUE(notes);
    EXPECT_FALSE(notes->form2);
    EXPECT_EQ(ReadFile(*disc, *notes), ReadAll(Fixtures + "/data/DOCS/NOTES.TXT"));
}

TEST(DiscImage, AWholeImageOpensAsItsFilm) {
    struct Case {
        const char* image;
        QStringList films;
    };
    const Case cases[] = {{"vcd.cue", {"/MPEGAV/AVSEQ01.DAT", "/MPEGAV/AVSEQ02.DAT"}},
                          {"data.iso", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        EXPECT_EQ(DiscImage::Open(Fixtures + "/" + c.image)->FilmPaths(), c.films);
    }
}

// Builds the broken images in a temporary folder that goes away with the test, so the fixtures
// stay untouched. Each .bin takes its name from its .cue, which keeps the cases of one test from
// overwriting each other's data.
class DamagedImage : public ::testing::Test {
protected:
    // A copy of the Video CD image with its .bin cut to the given number of bytes (-1: whole)
    // and the bytes at an offset overwritten.
    QString Copy(const QString& cueName, int64_t binSize, int64_t wipeAt = -1) {
        const QString cue = dir_.filePath(cueName);
        const QString bin = dir_.filePath(QFileInfo(cueName).completeBaseName() + ".bin");
        QFile cueFile(cue);
        EXPECT_TRUE(cueFile.open(QIODevice::WriteOnly));
        // The .cue has to point at the copy. Left unchanged, it would name a file that is not in
        // the temporary folder, and each case would only test a missing .bin.
        cueFile.write(ReadAll(Fixtures + "/vcd.cue").replace("vcd.bin", QFile::encodeName(bin)));
        cueFile.close();
        if (binSize == 0)
            return cue;
        QByteArray bytes = ReadAll(Fixtures + "/vcd.bin");
        if (binSize > 0)
            bytes.truncate(binSize);
        // Zeroes four raw sectors, replacing them with the same number of bytes so that later
        // sectors keep their offsets. From 16 * 2352 = 37632 this covers sectors 16 to 19.
        if (wipeAt >= 0)
            bytes.replace(wipeAt, 2352 * 4, QByteArray(2352 * 4, '\0'));
        QFile out(bin);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return cue;
    }
    QTemporaryDir dir_;
};

TEST_F(DamagedImage, IsReportedByNameAndNeverReadPastItsEnd) {
    struct Case {
        const char* name;
        int64_t binSize;
        int64_t wipeAt;
    };
    const Case cases[] = {
        {"missing.cue", 0, -1},           // the .bin the cue names is not there
        {"directory.cue", -1, 16 * 2352}, // volume descriptors and directory wiped
        {"short.cue", 600 * 2352, -1},    // the .bin ends before the second film's track
        {"cut.cue", 850 * 2352, -1},      // the .bin ends inside the last film
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString cue = Copy(c.name, c.binSize, c.wipeAt);
        // The error may come from any step between opening and reading, so they all sit in the try
        // block. The message must begin with the path of the .cue, even when the damage is in the
        // .bin. FAIL returns from the test, so the cases after an unexpected success do not run.
        try {
            const auto disc = DiscImage::Open(cue);
            const auto film = disc->Find("/MPEGAV/AVSEQ02.DAT");
            ASSERT_TRUE(film);
            ReadFile(*disc, *film);
            FAIL() << "no error";
        } catch (const DiscImageError& error) {
            EXPECT_TRUE(QString(error.what()).startsWith(cue)) << error.what();
        }
    }
}

TEST(DiscImage, PathsInsideImagesAreSplitAtTheImage) {
    const QString cue = Fixtures + "/vcd.cue";
    struct Case {
        QString path;
        QString image;
        QString inner;
    };
    // An image by itself has / as its inner path. A .cue name in the middle of a path is not
    // enough for a split: nosuch.cue gives none.
    const Case cases[] = {
        {cue, cue, "/"},
        {cue + "/MPEGAV/AVSEQ01.DAT", cue, "/MPEGAV/AVSEQ01.DAT"},
        {Fixtures + "/film.mpg", "", ""},
        {Fixtures + "/nosuch.cue/MPEGAV", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const auto split = ImagePath::Of(c.path);
        EXPECT_EQ(split ? split->image : QString(), c.image);
        EXPECT_EQ(split ? split->inner : QString(), c.inner);
    }
}

TEST(DiscImage, AnImageMadeADriveListsItsFiles) {
    const QByteArray saved = qgetenv("TAVORA_DRIVES");
    const QString cue = Fixtures + "/vcd.cue";
    // Only EXPECT checks follow, so a failed one does not leave the test before the qputenv at its
    // end.
    qputenv("TAVORA_DRIVES", "d=" + QFile::encodeName(cue) + ":cdrom");
    EXPECT_EQ(Drives::NativePath("d:\\mpegav\\avseq01.dat"), cue + "/MPEGAV/AVSEQ01.DAT");
    EXPECT_EQ(Names(Drives::FindEntries(cue + "/MPEGAV", "avseq??.*")),
              QStringList({"AVSEQ01.DAT", "AVSEQ02.DAT"}));
    EXPECT_TRUE(Drives::FindEntries(cue + "/MPEGAV", "*.mpg").isEmpty());
    EXPECT_TRUE(Drives::IsFile(cue + "/mpegav/avseq02.dat"));
    EXPECT_FALSE(Drives::IsFile(cue + "/MPEGAV"));
    EXPECT_FALSE(Drives::IsFile(cue + "/MPEGAV/AVSEQ03.DAT"));
    // The image counts as a file and can also be listed like a folder, as the FindEntries calls
    // above do.
    EXPECT_TRUE(Drives::IsFile(cue));
    qputenv("TAVORA_DRIVES", saved);
}

} // namespace
} // namespace tavora
