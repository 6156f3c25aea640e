// subtool: makes and shows the classroom's subtitle files (".TCD", ".STL", ".CHI"), and flash
// cards of a film's words for Anki.

#include "AnkiCardsFile.h"
#include "CheckedTimeline.h"
#include "SubtitleDumper.h"
#include "anki/AnkiPackage.h"
#include "anki/CardSources.h"
#include "anki/DeckCutter.h"
#include "core/Discovery.h"
#include "filmimport/SubtitleImporter.h"
#include "notebook/NotebookTsv.h"
#include "notebook/WordNotebook.h"
#include "study/ClassroomFilms.h"
#include "study/PrintText.h"
#include "study/SubTitle.h"
#include "study/SubtitlePrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QSet>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// Printed by --help. The options and defaults it names are handled by the parsers below, so a
// change there needs one here.
constexpr const char* kUsage =
    "Usage:\n"
    "  subtool import --english EN --chinese ZH --out BASE\n"
    "                [--english-encoding NAME] [--chinese-encoding NAME]\n"
    "                [--keep-chinese-script] [--cues-as-they-are]\n"
    "      Writes BASE.TCD, BASE.STL and BASE.CHI (an extension of BASE is replaced) from two\n"
    "      subtitle sources: files in any format FFmpeg reads (SubRip, ASS/SSA, WebVTT,\n"
    "      MicroDVD, SAMI), or a text track of a film file, FILM.mkv#N (N the stream index\n"
    "      ffprobe shows) or FILM.mkv#eng (a language tag). One of --english and --chinese\n"
    "      may be left out; a bilingual source (each cue a Chinese and an English line) then\n"
    "      serves as both, and anyway gives each side only its own lines.\n"
    "      A file with a byte-order mark is read as UTF-8 or UTF-16; one without as uchardet\n"
    "      reads it, a text too short for it as Windows-1252 (English) or Big5 (Chinese),\n"
    "      unless an encoding is named (Big5, windows-1252, UTF-16LE, GB18030, ...). The\n"
    "      encodings used are reported. Simplified Chinese is written in Traditional\n"
    "      characters (Taiwan standard and phrases) unless --keep-chinese-script. Cues that\n"
    "      continue the sentence of the cue before are joined into one sentence unless\n"
    "      --cues-as-they-are. English is written as Windows-1252, Chinese as Big5; each\n"
    "      Chinese cue joins the English cue its time overlaps most, and how many English\n"
    "      sentences got a Chinese line is reported. English letters lose their accents and\n"
    "      typographic quotes, dashes and spaces become ASCII; how many is reported.\n"
    "      Characters the code page lacks (and no Big5 variant stands for) become \"?\" and\n"
    "      are reported.\n"
    "  subtool dump BASE\n"
    "      Prints each sentence in time order: start seconds, TAB, English, TAB, Chinese.\n"
    "      Line breaks in a text are shown as \" / \"; a TAB as \\t, a backslash as \\\\ and\n"
    "      other control characters as \\xHH. A damaged timeline (not whole 16-byte records,\n"
    "      a start that is not a time) is refused, here and by print.\n"
    "  subtool print BASE OUT.pdf [--font FAMILY SIZE]\n"
    "      Prints the film's subtitles (each English line with its Chinese line) to a PDF\n"
    "      file, laid out as the classroom prints them; the body font is Times New Roman 12\n"
    "      unless given.\n"
    "  subtool anki [--notebook FILE] [--status new,learning,known] [--deck NAME] OUT.apkg\n"
    "  subtool anki [--deck NAME] --cards FILE.tsv OUT.apkg\n"
    "      Writes an Anki package of flash cards: one for each word of the word notebook\n"
    "      (the learner's own unless FILE is given; only the words of the statuses listed,\n"
    "      all without --status) with the sentence it was met in last, or one for each line\n"
    "      of FILE.tsv (UTF-8, tab-separated: word, IPA, meaning, English, Chinese, film key,\n"
    "      start ms, end ms). A card holds the sentence with the word in bold, its sound\n"
    "      (250 ms either side) and the picture at its middle cut from the film, found as the\n"
    "      classroom finds it. The deck is named NAME, else after the film. A card whose\n"
    "      sentence or film is missing is made without them and reported.\n"
    "  subtool --help\n";

// Thrown for a command line the tool does not understand.
struct UsageError {
    // Without a closing full stop, since main adds "(see subtool --help)" to it. The struct is not
    // a std::exception and needs its own catch.
    QString message;
};

// The import command line after parsing. An empty english or chinese means that source was not
// given; ParseImport lets at most one of them be empty, and never out.
struct ImportArguments {
    QString english;
    QString chinese;
    QString out;
    tavora::ImportOptions options;
};

// Walks the arguments from index 2, after the program and the command, two at a time for an option
// and its value. Options may come in any order, and a repeated one replaces the earlier value.
// What must be present is checked only after the loop.
ImportArguments ParseImport(const QStringList& args) {
    ImportArguments parsed;
    for (qsizetype i = 2; i < args.size(); i += 2) {
        if (args[i] == QLatin1String("--keep-chinese-script")) {
            parsed.options.keepChineseScript = true;
            // A flag has no value, so the step of two is cut to one: from a flag at 2, i goes to 1
            // and then to 3.
            --i;
            continue;
        }
        if (args[i] == QLatin1String("--cues-as-they-are")) {
            parsed.options.joinSentences = false;
            --i;
            continue;
        }
        // Guards the read of the next argument. It runs before the names are compared, so an
        // unknown option at the very end is reported as needing a value.
        if (i + 1 >= args.size())
            throw UsageError{QStringLiteral("%1 needs a value").arg(args[i])};
        const QString& value = args[i + 1];
        if (args[i] == QLatin1String("--english"))
            parsed.english = value;
        else if (args[i] == QLatin1String("--chinese"))
            parsed.chinese = value;
        else if (args[i] == QLatin1String("--out"))
            parsed.out = value;
        else if (args[i] == QLatin1String("--english-encoding"))
            parsed.options.encodings.english = value;
        else if (args[i] == QLatin1String("--chinese-encoding"))
            parsed.options.encodings.chinese = value;
        else
            throw UsageError{QStringLiteral("unknown option %1").arg(args[i])};
    }
    // One source is enough, because a bilingual one can serve both sides.
    if ((parsed.english.isEmpty() && parsed.chinese.isEmpty()) || parsed.out.isEmpty())
        throw UsageError{QStringLiteral("import needs --english or --chinese, and --out")};
    return parsed;
}

// Runs the import and then tells on stderr what was done to the texts. The counts and warnings do
// not change the exit status: once the importer has returned, the command succeeds.
int Import(const QStringList& args) {
    const ImportArguments parsed = ParseImport(args);
    const auto result = tavora::SubtitleImporter::Import(parsed.english, parsed.chinese, parsed.out,
                                                         parsed.options);
    QTextStream err(stderr);
    // Pairs each source with the encoding it was read in; a side that was left out has an empty
    // name and is passed over.
    for (const auto& [source, encoding] : {std::pair{parsed.english, result.englishEncoding},
                                           std::pair{parsed.chinese, result.chineseEncoding}})
        if (!source.isEmpty())
            err << "subtool: " << source << " read as " << encoding << '\n';
    if (result.convertedToTraditional)
        err << "subtool: the Simplified Chinese was written in Traditional characters\n";
    // Without Chinese cues the line would only say that 0 sentences have a Chinese line.
    if (result.chineseCues > 0)
        err << "subtool: " << result.pairedSentences << " of " << result.englishSentences
            << " English sentences have a Chinese line\n";
    if (result.madePlainCharacters > 0)
        err << "subtool: English characters made plain: " << result.madePlainCharacters
            << " (accents taken off; typographic quotes, dashes, ellipses and spaces written in "
               "ASCII)\n";
    if (result.joinedCues > 0)
        err << "subtool: " << result.joinedCues << " cues joined to the sentence before them\n";
    for (const QString& warning : result.warnings)
        err << "subtool: " << warning << '\n';
    return 0;
}

int Dump(const QStringList& args) {
    if (args.size() != 3)
        throw UsageError{QStringLiteral("dump needs exactly one BASE")};
    // The whole listing is made before anything is printed, so a damaged timeline gives an error
    // and no partial output on stdout.
    const QStringList lines = tavora::SubtitleDumper::Dump(args[2]);
    QTextStream out(stdout);
    for (const QString& line : lines)
        out << line << '\n';
    return 0;
}

// The printer would only say that it cannot start; the folder of the PDF is named instead.
void CheckOutputFolder(const QString& out) {
    // The absolute path also serves a bare file name: "film.pdf" is checked against the current
    // folder.
    const QFileInfo folder(QFileInfo(out).absolutePath());
    if (!folder.isDir())
        throw std::runtime_error(QStringLiteral("Cannot write %1: the folder %2 does not exist")
                                     .arg(out, QDir::toNativeSeparators(folder.filePath()))
                                     .toStdString());
    if (!folder.isWritable())
        throw std::runtime_error(QStringLiteral("Cannot write %1: the folder %2 cannot be written")
                                     .arg(out, QDir::toNativeSeparators(folder.filePath()))
                                     .toStdString());
}

// Checks the arguments, the output folder and the subtitles in that order, and sets up the PDF
// only when all three have passed.
int Print(const QStringList& args) {
    // Four arguments are the program, the command, BASE and OUT.pdf; "--font FAMILY SIZE" makes
    // seven. A font without a size gives six and is refused.
    if (args.size() != 4 && !(args.size() == 7 && args[4] == QLatin1String("--font")))
        throw UsageError{QStringLiteral("print needs BASE OUT.pdf [--font FAMILY SIZE]")};
    tavora::TmyPrinter printer;
    if (args.size() == 7) {
        bool ok = false;
        const double size = args[6].toDouble(&ok);
        // Text that is no number gives 0 with ok false; the second test refuses a real 0 and
        // negative sizes.
        if (!ok || size <= 0)
            throw UsageError{
                QStringLiteral("the font size %1 is not a positive number").arg(args[6])};
        printer.BodyFont = QFont(args[5]);
        // The fractional setter keeps a size such as 10.5.
        printer.BodyFont.setPointSizeF(size);
    }
    CheckOutputFolder(args[3]);
    tavora::TSubTitle subtitle;
    // Throws on a damaged timeline, before the printer is created.
    tavora::LoadCheckedTimeline(subtitle, args[2]);
    QPrinter pdf(QPrinter::HighResolution);
    // Set outright, so that the output is a PDF even if the file name does not end in ".pdf".
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(args[3]);
    pdf.setDocName(args[2]);
    printer.PrintDocument(tavora::SubtitlePrintText(subtitle), pdf);
    return 0;
}

// The anki command line after parsing. Cards come either from the file in cards or from the
// notebook, and ParseAnki refuses a line that names both. An empty deck means that the name is
// worked out from the cards.
struct AnkiArguments {
    QString deck;
    QString cards;
    QString notebook;
    QSet<tavora::WordStatus> statuses; // empty: every status
    QString out;
};

// Reads a comma-separated list such as "new, known": spaces around a name are trimmed, empty parts
// are skipped and a name given twice counts once. A list without names gives the empty set, which
// stands for every status.
QSet<tavora::WordStatus> StatusesNamed(const QString& list) {
    QSet<tavora::WordStatus> statuses;
    for (const QString& name : list.split(',', Qt::SkipEmptyParts)) {
        const std::optional<tavora::WordStatus> status = tavora::StatusNamed(name.trimmed());
        // A misspelt status stops the command instead of silently leaving its words out.
        if (!status)
            throw UsageError{QStringLiteral("unknown status %1").arg(name)};
        statuses << *status;
    }
    return statuses;
}

// Unlike import, this takes a free argument, the output file, which may stand before, between or
// after the options. The loop therefore moves by one, and an option takes its value by moving i
// itself.
AnkiArguments ParseAnki(const QStringList& args) {
    AnkiArguments parsed;
    const QStringList options{"--deck", "--cards", "--notebook", "--status"};
    for (qsizetype i = 2; i < args.size(); ++i) {
        // Makes sure that the ++i in the branches below stays inside the list.
        if (options.contains(args[i]) && i + 1 >= args.size())
            throw UsageError{QStringLiteral("%1 needs a value").arg(args[i])};
        if (args[i] == QLatin1String("--deck"))
            parsed.deck = args[++i];
        else if (args[i] == QLatin1String("--cards"))
            parsed.cards = args[++i];
        else if (args[i] == QLatin1String("--notebook"))
            parsed.notebook = args[++i];
        else if (args[i] == QLatin1String("--status"))
            parsed.statuses = StatusesNamed(args[++i]);
        else if (args[i].startsWith(QLatin1String("--")) || !parsed.out.isEmpty())
            throw UsageError{QStringLiteral("unknown argument %1").arg(args[i])};
        else
            parsed.out = args[i];
    }
    // The checks from here on need the whole line, as the options may come in any order.
    if (parsed.out.isEmpty())
        throw UsageError{QStringLiteral("anki needs OUT.apkg")};
    // --status filters notebook words, so it is refused with --cards just as --notebook is.
    if (!parsed.cards.isEmpty() && (!parsed.notebook.isEmpty() || !parsed.statuses.isEmpty()))
        throw UsageError{QStringLiteral("anki takes --cards or the notebook, not both")};
    // The learner's own notebook is used only when neither source was named. Filled in after the
    // check above, which would otherwise take the default for a given --notebook.
    if (parsed.cards.isEmpty() && parsed.notebook.isEmpty())
        parsed.notebook = tavora::WordNotebook::DefaultPath();
    return parsed;
}

// The notebook's words of the statuses asked for. A notebook that is not there is not made.
QList<tavora::NotebookWord> NotebookWords(const AnkiArguments& parsed) {
    if (!QFileInfo::exists(parsed.notebook))
        throw std::runtime_error(
            QStringLiteral("There is no word notebook at %1").arg(parsed.notebook).toStdString());
    tavora::WordNotebook notebook;
    // Open gives back a message when it fails and nothing when it succeeds, so a value here is the
    // error.
    if (const std::optional<QString> message = notebook.Open(parsed.notebook))
        throw std::runtime_error(message->toStdString());
    QList<tavora::NotebookWord> words = notebook.Words();
    // An empty set would match no word at all, so filtering is skipped to keep them all.
    if (!parsed.statuses.isEmpty())
        words.removeIf([&](const tavora::NotebookWord& word) {
            return !parsed.statuses.contains(word.Status);
        });
    return words;
}

// Where the cards come from.
QList<tavora::AnkiCard> AnkiCardsOf(const AnkiArguments& parsed) {
    // A card file brings its sentences and times with it, so the notebook is not opened at all.
    if (!parsed.cards.isEmpty())
        return tavora::ReadAnkiCardsFile(parsed.cards);
    return tavora::NotebookCards(NotebookWords(parsed), &tavora::FilmPathForKey);
}

// Collects the cards, cuts their sound and pictures from the films, writes the package and then
// reports. Problems with single cards are printed but do not fail the command; an exception on the
// way ends it with status 1.
int Anki(const QStringList& args) {
    const AnkiArguments parsed = ParseAnki(args);
    // Disc films are looked for on the CD-ROM drives, as the classroom knows them.
    tavora::FindCdromDrives();
    // Film paths are settled while the cards are read, which is why the search for drives comes
    // first.
    const QList<tavora::AnkiCard> cards = AnkiCardsOf(parsed);
    // Named from the cards as they were read, before cutting.
    const QString deck = parsed.deck.isEmpty() ? tavora::DeckNameFor(cards) : parsed.deck;
    const tavora::CutDeck cut = tavora::DeckCutter::Cut(cards);
    tavora::WriteAnkiPackage(parsed.out, deck, cut.Notes);
    QTextStream err(stderr);
    for (const QString& problem : cut.Problems)
        err << "subtool: " << problem << '\n';
    // Counts the notes handed to the package writer.
    err << "subtool: " << cut.Notes.size() << " cards in the deck " << deck << " written to "
        << parsed.out << '\n';
    return 0;
}

// Picks the command by the first argument and returns its exit status. The handlers get the full
// list, program name included, which is why they count their own arguments from index 2.
int Run(const QStringList& args) {
    if (args.size() < 2)
        throw UsageError{QStringLiteral("no command given")};
    const QString& command = args[1];
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        // Help that was asked for goes to stdout with status 0; a missing or unknown command
        // throws and ends on stderr with status 1.
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == QLatin1String("import"))
        return Import(args);
    if (command == QLatin1String("dump"))
        return Dump(args);
    if (command == QLatin1String("print"))
        return Print(args);
    if (command == QLatin1String("anki"))
        return Anki(args);
    throw UsageError{QStringLiteral("unknown command %1").arg(command)};
}

// Only prints; the exit status is set by main.
void Fail(const QString& message) {
    QTextStream(stderr) << "subtool: " << message << '\n';
}

} // namespace

// Printing lays text out with fonts, which needs a GUI application; a PDF needs no display, so
// it runs offscreen unless a platform is chosen. The other commands need neither.
std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char* argv[]) {
    // Looks at the raw argv because the choice must be made before a Qt application exists to
    // supply the arguments.
    if (argc > 1 && std::strcmp(argv[1], "print") == 0) {
        // The platform is read when the application is constructed, so the variable must be set
        // before that. A value already in the environment is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt keeps a reference to argc for the life of the application. That is why it is passed
        // on by reference from main, whose own variable lives long enough.
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

int main(int argc, char* argv[]) {
    // Must exist before QCoreApplication::arguments() is called, and it stays alive until the
    // command has finished.
    const auto app = MakeApplication(argc, argv);
    try {
        return Run(QCoreApplication::arguments());
    } catch (const UsageError& error) {
        // A mistake in the command line points to the help; failures of the work itself, caught
        // below, give just their message.
        Fail(error.message + QStringLiteral(" (see subtool --help)"));
    } catch (const std::exception& error) {
        Fail(QString::fromStdString(error.what()));
    }
    // Reached only after one of the handlers above, so both kinds of failure end with status 1.
    return 1;
}
