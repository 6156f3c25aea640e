// subtool: makes and shows the classroom's subtitle files (".TCD", ".STL", ".CHI").

#include "SubtitleDumper.h"
#include "SubtitleImporter.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

constexpr const char* kUsage =
    "Usage:\n"
    "  subtool import --english EN.srt --chinese ZH.srt --out BASE\n"
    "      Writes BASE.TCD, BASE.STL and BASE.CHI (an extension of BASE is replaced) from two\n"
    "      UTF-8 SubRip files. English is written as Windows-1252, Chinese as Big5; each\n"
    "      Chinese cue joins the English cue its time overlaps most. Characters the code page\n"
    "      lacks become \"?\" and are reported.\n"
    "  subtool dump BASE\n"
    "      Prints each sentence in time order: start seconds, TAB, English, TAB, Chinese.\n"
    "  subtool --help\n";

// Thrown for a command line the tool does not understand.
struct UsageError {
    QString message;
};

struct ImportArguments {
    QString english;
    QString chinese;
    QString out;
};

ImportArguments ParseImport(const QStringList& args) {
    ImportArguments parsed;
    for (qsizetype i = 2; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            throw UsageError{QStringLiteral("%1 needs a value").arg(args[i])};
        const QString& value = args[i + 1];
        if (args[i] == QLatin1String("--english"))
            parsed.english = value;
        else if (args[i] == QLatin1String("--chinese"))
            parsed.chinese = value;
        else if (args[i] == QLatin1String("--out"))
            parsed.out = value;
        else
            throw UsageError{QStringLiteral("unknown option %1").arg(args[i])};
    }
    if (parsed.english.isEmpty() || parsed.chinese.isEmpty() || parsed.out.isEmpty())
        throw UsageError{QStringLiteral("import needs --english, --chinese and --out")};
    return parsed;
}

int Import(const QStringList& args) {
    const ImportArguments parsed = ParseImport(args);
    const auto result =
        tavora::SubtitleImporter::Import(parsed.english, parsed.chinese, parsed.out);
    QTextStream err(stderr);
    for (const QString& warning : result.warnings)
        err << "subtool: " << warning << '\n';
    return 0;
}

int Dump(const QStringList& args) {
    if (args.size() != 3)
        throw UsageError{QStringLiteral("dump needs exactly one BASE")};
    const QStringList lines = tavora::SubtitleDumper::Dump(args[2]);
    QTextStream out(stdout);
    for (const QString& line : lines)
        out << line << '\n';
    return 0;
}

int Run(const QStringList& args) {
    if (args.size() < 2)
        throw UsageError{QStringLiteral("no command given")};
    const QString& command = args[1];
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == QLatin1String("import"))
        return Import(args);
    if (command == QLatin1String("dump"))
        return Dump(args);
    throw UsageError{QStringLiteral("unknown command %1").arg(command)};
}

void Fail(const QString& message) {
    QTextStream(stderr) << "subtool: " << message << '\n';
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    try {
        return Run(QCoreApplication::arguments());
    } catch (const UsageError& error) {
        Fail(error.message + QStringLiteral(" (see subtool --help)"));
    } catch (const std::exception& error) {
        Fail(QString::fromStdString(error.what()));
    }
    return 1;
}
