/*
 * Checks ProfileIni against real files in a temporary folder, comparing raw bytes because the text
 * may be in a multi-byte encoding such as Big5. Write puts down the starting file and returns its
 * path for the ProfileIni constructor, and Contents reads back what a WriteString left. The
 * reading tests fix which section, key and spelling win; the writing tests fix that everything but
 * the changed line stays as it was.
 */
#include "platform/ProfileIni.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavora {
namespace {

class ProfileIniTest : public ::testing::Test {
protected:
    // WriteOnly truncates, so each call replaces the whole file. The local QFile closes on return,
    // which puts the bytes on disk before ProfileIni reads them.
    QString Write(const QByteArray& text) {
        QFile file(fileName_);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return fileName_;
    }
    QByteArray Contents() const {
        QFile file(fileName_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir dir_;
    // Initialised from dir_, so it must stay declared after it.
    QString fileName_ = dir_.filePath(QStringLiteral("Tavora.ini"));
};

TEST_F(ProfileIniTest, ReadsLikeWindows) {
    ProfileIni ini(Write("; built-in favourites\r\n"
                         "[AVSEQ01.DAT2048]\r\n"
                         "  Favorites1 =  開場,0,12.5  \r\n"
                         "Quoted=\"  spaced  \"\r\n"
                         "Empty=\r\n"
                         "[avseq01.dat2048]\r\n"
                         "Favorites2=second section of the same name is not read\r\n"
                         "[Other]\r\n"
                         "Favorites1=other\r\n"));
    struct Case {
        const char* section;
        const char* key;
        QByteArray expected;
    };
    // Blanks around a value are trimmed, but those inside quotes are kept and the quotes dropped.
    // An empty value is returned as empty, not as the default. Favorites2 gives the default
    // because only the first section of a name is searched.
    const Case cases[] = {
        {"avseq01.DAT2048", "FAVORITES1", "開場,0,12.5"},
        {"AVSEQ01.DAT2048", "Quoted", "  spaced  "},
        {"AVSEQ01.DAT2048", "Empty", ""},
        {"AVSEQ01.DAT2048", "Favorites2", "default"},
        {"AVSEQ01.DAT2048", "; built-in favourites", "default"},
        {"other", "favorites1", "other"},
        {"Missing", "Favorites1", "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), c.expected);
    }
}

TEST_F(ProfileIniTest, GarbageLinesDoNotHideTheReadableOnes) {
    // The length 11 is spelled out because the text begins with a NUL, where a plain literal would
    // end. "[Film" lacks its bracket and opens no section, while the garbage between Key and Next
    // does not end the real one.
    ProfileIni ini(Write(QByteArray("\x00\xff\xfe binary\n", 11) +
                         "[Film\nno equals sign\n=novalue\n"
                         "[Film]\nKey=value\n\x01\x02\n"
                         "Next=after garbage\n"));
    EXPECT_EQ(ini.ReadString("Film", "Key", "-"), "value");
    EXPECT_EQ(ini.ReadString("Film", "Next", "-"), "after garbage");
}

TEST_F(ProfileIniTest, MissingFileGivesDefaults) {
    ProfileIni ini(fileName_);
    EXPECT_EQ(ini.ReadString("Film", "Key", "none"), "none");
}

TEST_F(ProfileIniTest, NamesFoldOnlySingleByteLetters) {
    // 0xA5 0x41 and 0xA5 0x61 are two different Big5 characters, not two spellings of one.
    ProfileIni ini(Write("[\xa5\x41]\nk=upper\n[\xa5\x61]\nk=lower\n"));
    // Folding every byte would turn 0x41 into 0x61 and merge the two sections, and this lookup
    // would then find "upper" in the first. The key is still folded, as K finds k.
    EXPECT_EQ(ini.ReadString("\xa5\x61", "K", "-"), "lower");
    EXPECT_EQ(ini.ReadString("\xa5\x41", "K", "-"), "upper");
}

TEST_F(ProfileIniTest, WriteChangesOnlyItsLineAndKeepsTheRest) {
    const QByteArray before = "; comment stays\r\n"
                              "[Film]\r\n"
                              "FAVORITES1=old\r\n"
                              "garbage line\r\n"
                              "\r\n"
                              "[Next]\r\n"
                              "A=1";
    ProfileIni ini(Write(before));
    ASSERT_TRUE(ini.WriteString("film", "Favorites1", "\xb6\x7d\xb3\xf5,1,2"));
    // Only the value differs: the key keeps the file's spelling rather than the caller's, and the
    // last line still has no line break.
    QByteArray expected = before;
    expected.replace("FAVORITES1=old", "FAVORITES1=\xb6\x7d\xb3\xf5,1,2");
    EXPECT_EQ(Contents(), expected);
    EXPECT_EQ(ini.ReadString("FILM", "favorites1", "-"), "\xb6\x7d\xb3\xf5,1,2");
}

TEST_F(ProfileIniTest, WriteAddsKeysAndSections) {
    ProfileIni ini(Write("[Film]\nFavorites1=a\n\n[Next]\nA=1"));
    ASSERT_TRUE(ini.WriteString("Film", "Favorites2", "b"));
    ASSERT_TRUE(ini.WriteString("Next", "B", "2"));
    ASSERT_TRUE(ini.WriteString("New", "C", "3"));
    // A new key goes after the section's last entry, ahead of the blank line. "A=1" had no line
    // break and gains one before B=2 follows, and the new section is set off by a blank line. The
    // file's own "\n" breaks are used throughout.
    EXPECT_EQ(Contents(), "[Film]\nFavorites1=a\nFavorites2=b\n\n[Next]\nA=1\nB=2\n\n[New]\nC=3\n");
}

TEST_F(ProfileIniTest, NewFileUsesWindowsLineBreaks) {
    ProfileIni ini(fileName_);
    ASSERT_TRUE(ini.WriteString("Film", "Favorites1", "x"));
    EXPECT_EQ(Contents(), "[Film]\r\nFavorites1=x\r\n");
}

TEST_F(ProfileIniTest, RefusedWritesLeaveTheFile) {
    const QByteArray before = "[Film]\nKey=value\n";
    ProfileIni ini(Write(before));
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each of these would not read back as written: a line break would split the value in two, and
    // "a=b" would be taken as key a.
    for (const Case& c : {Case{"Film", "Key", "two\nlines"}, Case{"Film", "a=b", "v"},
                          Case{"Fi]lm", "Key", "v"}, Case{"Film", "", "v"}}) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + "/" + c.value);
        EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value));
        EXPECT_EQ(Contents(), before);
    }
    // The folder does not exist, so the write has to report failure.
    ProfileIni nowhere(dir_.filePath(QStringLiteral("no/such/folder/x.ini")));
    EXPECT_FALSE(nowhere.WriteString("Film", "Key", "v"));
}

} // namespace
} // namespace tavora
