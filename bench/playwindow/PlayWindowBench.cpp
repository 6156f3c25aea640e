// Cost of the play window's subtitle tick: with the sentence unchanged (a position read and a
// search), with a new sentence (texts fetched, laid out and shown), and its share of the time
// while the demo film plays on the real playback control.

#include "media/ActiveMovie.h"
#include "study/ChineseBand.h"
#include "study/FilmClock.h"
#include "study/MovieClock.h"
#include "study/SubTitle.h"
#include "study/SubtitlePanel.h"
#include "study/SubtitleTicker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <clocale>
#include <ctime>
#include <memory>

namespace tavora {
namespace {

QString Setting(const char* variable, const char* fallback) {
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QString::fromUtf8(fallback) : value;
}

QString FilmPath() {
    return Setting("TAVORA_BENCH_FILM", TAVORA_BENCH_FILM);
}

QString SubtitleBase() {
    return Setting("TAVORA_BENCH_SUBTITLES", TAVORA_BENCH_SUBTITLES);
}

class FixedClock : public FilmClock {
public:
    double CurrentPosition() const override { return position; }
    void SetCurrentPosition(double seconds) override { position = seconds; }
    double FrameDuration() const override { return 0; }
    double position = 0;
};

// The subtitle panel and the Chinese band as the play window shows them.
struct Display {
    QWidget window;
    TSubtitlePanel* panel = new TSubtitlePanel(&window);
    TChineseBand* band = new TChineseBand(&window);

    Display() {
        window.resize(352, 240 + TSubtitlePanel::DesignHeight);
        panel->setGeometry(0, 240, 352, TSubtitlePanel::DesignHeight);
        band->setGeometry(30, 150, 292, 40);
        window.show();
    }

    void Show(const ShownSentence& sentence) {
        panel->ShowEnglish(sentence.English);
        band->ShowText(sentence.Chinese);
    }
};

struct Timeline {
    TSubTitle subtitle;
    int shownIndex = -1;
    int playedTimes = 1;

    explicit Timeline(benchmark::State& state) {
        try {
            subtitle.Open(SubtitleBase());
            subtitle.Load();
        } catch (const SubtitleError& error) {
            state.SkipWithError(error.what());
        }
    }

    double MiddleOf(int index) const {
        const auto& entries = subtitle.Entries();
        return index + 1 < subtitle.Count() ? (entries[index].Start + entries[index + 1].Start) / 2
                                            : entries[index].Start + 1;
    }
};

void BM_TickUnchangedSentence(benchmark::State& state) {
    Timeline timeline(state);
    if (timeline.subtitle.Count() < 2)
        return;
    FixedClock clock;
    clock.position = timeline.MiddleOf(timeline.subtitle.Count() / 2);
    TSubtitleTicker ticker(timeline.subtitle, clock, timeline.shownIndex, timeline.playedTimes);
    ticker.Tick();
    for (auto _ : state)
        benchmark::DoNotOptimize(ticker.Tick());
}
BENCHMARK(BM_TickUnchangedSentence);

void BM_TickNewSentence(benchmark::State& state) {
    Timeline timeline(state);
    if (timeline.subtitle.Count() < 2)
        return;
    Display display;
    FixedClock clock;
    const double positions[] = {timeline.MiddleOf(2), timeline.MiddleOf(3)};
    TSubtitleTicker ticker(timeline.subtitle, clock, timeline.shownIndex, timeline.playedTimes);
    int turn = 0;
    for (auto _ : state) {
        clock.position = positions[turn ^= 1];
        if (const std::optional<ShownSentence> shown = ticker.Tick())
            display.Show(*shown);
        QCoreApplication::processEvents(); // the repaint the new sentence asks for
    }
}
BENCHMARK(BM_TickNewSentence)->Unit(benchmark::kMicrosecond);

double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

// The demo film plays for a while on the real control with the 100 ms tick; the time spent in
// ticks is measured against the wall clock and against the process's own CPU time (decoding and
// drawing the film included).
void BM_TickShareWhilePlaying(benchmark::State& state) {
    Timeline timeline(state);
    if (timeline.subtitle.Count() == 0)
        return;
    Display display;
    TActiveMovie movie(&display.window);
    movie.setGeometry(0, 0, 352, 240);
    MovieClock clock(movie);
    TSubtitleTicker ticker(timeline.subtitle, clock, timeline.shownIndex, timeline.playedTimes);

    qint64 tickNanoseconds = 0;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(100);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QElapsedTimer spent;
        spent.start();
        try {
            if (const std::optional<ShownSentence> shown = ticker.Tick())
                display.Show(*shown);
        } catch (const std::exception&) {
            // As in the play window: the tick ends, the next one tries again.
        }
        tickNanoseconds += spent.nsecsElapsed();
        ++ticks;
    });
    QObject::connect(&movie, &TActiveMovie::OnOpenComplete, [&] { timer.start(); });

    const int playMilliseconds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        movie.SetFileName(FilmPath());
        QElapsedTimer wall;
        wall.start();
        const double cpuAtStart = ProcessSeconds();
        while (wall.elapsed() < playMilliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const double wallSeconds = wall.nsecsElapsed() * 1e-9;
        const double cpuSeconds = ProcessSeconds() - cpuAtStart;
        timer.stop();
        if (ticks == 0) {
            state.SkipWithError("the film did not open");
            break;
        }
        const double tickSeconds = tickNanoseconds * 1e-9;
        state.counters["ticks"] = ticks;
        state.counters["us_per_tick"] = tickSeconds * 1e6 / ticks;
        state.counters["tick_pct_of_wall"] = 100 * tickSeconds / wallSeconds;
        state.counters["tick_pct_of_process_cpu"] = 100 * tickSeconds / cpuSeconds;
        state.counters["process_cpu_pct"] = 100 * cpuSeconds / wallSeconds;
    }
}
BENCHMARK(BM_TickShareWhilePlaying)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tavora

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    if (qEnvironmentVariableIsEmpty("TAVORA_AUDIO"))
        qputenv("TAVORA_AUDIO", "null");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
