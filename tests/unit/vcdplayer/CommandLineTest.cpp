#include "vcdplayer/CommandLine.h"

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

} // namespace
