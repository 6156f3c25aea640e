/*
 * Tests how the player's arguments become a start command. A single argument is taken as the path
 * of a film; with two, the first has to be one letter in either case, "f" to open a film or "a" to
 * search a drive. Other forms give an empty command. IsWordWithoutArgument then tells a letter
 * typed alone from a file that really has that name.
 */
#include "vcdplayer/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lindel;
using Word = Command::Word;

namespace {

struct Case {
    QStringList arguments;
    Command expected;
};

TEST(CommandLine, ArgumentsChooseTheStartCommand) {
    const Case cases[] = {
        {{}, {}},
        {{"/media/cdrom/MPEGAV/AVSEQ01.DAT"}, {Word::OpenFile, "/media/cdrom/MPEGAV/AVSEQ01.DAT"}},
        {{"a"}, {Word::OpenFile, "a"}},
        {{"f", "film.mpg"}, {Word::OpenFile, "film.mpg"}},
        {{"F", "film.mpg"}, {Word::OpenFile, "film.mpg"}},
        {{"a", "d"}, {Word::SearchCdrom, "d"}},
        {{"A", "D:"}, {Word::SearchCdrom, "D:"}},
        {{"x", "film.mpg"}, {}},
        {{"ff", "film.mpg"}, {}},
        {{"f", "film.mpg", "more"}, {}},
    };
    for (const Case& c : cases) {
        const Command command = ReadCommandLine(c.arguments);
        EXPECT_EQ(command.word, c.expected.word) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(command.argument, c.expected.argument) << c.arguments.join(' ').toStdString();
    }
}

TEST(CommandLine, WordWithoutItsArgumentIsTold) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile named(dir.filePath("f"));
    ASSERT_TRUE(named.open(QIODevice::WriteOnly));
    // The working folder is shared by the whole process and has to be put back, because the
    // temporary one is deleted when the test ends.
    const QString oldFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    struct Told {
        QStringList arguments;
        bool told;
    };
    // A file named "f" in the folder is opened; "a" and "F" name no file there.
    const Told cases[] = {
        {{"f"}, false},      {{"a"}, true},         {{"A"}, true},
        {{"F"}, true},       {{"film.mpg"}, false}, {{"f", "film.mpg"}, false},
        {{"a", "d"}, false}, {{}, false},
    };
    for (const Told& c : cases)
        EXPECT_EQ(IsWordWithoutArgument(ReadCommandLine(c.arguments)), c.told)
            << c.arguments.join(' ').toStdString();
    QDir::setCurrent(oldFolder);
}

} // namespace
