// Cost of the play window's lookup (ten times a second) and of fetching one sentence's texts.

#include "filmimport/SubtitleFileWriter.h"
#include "study/SubTitle.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace tavora {
namespace {

constexpr int kSentences = 10000;
constexpr double kSentenceLength = 2.5;

// A 10,000-sentence film in a temporary folder, with or without texts.
class Film {
public:
    explicit Film(bool withTexts) {
        QList<EncodedSentence> sentences;
        for (int i = 0; i < kSentences; ++i) {
            EncodedSentence sentence;
            sentence.start = i * kSentenceLength;
            if (withTexts) {
                sentence.english = "Sentence number " + QByteArray::number(i) +
                                   " of the film,\r\nwith a second line.";
                sentence.chinese = QByteArray("\xb2\xc4") + QByteArray::number(i) +
                                   QByteArray("\xa5\x79\xa1\x43"); // 第…句。
            }
            sentences.append(sentence);
        }
        m_base = m_dir.filePath(QStringLiteral("film"));
        SubtitleFileWriter::Write(m_base, sentences);
    }
    const QString& Base() const { return m_base; }

private:
    QTemporaryDir m_dir;
    QString m_base;
};

std::vector<double> RandomPositions() {
    std::mt19937 generator(1234);
    std::uniform_real_distribution<double> position(0, kSentences * kSentenceLength);
    std::vector<double> positions(4096);
    for (double& p : positions)
        p = position(generator);
    return positions;
}

void FindAtRandomPositions(benchmark::State& state, bool withTexts) {
    const Film film(withTexts);
    TSubTitle subtitle;
    subtitle.Open(film.Base());
    subtitle.Load();
    const std::vector<double> positions = RandomPositions();
    QByteArray english, chinese;
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(subtitle.FindSentence(positions[next], english, chinese));
        next = (next + 1) % positions.size();
    }
    state.SetItemsProcessed(state.iterations());
}

// The lookup as the play window makes it: binary search plus both texts read from disk.
void BM_FindSentence(benchmark::State& state) {
    FindAtRandomPositions(state, true);
}
BENCHMARK(BM_FindSentence);

// The binary search alone: the sentences have no texts to read.
void BM_FindSentenceSearchOnly(benchmark::State& state) {
    FindAtRandomPositions(state, false);
}
BENCHMARK(BM_FindSentenceSearchOnly);

// One sentence fetched by index: one seek and two reads per text.
void BM_GetSentence(benchmark::State& state) {
    const Film film(true);
    TSubTitle subtitle;
    subtitle.Open(film.Base());
    subtitle.Load();
    double start = 0;
    QByteArray english, chinese;
    for (auto _ : state)
        benchmark::DoNotOptimize(subtitle.GetSentence(kSentences / 2, start, english, chinese));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetSentence);

// Loading the whole timeline, as after each Open.
void BM_Load(benchmark::State& state) {
    const Film film(false);
    TSubTitle subtitle;
    subtitle.Open(film.Base());
    for (auto _ : state)
        benchmark::DoNotOptimize(subtitle.Load());
}
BENCHMARK(BM_Load);

} // namespace
} // namespace tavora

BENCHMARK_MAIN();
