// xdbtool: builds .xdb word databases from TSV files and prints them back.
#include "TsvTable.h"
#include "XdbBuilder.h"
#include "XdbReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

namespace {

using tavora::xdbtool::TsvTable;
using tavora::xdbtool::XdbBuilder;
using tavora::xdbtool::XdbReader;

constexpr const char* kUsage =
    "Usage:\n"
    "  xdbtool build --key FIELD[:search|:text] [--sort] IN.tsv OUT.xdb\n"
    "  xdbtool dump DB.xdb\n"
    "  xdbtool info DB.xdb\n"
    "\n"
    "build   makes a word database from a UTF-8 TSV file whose first line names the fields\n"
    "        (a name ending in :int is a number); cells may use the escapes \\t \\n \\r \\\\\n"
    "        \\x01 \\x02; text is stored in Big5. The records are indexed by FIELD reduced to\n"
    "        its search key (letters in lower case and digits; the default) or taken as it is\n"
    "        (:text). --sort orders the records by key, otherwise they keep the input order.\n"
    "dump    prints the database as TSV in the same form\n"
    "info    prints the record count, the key and the fields\n";

// Returns the exit code 1, so a caller can report and leave in one statement. Messages go to
// stderr and stay out of a dump sent to a file.
int Fail(const QString& message) {
    std::fprintf(stderr, "xdbtool: %s\n", qUtf8Printable(message));
    return 1;
}

int Build(QStringList args) {
    QString key;
    bool sort = false;
    QStringList files;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        // takeFirst must not run on an empty list, hence the second test. A repeated --key
        // replaces the earlier one.
        if (arg == "--key" && !args.isEmpty())
            key = args.takeFirst();
        else if (arg == "--sort")
            sort = true;
        else if (arg.startsWith("--"))
            return Fail(QStringLiteral("unknown option %1").arg(arg));
        else
            files << arg;
    }
    // Files count by position: the first is the input, the second the output.
    if (key.isEmpty() || files.size() != 2)
        return Fail("build needs --key FIELD, an input and an output file (see --help)");

    XdbBuilder::KeyMode mode = XdbBuilder::KeyMode::Search;
    // The chopped lengths are those of ":text" and ":search": "word:text" leaves "word" in Text
    // mode, and a bare "word" stays in Search mode. A number field is named without its ":int",
    // which the header parser has cut off as well.
    if (key.endsWith(":text")) {
        mode = XdbBuilder::KeyMode::Text;
        key.chop(5);
    } else if (key.endsWith(":search")) {
        key.chop(7);
    }
    QFile input(files[0]);
    if (!input.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot read %1: %2").arg(files[0], input.errorString()));
    TsvTable table;
    QString error;
    // The whole input is parsed and checked in memory before the output is touched.
    if (!table.Parse(input.readAll(), error))
        return Fail(QStringLiteral("%1: %2").arg(files[0], error));
    const int keyField = table.FieldIndex(key.toUtf8());
    // The builder uses the index unchecked, so an unknown name has to stop here.
    if (keyField < 0)
        return Fail(QStringLiteral("%1 has no field %2").arg(files[0], key));
    // The builder only refers to table, which lives until the end of this function.
    if (!XdbBuilder(table, keyField, mode, sort).Write(files[1], error))
        return Fail(error);
    return 0;
}

int Print(const QString& command, const QStringList& args) {
    if (args.size() != 1)
        return Fail(QStringLiteral("%1 needs one database file").arg(command));
    XdbReader reader;
    QString error;
    if (!reader.Open(args[0], error))
        return Fail(error);
    QTextStream out(stdout);
    // main lets only dump and info through, so anything but dump is info here.
    const bool printed = command == "dump" ? reader.Dump(out, error) : reader.Info(out, error);
    // Flushed before a failure is reported, so rows already printed come ahead of the message.
    out.flush();
    return printed ? 0 : Fail(error);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Drops the program's own name. arguments() needs the application object above.
    QStringList args = app.arguments().mid(1);
    // Guards the takeFirst below, which needs a list that is not empty.
    if (args.isEmpty())
        return Fail("no command (see --help)");
    const QString command = args.takeFirst();
    if (command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "build")
        return Build(args);
    if (command == "dump" || command == "info")
        return Print(command, args);
    return Fail(QStringLiteral("unknown command %1 (see --help)").arg(command));
}
