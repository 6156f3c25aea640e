// Importing a 3-hour film's subtitles: 5,000 English cues and 5,000 bilingual cues (Simplified
// Chinese over English), timed on their own, every fifth sentence split over two cues.

#include "filmimport/SubtitleImporter.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace tavora {
namespace {

// Builds two synthetic SRT files in a temporary folder, one English and one bilingual, and times
// SubtitleImporter::Import on them with and without the English file. Both files are written
// before the timed loop, so only the import is measured.
constexpr int kCues = 5000;
constexpr double kCueSeconds = 2.0;
// Bilingual cue i starts at 2i + 0.25 s, inside English cue i (2i to 2i + 1.8 s), so matching cues
// overlap without sharing a start time.
constexpr double kChineseDelay = 0.25;

QString Time(double seconds) {
    // Adding 0.5 rounds to the nearest millisecond, as the product can fall just below a whole
    // number; 3661.8 s gives 01:01:01,800.
    const int ms = static_cast<int>(seconds * 1000 + 0.5);
    return QStringLiteral("%1:%2:%3,%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// Cues 0 and 1 form one sentence, as do 5 and 6, so the 5,000 cues hold 4,000 English sentences.
QString EnglishLine(int i) {
    return i % 5 == 0   ? QStringLiteral("The more we delay the labor number %1,").arg(i)
           : i % 5 == 1 ? QStringLiteral("the firmer the grasp of the ice will become.")
                        : QStringLiteral("Sentence %1 of the film, and a few words more.").arg(i);
}

QByteArray Srt(bool bilingual) {
    QString srt;
    for (int i = 0; i < kCues; ++i) {
        const double start = i * kCueSeconds + (bilingual ? kChineseDelay : 0);
        srt += QStringLiteral("%1\n%2 --> %3\n").arg(i + 1).arg(Time(start), Time(start + 1.8));
        if (bilingual)
            srt += QStringLiteral("这是电影的第%1句，我们会记住这个软件。\n").arg(i);
        srt += EnglishLine(i) + QStringLiteral("\n\n");
    }
    return srt.toUtf8();
}

class Film {
public:
    Film() {
        english_ = Write("film.en.srt", Srt(false));
        chinese_ = Write("film.zh.srt", Srt(true));
    }
    QString Write(const char* name, const QByteArray& data) {
        const QString path = dir_.filePath(QString::fromLatin1(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            qFatal("cannot write %s", name);
        return path;
    }
    QString english_, chinese_;
    QTemporaryDir dir_;
};

void BM_ImportBilingualFilm(benchmark::State& state) {
    const Film film;
    // The output lands in the film's temporary folder and is deleted with it.
    const QString base = film.dir_.filePath(QStringLiteral("out"));
    for (auto _ : state) {
        // Argument 0 passes an empty English path, leaving the bilingual file as the only input.
        const SubtitleImporter::Result result = SubtitleImporter::Import(
            state.range(0) ? film.english_ : QString(), film.chinese_, base);
        benchmark::DoNotOptimize(result.sentences);
        // Counters are assigned, not summed, so they show the last import's result.
        state.counters["sentences"] = result.sentences;
        state.counters["paired"] = result.pairedSentences;
        state.counters["joined"] = result.joinedCues;
    }
}
BENCHMARK(BM_ImportBilingualFilm)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("withEnglishFile")
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tavora

BENCHMARK_MAIN();
