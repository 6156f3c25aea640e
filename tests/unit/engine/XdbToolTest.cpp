/*
 * Runs the xdbtool program as a user would and checks its exit code, output and error text, and
 * the files it leaves. Each test writes its input into a temporary folder of its own, builds a
 * database from it and mostly reads the result back with dump or info. Failures are held to one
 * pattern: exit code 1, a single line of error text and no output file touched.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using tavora::test::ToolRun;

ToolRun Xdbtool(const QStringList& args) {
    return tavora::test::RunTool("xdbtool", args);
}

class XdbToolTest : public testing::Test {
protected:
    QString File(const QString& name) const { return dir_.filePath(name); }
    // Returns the full path, so a call can stand directly in an argument list.
    QString Write(const QString& name, const QByteArray& bytes) const {
        QFile file(File(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    QTemporaryDir dir_;
};

TEST_F(XdbToolTest, DumpGivesBackWhatWasBuiltEscapesIncluded) {
    // The rows cover escaped tabs, backslashes, line breaks and control characters, a negative
    // number, zero, the largest 32-bit integer and blank text fields. The double backslashes put
    // the escapes themselves into the file, so dump has to write them again in the same form.
    const QByteArray tsv = "word\tn:int\texplain\n"
                           "tab\\there\t-7\tv.\\x02t\\x02\xe6\x89\x93\\r\\n\xe5\x88\x97\n"
                           "back\\\\slash\t0\tn.\\x01x\\x02\\nline\n"
                           "\t2147483647\t\n";
    const QString in = Write("in.tsv", tsv);
    ASSERT_EQ(Xdbtool({"build", "--key", "word", in, File("out.xdb")}).exitCode, 0);
    const ToolRun dump = Xdbtool({"dump", File("out.xdb")});
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_EQ(dump.out, tsv);
}

TEST_F(XdbToolTest, SortKeepsEqualKeysInInputOrder) {
    // With the search key, "B-b" and "bb" count as equal and keep their input order, 1 before 3. A
    // plain byte comparison would put "B-b" before "a", since capitals have lower codes.
    const QString in = Write("in.tsv", "w\tn:int\nB-b\t1\nzz\t2\nbb\t3\na\t4\n");
    ASSERT_EQ(Xdbtool({"build", "--key", "w:search", "--sort", in, File("sorted.xdb")}).exitCode,
              0);
    EXPECT_EQ(Xdbtool({"dump", File("sorted.xdb")}).out, "w\tn:int\na\t4\nB-b\t1\nbb\t3\nzz\t2\n");
    // Without --sort the records stay as they were read, even though the keys are out of order.
    ASSERT_EQ(Xdbtool({"build", "--key", "w", in, File("kept.xdb")}).exitCode, 0);
    EXPECT_EQ(Xdbtool({"dump", File("kept.xdb")}).out, "w\tn:int\nB-b\t1\nzz\t2\nbb\t3\na\t4\n");
}

TEST_F(XdbToolTest, InfoNamesRecordsKeyAndFields) {
    const QString in = Write("in.tsv", "chap:int\te_word\n1\ta\n2\tb\n");
    ASSERT_EQ(Xdbtool({"build", "--key", "chap:text", in, File("g.xdb")}).exitCode, 0);
    const ToolRun info = Xdbtool({"info", File("g.xdb")});
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_EQ(info.out,
              "records\t2\nkey\tchap\ttext\nfield\t0\tchap\tint\nfield\t1\te_word\ttext\n");
}

TEST_F(XdbToolTest, UnencodableCharacterFailsWithItsLineAndWritesNothing) {
    // The output file exists beforehand, so the test can tell an untouched file from one that was
    // emptied or replaced.
    const QString out = Write("out.xdb", "previous");
    // line 3 holds a Thai letter, which Big5 has no code for
    const QString in = Write("in.tsv", "w\tx\nok\t\xe5\xa5\xbd\nbad\t\xe0\xb8\x81\n");
    const ToolRun run = Xdbtool({"build", "--key", "w", in, out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("line 3")) << run.err.constData();
    EXPECT_TRUE(run.err.contains("U+0E01")) << run.err.constData();
    EXPECT_EQ(run.err.count('\n'), 1);
    QFile kept(out);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "previous");
    // The two files are in.tsv and out.xdb.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 2); // no temporary file left
}

TEST_F(XdbToolTest, BadInputFailsWithOneLine) {
    const QString good = Write("good.tsv", "w\tn:int\na\t1\n");
    const struct {
        const char* what;
        QStringList args;
        QString message;
    } cases[] = {
        {"no command", {}, "no command"},
        {"unknown command", {"frob"}, "unknown command"},
        {"no key", {"build", good, File("o.xdb")}, "--key"},
        {"unknown key field", {"build", "--key", "nope", good, File("o.xdb")}, "no field nope"},
        {"unknown escape",
         {"build", "--key", "w", Write("e.tsv", "w\nbad\\q\n"), File("o.xdb")},
         "line 2"},
        {"not a number",
         {"build", "--key", "w", Write("n.tsv", "w\tn:int\na\tx1\n"), File("o.xdb")},
         "line 2"},
        {"wrong field count",
         {"build", "--key", "w", Write("c.tsv", "w\tn:int\na\t1\nb\n"), File("o.xdb")},
         "line 3"},
        {"missing input",
         {"build", "--key", "w", File("none.tsv"), File("o.xdb")},
         "cannot read " + File("none.tsv") + ": No such file or directory"},
        {"dump of a text file", {"dump", good}, "not a word database"},
        {"info of nothing",
         {"info", File("none.xdb")},
         "cannot read " + File("none.xdb") + ": No such file or directory"},
        {"dump of nothing",
         {"dump", File("none.xdb")},
         "cannot read " + File("none.xdb") + ": No such file or directory"},
    };
    for (const auto& c : cases) {
        const ToolRun run = Xdbtool(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_TRUE(run.err.startsWith("xdbtool: ")) << c.what;
        EXPECT_TRUE(run.err.contains(c.message.toUtf8())) << c.what << ": " << run.err.constData();
        EXPECT_EQ(run.err.count('\n'), 1) << c.what;
    }
    // Every build case above names this output, so one check covers them all.
    EXPECT_FALSE(QFile::exists(File("o.xdb")));
}

TEST_F(XdbToolTest, HelpExitsZero) {
    const ToolRun run = Xdbtool({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("xdbtool build --key"));
}

} // namespace
