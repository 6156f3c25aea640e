/*
 * Runs the tavora-reg tool as a separate process and checks its exit code, its output and the
 * registry file it leaves. Start launches the tool on a chosen file, Finish waits and collects a
 * Result, and Run does both in turn. Most tests write a .reg text, import it and then open the
 * same store with Registry to see what arrived. Start and Finish are also used apart, so that two
 * imports can overlap. The tool is looked up in the folder named by TAVORA_TOOLS_DIR, which has to
 * be set.
 */
#include "CoreApplication.h"
#include "platform/Registry.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavora {
namespace {

// Starts at -1, which is not an exit code the tests expect, so an unfilled result cannot pass for
// a finished run.
struct Result {
    int exitCode = -1;
    QByteArray out;
    QString errors;
};

class TavoraRegTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureCoreApplication(); }

    QString Registry_() const { return dir_.filePath(QStringLiteral("registry.db")); }

    // Replaces any earlier file of that name and returns the full path, ready to be passed as an
    // argument. The file is closed on return, before the tool is started.
    QString WriteFile(const QString& name, const QByteArray& text) const {
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }

    // Returns at once with the process still starting. The caller owns it and must pass it to
    // Finish, which deletes it. The registry file is set only in the child's environment, so this
    // process keeps its own.
    QProcess* Start(const QStringList& arguments, const QString& registryFile) {
        auto* process = new QProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TAVORA_REGISTRY"), registryFile);
        process->setProcessEnvironment(environment);
        process->start(qEnvironmentVariable("TAVORA_TOOLS_DIR") + QStringLiteral("/tavora-reg"),
                       arguments);
        return process;
    }

    // Waits up to 60 seconds, then reads the exit code and both streams before deleting the
    // process they belong to.
    static Result Finish(QProcess* process) {
        EXPECT_TRUE(process->waitForFinished(60000));
        Result result{process->exitCode(), process->readAllStandardOutput(),
                      QString::fromUtf8(process->readAllStandardError())};
        delete process;
        return result;
    }

    Result Run(const QStringList& arguments) { return Run(arguments, Registry_()); }
    Result Run(const QStringList& arguments, const QString& registryFile) {
        return Finish(Start(arguments, registryFile));
    }

    QTemporaryDir dir_;
};

// One sample of each form the importer has to know: a comment, escaped quotes and backslashes, a
// hexadecimal dword, bytes continued on a second line after a backslash, the unnamed value "@",
// and a key without values.
const QByteArray kFilms = "REGEDIT4\r\n"
                          "\r\n"
                          "; films of one disc\r\n"
                          "[HKEY_CURRENT_USER\\Software\\Tavora\\AVSEQ01.DAT2048]\r\n"
                          "\"Title\"=\"羅馬假期 \\\"Roman\\\" C:\\\\x\"\r\n"
                          "\"SubTitle\"=\"Sub\\\\Roman\"\r\n"
                          "\"GNo\"=dword:0000000a\r\n"
                          "\"Picture\"=hex:00,01,7f,80,\\\r\n"
                          "  ff\r\n"
                          "@=\"default\"\r\n"
                          "\r\n"
                          "[HKEY_CURRENT_USER\\Software\\Tavora\\FirstRun]\r\n";

TEST_F(TavoraRegTest, ImportWritesWhatTheFileSays) {
    const Result result = Run({QStringLiteral("import"), WriteFile("films.reg", kFilms)});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();

    // Opened only after the tool has ended. In the file a doubled backslash stands for one, and
    // dword:0000000a is 10.
    Registry registry(Registry_());
    EXPECT_TRUE(registry.KeyExists(QStringLiteral("Software\\Tavora\\FirstRun")));
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Tavora\\AVSEQ01.DAT2048"), false));
    EXPECT_EQ(registry.ReadString(QStringLiteral("Title")),
              QStringLiteral("羅馬假期 \"Roman\" C:\\x"));
    EXPECT_EQ(registry.ReadString(QStringLiteral("SubTitle")), QStringLiteral("Sub\\Roman"));
    EXPECT_EQ(registry.ReadInteger(QStringLiteral("GNo")), 10u);
    EXPECT_EQ(registry.ReadBinaryData(QStringLiteral("Picture")),
              QByteArray("\x00\x01\x7f\x80\xff", 5));
    // The value written as "@" is stored under the empty name.
    EXPECT_EQ(registry.ReadString(QString()), QStringLiteral("default"));
}

TEST_F(TavoraRegTest, ExportThenImportRoundTrips) {
    {
        Registry registry(Registry_());
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Tavora\\Film\\Favorites\\1"), true));
        registry.WriteString(QStringLiteral("Descript"), QStringLiteral("開場 \"quote\" \\ end"));
        // The values are picked for what a text format may lose: quotes and a backslash, a long
        // run of bytes, no bytes at all, and a number with its top bit set. The key Empty checks
        // that a key without values is exported too.
        registry.WriteBinaryData(QStringLiteral("Long"), QByteArray(100, '\x5a'));
        registry.WriteBinaryData(QStringLiteral("None"), QByteArray());
        registry.WriteInteger(QStringLiteral("From"), 0x80000001u);
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Tavora\\Empty"), true));
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Other"), true));
        registry.WriteInteger(QStringLiteral("NotExported"), 1);
    }
    // Without a key the export covers Software\Tavora and leaves out its neighbour Software\Other.
    const Result exported = Run({QStringLiteral("export")});
    ASSERT_EQ(exported.exitCode, 0) << exported.errors.toStdString();
    EXPECT_TRUE(exported.out.startsWith("REGEDIT4\n"));
    EXPECT_FALSE(exported.out.contains("Other"));
    EXPECT_TRUE(exported.out.contains("[HKEY_CURRENT_USER\\Software\\Tavora\\Empty]"));

    const QString copy = dir_.filePath(QStringLiteral("copy.db"));
    const Result imported =
        Run({QStringLiteral("import"), WriteFile("export.reg", exported.out)}, copy);
    ASSERT_EQ(imported.exitCode, 0) << imported.errors.toStdString();
    const Result again = Run(
        {QStringLiteral("export"), QStringLiteral("HKEY_CURRENT_USER\\Software\\Tavora")}, copy);
    // The key is named here and was left out before, yet the text has to match byte for byte. That
    // shows both that the copy is complete and that this key is the default.
    EXPECT_EQ(again.out, exported.out);

    Registry registry(copy);
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Tavora\\Film\\Favorites\\1"), false));
    EXPECT_EQ(registry.ReadString(QStringLiteral("Descript")),
              QStringLiteral("開場 \"quote\" \\ end"));
    EXPECT_EQ(registry.ReadBinaryData(QStringLiteral("Long")), QByteArray(100, '\x5a'));
    EXPECT_EQ(registry.ReadInteger(QStringLiteral("From")), 0x80000001u);
}

TEST_F(TavoraRegTest, BadLineImportsNothingAndNamesTheLine) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Tavora\\A]\n\"x\"=dword:1\n\"y\"=dword:zz\n",
         ":4:"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Tavora\\A]\n\"x\"=hex:01,2g\n", ":3:"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Tavora\\A]\n\"x\"=\"open\n", ":3:"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Tavora\\A]\n", ":2:"},
        {"REGEDIT4\n\"x\"=\"no key\"\n", ":2:"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Tavora\\A]\nrubbish\n", ":3:"},
        {"Windows Registry Editor Version 5.00\n", ":1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString file = WriteFile(QStringLiteral("bad.reg"), c.text);
        const Result result = Run({QStringLiteral("import"), file});
        EXPECT_EQ(result.exitCode, 1);
        // The message gives the file and line as "file:4:", so the expected part follows the path
        // directly.
        EXPECT_TRUE(result.errors.contains(file + QString::fromUtf8(c.where)))
            << result.errors.toStdString();
        EXPECT_EQ(result.errors.count('\n'), 1);
        // The cases share one store, and the key must still be absent after each of them.
        EXPECT_FALSE(Registry(Registry_()).KeyExists(QStringLiteral("Software\\Tavora")));
    }
}

TEST_F(TavoraRegTest, DeleteKeyFromFileAndCommandLine) {
    ASSERT_EQ(Run({QStringLiteral("import"), WriteFile("films.reg", kFilms)}).exitCode, 0);
    // A minus before the key name removes the whole key, and a minus in place of the data removes
    // a single value. Title is not mentioned, so it has to stay.
    const QByteArray removal =
        "REGEDIT4\n[-HKEY_CURRENT_USER\\Software\\Tavora\\FirstRun]\n"
        "[HKEY_CURRENT_USER\\Software\\Tavora\\AVSEQ01.DAT2048]\n\"GNo\"=-\n";
    ASSERT_EQ(Run({QStringLiteral("import"), WriteFile("remove.reg", removal)}).exitCode, 0);
    {
        Registry registry(Registry_());
        EXPECT_FALSE(registry.KeyExists(QStringLiteral("Software\\Tavora\\FirstRun")));
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Tavora\\AVSEQ01.DAT2048"), false));
        EXPECT_FALSE(registry.ValueExists(QStringLiteral("GNo")));
        EXPECT_TRUE(registry.ValueExists(QStringLiteral("Title")));
    }
    EXPECT_EQ(Run({QStringLiteral("delete"), QStringLiteral("HKEY_CURRENT_USER\\Software\\Tavora")})
                  .exitCode,
              0);
    EXPECT_FALSE(Registry(Registry_()).KeyExists(QStringLiteral("Software\\Tavora")));
    // The key is already gone, so the same command now fails, and so does the export that follows.
    EXPECT_EQ(Run({QStringLiteral("delete"), QStringLiteral("HKEY_CURRENT_USER\\Software\\Tavora")})
                  .exitCode,
              1);
    EXPECT_EQ(Run({QStringLiteral("export")}).exitCode, 1);
}

TEST_F(TavoraRegTest, CommandLine) {
    const Result help = Run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("import"));
    // No command, a command without its file and an unknown command each get one line of error,
    // not the full help.
    for (const QStringList& wrong : {QStringList{}, QStringList{QStringLiteral("import")},
                                     QStringList{QStringLiteral("frobnicate")}}) {
        const Result result = Run(wrong);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.errors.count('\n'), 1) << result.errors.toStdString();
    }
    EXPECT_EQ(Run({QStringLiteral("import"), dir_.filePath(QStringLiteral("absent.reg"))}).exitCode,
              1);
}

// Two programs writing the same new registry file at once both keep every write.
TEST_F(TavoraRegTest, TwoProcessesWritingAtOnceKeepBothWrites) {
    constexpr int kValues = 150;
    QByteArray first = "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Tavora\\Shared]\n";
    QByteArray second = first;
    for (int i = 0; i < kValues; ++i) {
        // Dword data is written in hexadecimal, so 149 becomes "95". The second file uses strings
        // and other names, so neither import can overwrite a value of the other.
        first += "\"first" + QByteArray::number(i) + "\"=dword:" + QByteArray::number(i, 16) + "\n";
        second += "\"second" + QByteArray::number(i) + "\"=\"" + QByteArray::number(i) + "\"\n";
    }
    // The folder does not exist yet, so both processes may also meet while creating the folder and
    // the database.
    const QString shared = dir_.filePath(QStringLiteral("shared/registry.db"));
    // Both are started before either is waited for; calling Run twice would only import one after
    // the other.
    QProcess* a = Start({QStringLiteral("import"), WriteFile("first.reg", first)}, shared);
    QProcess* b = Start({QStringLiteral("import"), WriteFile("second.reg", second)}, shared);
    const Result resultA = Finish(a);
    const Result resultB = Finish(b);
    ASSERT_EQ(resultA.exitCode, 0) << resultA.errors.toStdString();
    ASSERT_EQ(resultB.exitCode, 0) << resultB.errors.toStdString();

    Registry registry(shared);
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Tavora\\Shared"), false));
    // The count of 300 shows that nothing is missing or left over, and the loop then checks that
    // each value kept its own data and type.
    EXPECT_EQ(registry.GetValueNames().size(), 2 * kValues);
    for (int i = 0; i < kValues; ++i) {
        EXPECT_EQ(registry.ReadInteger(QStringLiteral("first%1").arg(i)), uint32_t(i));
        EXPECT_EQ(registry.ReadString(QStringLiteral("second%1").arg(i)), QString::number(i));
    }
}

} // namespace
} // namespace tavora
