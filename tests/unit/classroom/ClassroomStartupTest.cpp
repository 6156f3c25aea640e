/*
 * Checks how the command line sets the global Startup: the mode, the film argument and then the
 * file names that depend on the mode. Classroom mode comes from a first argument of exactly "2" or
 * from an executable whose base name is "tavora" in any case.
 */
#include "classroom/ClassroomStartup.h"

#include "core/Startup.h"
#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

using namespace tavora;

namespace {

TEST(StartupTest, ModeAndFilmArgumentFromTheCommandLine) {
    const struct {
        QStringList arguments;
        const char* executable;
        bool classroom;
        const char* film;
    } cases[] = {
        {{"2"}, "/usr/bin/player", true, ""},
        {{"2", "AVSEQ01.DAT2048"}, "/usr/bin/player", true, "AVSEQ01.DAT2048"},
        {{"2", "A.DAT1", "ignored"}, "/usr/bin/player", true, "A.DAT1"},
        {{}, "/opt/tavora/Tavora", true, ""},
        {{}, "/opt/tavora/TAVORA", true, ""},
        {{"x", "A.DAT1"}, "/opt/tavora/tavora", true, "A.DAT1"},
        {{}, "D:\\Course\\TAVORA.EXE", true, ""},
        {{}, "/opt/tavora/Tavora-old", false, ""},
        {{"1"}, "/usr/bin/player", false, ""},
        {{"3", "A.DAT1"}, "/usr/bin/player", false, ""},
        {{"2 "}, "/usr/bin/player", false, ""},
    };
    // The rows share one global Startup, so a row without a film also proves that the film of the
    // row before is cleared.
    for (const auto& c : cases) {
        ReadCommandLine(c.arguments, c.executable);
        EXPECT_EQ(Startup.ClassroomMode, c.classroom)
            << c.arguments.join(' ').toStdString() << " " << c.executable;
        EXPECT_EQ(Startup.FilmArgument, c.film) << c.arguments.join(' ').toStdString();
    }
}

TEST(StartupTest, ProgramFilesFollowTheMode) {
    // The mode has to be read first, because SetProgramFiles is given just the path and takes the
    // mode from Startup.
    ReadCommandLine({"2"}, "/usr/bin/player");
    SetProgramFiles("/opt/tavora/Tavora");
    EXPECT_EQ(Startup.IniFileName, "/opt/tavora/Tavora.ini");
    EXPECT_EQ(Startup.HelpFileName, ProgramDir() + "Tavora.hlp");
    EXPECT_EQ(Startup.ConsoleCaption, "Tavora");

    ReadCommandLine({}, "/usr/bin/player.bin");
    SetProgramFiles("/usr/bin/player.bin");
    EXPECT_EQ(Startup.IniFileName, "/usr/bin/player.ini");
    EXPECT_EQ(Startup.HelpFileName, ProgramDir() + "Lindel.hlp");
    EXPECT_EQ(Startup.ConsoleCaption, "Lindel");
}

} // namespace
