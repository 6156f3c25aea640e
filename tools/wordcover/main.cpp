// wordcover: the share of a text's distinct real words that a click finds in the dictionary.
//
//   wordcover [--program DIR] [--word-list FILE] [--interjections FILE] TEXT-OR-SRT...
//   wordcover [--program DIR] --irregular
//
// A word is taken as a click takes it from a subtitle and looked up as the pop-up looks it up
// (word forms, irregular forms, possessives) in DIR/vezed.xdb through DIR/libDidiza32.so. Real
// words are those of the spelling list (Debian's wamerican), less names (words the text writes only
// capitalised and the list has capitalised), the interjections of interjections.txt, pieces of
// contractions (don of don't), words without a vowel (ft, hmm) and single letters but a and I.
// --irregular checks every irregular form of WordNet whose base is a headword instead.
#include "dictionary/DictionaryLibrary.h"
#include "dictionary/SearchEngine.h"
#include "dictionary/TextCase.h"
#include "dictionary/WordForms.h"
#include "filmimport/SrtReader.h"
#include "study/SubtitleWord.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

namespace tavora {
namespace {

void Print(const QString& text) {
    std::printf("%s\n", qUtf8Printable(text));
}

QString Text(const QString& path) {
    if (path.endsWith(QLatin1String(".srt"), Qt::CaseInsensitive)) {
        QStringList lines;
        for (const SrtCue& cue : SrtReader::ReadFile(path).cues)
            lines += cue.lines;
        return lines.join(QLatin1Char('\n'));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return QString::fromUtf8(file.readAll());
}

std::set<std::string> ReadWordList(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + path.toStdString());
    std::set<std::string> words;
    while (!file.atEnd())
        words.insert(file.readLine().trimmed().toStdString());
    return words;
}

// The distinct words of a text in lower case as clicks take them (apostrophes kept, quotes around
// a word dropped), each with whether the text ever writes it in lower case.
std::map<std::string, bool> Words(QString text) {
    std::map<std::string, bool> words;
    text.replace(QChar(0x2019), QLatin1Char('\''));
    // Line by line: a click picks its word from the start of its subtitle line.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const std::string latin = line.toLatin1().toStdString();
        for (size_t at = 0; at < latin.size();) {
            const std::string word = SubtitleWordAt(latin, static_cast<int>(at));
            at += std::max<size_t>(word.size(), 1);
            const size_t first = word.find_first_not_of('\'');
            const size_t last = word.find_last_not_of('\'');
            if (first == std::string::npos)
                continue;
            const std::string bare = word.substr(first, last - first + 1);
            const bool letters = std::ranges::all_of(
                bare, [](unsigned char c) { return std::isalpha(c) || c == '\''; });
            if (!letters)
                continue;
            const std::string lower = LowerCaseBig5(bare);
            words[lower] = words[lower] || lower == bare;
        }
    }
    return words;
}

struct Coverage {
    int real = 0;
    std::vector<std::string> missing;
    std::vector<std::string> irregular; // "went -> go": found by no suffix rule
};

Coverage Measure(TSearchEngine& engine, const std::map<std::string, bool>& words,
                 const std::set<std::string>& spelling,
                 const std::set<std::string>& interjections) {
    Coverage coverage;
    for (const auto& [word, writtenLower] : words) {
        // The list writes names capitalised, and I, I'm, I'll too.
        const bool pronounI = word == "i" || word.starts_with("i'");
        std::string capitalised = word;
        capitalised[0] = static_cast<char>(std::toupper(capitalised[0]));
        const bool name = !writtenLower && !pronounI && spelling.contains(capitalised);
        const bool piece =
            spelling.contains(word + "'t") || (word.size() == 1 && word != "a" && word != "i");
        const bool real = spelling.contains(word) || pronounI;
        const bool abbreviation = word.find_first_of("aeiouy") == std::string::npos; // ft, hmm
        if (!real || name || piece || abbreviation || interjections.contains(word))
            continue;
        ++coverage.real;
        if (!FindAnyForm(engine, word))
            coverage.missing.push_back(word);
        else if (const std::string headword = engine.ReadField(engine.WordField);
                 std::ranges::none_of(FormCandidates(word), [&](const std::string& form) {
                     return EqualsIgnoringCase(form, headword);
                 }))
            coverage.irregular.push_back(word + " -> " + headword);
    }
    return coverage;
}

// Every irregular form whose base is a headword must reach a headword: its own, its base, or one
// the word-form rules find first (axes: axe).
int CheckIrregularForms(TSearchEngine& engine) {
    std::map<std::string_view, std::vector<std::string_view>> reachable;
    for (const TIrregularForm& f : IrregularForms()) {
        if (engine.WordExists(std::string(f.base)))
            reachable[f.form].push_back(f.base);
    }
    int toBase = 0, toItself = 0, toRuleForm = 0;
    std::vector<std::string> lost;
    for (const auto& [form, bases] : reachable) {
        const std::string word(form);
        if (!FindAnyForm(engine, word)) {
            lost.push_back(word);
            continue;
        }
        const std::string reached = LowerCaseBig5(engine.ReadField(engine.WordField));
        if (reached == word)
            ++toItself;
        else if (std::ranges::find(bases, reached) != bases.end())
            ++toBase;
        else
            ++toRuleForm;
    }
    Print(QStringLiteral("%1 irregular forms of headwords: %2 reach their base, %3 are headwords "
                         "of their own, %4 reach a form the rules find first, %5 reach nothing")
              .arg(reachable.size())
              .arg(toBase)
              .arg(toItself)
              .arg(toRuleForm)
              .arg(lost.size()));
    for (const std::string& word : lost)
        Print(QStringLiteral("  not reached: %1").arg(QString::fromStdString(word)));
    return lost.empty() ? 0 : 1;
}

int Run(QStringList args) {
    QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../program");
    QString wordList = QStringLiteral("/usr/share/dict/american-english");
    QString interjections = QStringLiteral(WORDCOVER_INTERJECTIONS);
    bool irregular = false;
    QStringList files;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--program") && !args.isEmpty())
            program = args.takeFirst();
        else if (arg == QLatin1String("--word-list") && !args.isEmpty())
            wordList = args.takeFirst();
        else if (arg == QLatin1String("--interjections") && !args.isEmpty())
            interjections = args.takeFirst();
        else if (arg == QLatin1String("--irregular"))
            irregular = true;
        else
            files += arg;
    }
    if (files.isEmpty() == !irregular) {
        Print(QStringLiteral(
            "usage: wordcover [--program DIR] [--word-list FILE] [--interjections FILE] "
            "TEXT-OR-SRT...\n"
            "       wordcover [--program DIR] --irregular"));
        return 2;
    }
    const auto fail = [](const QString& title, const QString& text) {
        throw std::runtime_error((title + QStringLiteral(": ") + text).toStdString());
    };
    DictionaryLibrary library;
    library.Bind(fail, program + QStringLiteral("/libDidiza32.so"));
    TSearchEngine engine(library,
                         [](const QString& text) { throw std::runtime_error(text.toStdString()); });
    engine.OpenDatabase(program + QStringLiteral("/vezed.xdb"));
    if (irregular)
        return CheckIrregularForms(engine);

    const std::set<std::string> spelling = ReadWordList(wordList);
    const std::set<std::string> aside = ReadWordList(interjections);
    for (const QString& file : files) {
        const Coverage c = Measure(engine, Words(Text(file)), spelling, aside);
        const int found = c.real - static_cast<int>(c.missing.size());
        Print(QStringLiteral("%1: %2 distinct real words, %3 found (%4 %)")
                  .arg(QFileInfo(file).fileName())
                  .arg(c.real)
                  .arg(found)
                  .arg(c.real ? 100.0 * found / c.real : 100.0, 0, 'f', 2));
        const auto list = [](const char* title, const std::vector<std::string>& words) {
            QStringList texts;
            for (const std::string& word : words)
                texts += QString::fromStdString(word);
            Print(
                QStringLiteral("  %1 (%2): %3").arg(title).arg(words.size()).arg(texts.join(", ")));
        };
        list("not found", c.missing);
        list("irregular forms and possessives", c.irregular);
    }
    return 0;
}

} // namespace
} // namespace tavora

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qputenv("TAVORA_AUDIO", "null");
    try {
        return tavora::Run(app.arguments().mid(1));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wordcover: %s\n", e.what());
        return 1;
    }
}
