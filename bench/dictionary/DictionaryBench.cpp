// Per-call cost of the dictionary operations the windows run on every keystroke and click.
#include "dictionary/DictionaryLibrary.h"
#include "dictionary/SearchEngine.h"
#include "dictionary/WordForms.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace tavora {
namespace {

// Times opening a dictionary, exact lookup, lookup by word form and fetching a page of headwords
// through TSearchEngine. main binds the shared library first and then prints the dictionary's
// path, which forces the dictionary to be chosen or generated before the benchmarks start, so that
// work stays out of the timings. Apart from the open benchmark, the benchmarks share one engine
// over that library, and state set on it carries over from one to the next.
constexpr int kGeneratedWords = 20000;

// The five-letter word of number i: aaaaa, aaaab, ...
std::string GeneratedWord(int i) {
    std::string word(5, 'a');
    // Writes i in base 26 from the last letter backwards, with a as 0: 28 leaves 2 (c), then 1
    // (b), giving aaabc. Alphabetical order therefore follows i.
    for (int position = 4; position >= 0; --position, i /= 26)
        word[static_cast<size_t>(position)] = static_cast<char>('a' + i % 26);
    return word;
}

struct Dictionary {
    QString path;
    std::vector<std::string> headwords; // looked up in turn
    std::vector<std::string> inflected; // each reduces to a headword by the suffix rules
};

// Irregular forms whose base forms are headwords of both dictionaries, and words of no form.
const std::vector<std::string> kIrregular = {"went", "children", "mice", "stopped", "written"};
// The generated words end at abdpf (number 19999), so neither zzzed nor xyzzy is one of them.
const std::vector<std::string> kUnknown = {"qzxv", "blorpings", "xyzzy's", "zzzed"};

// Prefers the shipped dictionary, with a fixed word list to match; otherwise builds one in the
// bench directory. If the TSV cannot be opened for writing, the result has an empty path and no
// words.
Dictionary PrepareDictionary() {
    const QString shipped = QStringLiteral(TAVORA_PROGRAM_DIR_PATH "/vezed.xdb");
    if (QFile::exists(shipped)) {
        return {shipped,
                {"apple", "make", "watch", "take", "house", "beautiful", "run", "world"},
                {"watches", "tried", "making", "boxes", "played", "flies", "wishes", "liked"}};
    }
    Dictionary generated{QStringLiteral(TAVORA_BENCH_DIR "/generated.xdb"), {}, {}};
    QFile tsv(QStringLiteral(TAVORA_BENCH_DIR "/generated.tsv"));
    if (!tsv.open(QIODevice::WriteOnly))
        return {};
    tsv.write("e_word\texplain\n");
    // Base forms of kIrregular; the generated words, aaaaa to abdpf, contain none of them.
    std::vector<std::string> words = {"go", "child", "mouse", "stop", "write"};
    for (int i = 0; i < kGeneratedWords; ++i)
        words.push_back(GeneratedWord(i));
    // The doubled backslash puts the characters \x02 into the file as text, not as a control byte.
    for (const std::string& word : words)
        tsv.write(QByteArray::fromStdString(word) + "\tn.\\x02x\\x02meaning\n");
    // Closing flushes the buffered rows before xdbtool reads the file; execute then waits for the
    // tool to finish.
    tsv.close();
    QProcess::execute(QStringLiteral(TAVORA_TOOLS_DIR_PATH "/xdbtool"),
                      {"build", "--key", "e_word", "--sort", tsv.fileName(), generated.path});
    // Steps of 2500 pick eight words spread over the range: aaaaa, aadse and so on up to number
    // 17500.
    for (int i = 0; i < kGeneratedWords; i += kGeneratedWords / 8) {
        generated.headwords.push_back(GeneratedWord(i));
        generated.inflected.push_back(GeneratedWord(i) + "ed");
    }
    return generated;
}

const Dictionary& TheDictionary() {
    static const Dictionary dictionary = PrepareDictionary();
    return dictionary;
}

DictionaryLibrary& Library() {
    static DictionaryLibrary library;
    return library;
}

// Despite the name, messages are printed, but to stderr, away from the benchmark results on
// stdout.
void Silent(const QString& text) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
}

TSearchEngine& OpenEngine() {
    // Library() is evaluated before the engine is constructed, so at exit the engine is destroyed
    // first and its library outlives it.
    static TSearchEngine engine(Library(), Silent);
    if (engine.FBase < 0)
        engine.OpenDatabase(TheDictionary().path);
    return engine;
}

void BM_OpenDatabase(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh engine for each pass, so its construction and destruction count towards the
        // measured time.
        TSearchEngine engine(Library(), Silent);
        engine.OpenDatabase(TheDictionary().path);
        benchmark::DoNotOptimize(engine.FBase);
    }
}
BENCHMARK(BM_OpenDatabase);

void BM_WordExists(benchmark::State& state) {
    TSearchEngine& engine = OpenEngine();
    const auto& words = TheDictionary().headwords;
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.WordExists(words[i++ % words.size()]));
}
BENCHMARK(BM_WordExists);

void BM_FindAnyFormInflected(benchmark::State& state) {
    TSearchEngine& engine = OpenEngine();
    const auto& words = TheDictionary().inflected;
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FindAnyForm(engine, words[i++ % words.size()]));
}
BENCHMARK(BM_FindAnyFormInflected);

void BM_FindAnyFormIrregular(benchmark::State& state) {
    TSearchEngine& engine = OpenEngine();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FindAnyForm(engine, kIrregular[i++ % kIrregular.size()]));
}
BENCHMARK(BM_FindAnyFormIrregular);

void BM_FindAnyFormUnknown(benchmark::State& state) {
    TSearchEngine& engine = OpenEngine();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FindAnyForm(engine, kUnknown[i++ % kUnknown.size()]));
}
BENCHMARK(BM_FindAnyFormUnknown);

void BM_ForwardPageOfTenHeadwords(benchmark::State& state) {
    TSearchEngine& engine = OpenEngine();
    // The limit stays set on the shared engine for whatever uses it afterwards.
    engine.SetMaxWords(10);
    const auto& words = TheDictionary().headwords;
    std::vector<TWordItem> page;
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.Lookup(1, words[i++ % words.size()], page));
}
BENCHMARK(BM_ForwardPageOfTenHeadwords);

} // namespace
} // namespace tavora

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qputenv("TAVORA_AUDIO", "null");
    if (!tavora::Library().Bind([](const QString& title, const QString& text) {
            std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
        }))
        return 1;
    std::fprintf(stderr, "dictionary: %s\n", qUtf8Printable(tavora::TheDictionary().path));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
