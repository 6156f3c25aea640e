// Opening a large word notebook (50,000 words, 200,000 sentences) and asking the status of a
// subtitle word, as the classroom does for every word of every line it shows.
#include "notebook/WordNotebook.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using tavora::NotebookWord;
using tavora::WordNotebook;
using tavora::WordStatus;

constexpr int kWords = 50000;
constexpr int kSentencesPerWord = 4;

QString WordNumber(int n) {
    return QStringLiteral("word%1").arg(n);
}

// Made once per run; every benchmark opens the same file.
const QString& NotebookFile() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("notebook.db"));
        QList<NotebookWord> words;
        const QDateTime at = QDateTime::currentDateTimeUtc();
        for (int n = 0; n < kWords; ++n) {
            NotebookWord word{WordNumber(n),
                              QStringLiteral("n. 字的意思 / v. 另一個意思"),
                              QStringLiteral("ˈwɜrd"),
                              static_cast<WordStatus>(n % 3),
                              at,
                              at,
                              3,
                              {WordNumber(n) + 's'},
                              {}};
            for (int s = 0; s < kSentencesPerWord; ++s)
                word.Sentences.append(
                    {QStringLiteral("film%1.mpg123456").arg(s), n * 1000LL + s,
                     n * 1000LL + s + 2500,
                     QStringLiteral("A sentence with %1 in it.").arg(word.Headword),
                     QStringLiteral("有這個字的一句話。")});
            words << word;
        }
        WordNotebook notebook;
        if (notebook.Open(file) || notebook.Merge(words))
            qFatal("cannot make the notebook");
        return file;
    }();
    return path;
}

void BM_Open(benchmark::State& state) {
    const QString& file = NotebookFile();
    for (auto _ : state) {
        WordNotebook notebook;
        benchmark::DoNotOptimize(notebook.Open(file));
    }
    WordNotebook notebook;
    notebook.Open(file);
    state.counters["words"] = notebook.Count();
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

// A subtitle word (Big5 bytes) that is a headword, a form, or not kept.
void BM_StatusOf(benchmark::State& state) {
    WordNotebook notebook;
    notebook.Open(NotebookFile());
    const std::string words[] = {"Word12345", "word4321s", "watches"};
    const std::string& word = words[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(notebook.StatusOf(std::string_view(word)));
}
BENCHMARK(BM_StatusOf)->ArgName("headword0_form1_none2")->DenseRange(0, 2);

// The window's full list: every word with its sentences.
void BM_ListAll(benchmark::State& state) {
    WordNotebook notebook;
    notebook.Open(NotebookFile());
    for (auto _ : state)
        benchmark::DoNotOptimize(notebook.Words());
}
BENCHMARK(BM_ListAll)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
