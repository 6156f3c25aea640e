// Cost of marking the learner's words in the play window's English sentence: a two-line sentence
// laid out in the subtitle panel without marks and with marks from a notebook of 50,000 words,
// the marking alone, and the sentence painted with and without marks.

#include "study/MLField.h"
#include "study/SubtitlePanel.h"
#include "study/WordMarks.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <clocale>
#include <string>
#include <unordered_map>

namespace tavora {
namespace {

constexpr int NotebookWords = 50000;
const QByteArray Sentence = "You know, I didn't think you'd actually come back here\r\n"
                            "after everything that happened with the lawyers.";

// 50,000 words of five letters and the sentence's own words, a third of them learning, the
// rest known; looked up in lower case as a notebook would.
WordStatusOf Notebook() {
    auto words = std::make_shared<std::unordered_map<std::string, WordStatus>>();
    for (int n = 0; n < NotebookWords; ++n) {
        std::string word;
        for (int rest = n, i = 0; i < 5; ++i, rest /= 26)
            word += static_cast<char>('a' + rest % 26);
        words->emplace(word, n % 3 == 0 ? WordStatus::Learning : WordStatus::Known);
    }
    for (const char* word : {"know", "didn't", "actually", "happened", "lawyers"})
        words->emplace(word, WordStatus::Learning);
    for (const char* word : {"you", "i", "think", "come", "back", "here", "after", "the"})
        words->emplace(word, WordStatus::Known);
    return [words](std::string_view word) -> std::optional<WordStatus> {
        std::string lower(word);
        for (char& byte : lower)
            if (byte >= 'A' && byte <= 'Z')
                byte = static_cast<char>(byte - 'A' + 'a');
        const auto found = words->find(lower);
        return found == words->end() ? std::nullopt : std::optional(found->second);
    };
}

// The subtitle panel at the width of a 640-pixel play window.
struct Panel {
    QWidget window;
    TSubtitlePanel* panel = new TSubtitlePanel(&window);
    TMLField* field = panel->findChild<TMLField*>("lblSubTitle");

    explicit Panel(bool marked) {
        window.resize(640, TSubtitlePanel::DesignHeight);
        panel->setGeometry(0, 0, 640, TSubtitlePanel::DesignHeight);
        if (marked)
            panel->SetWordMarks(WordMarker(Notebook(), true));
    }
};

void BM_ShowSentence(benchmark::State& state) {
    Panel display(state.range(0) != 0);
    for (auto _ : state)
        display.panel->ShowEnglish(Sentence);
    state.counters["marks"] = static_cast<double>(display.field->Marks().size());
}
BENCHMARK(BM_ShowSentence)->ArgName("marked")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MarkSentence(benchmark::State& state) {
    Panel display(false);
    display.panel->ShowEnglish(Sentence);
    const WordMarker marker(Notebook(), true);
    for (auto _ : state)
        marker.Apply(*display.field);
}
BENCHMARK(BM_MarkSentence)->Unit(benchmark::kMicrosecond);

void BM_PaintSentence(benchmark::State& state) {
    Panel display(state.range(0) != 0);
    display.panel->ShowEnglish(Sentence);
    QImage image(display.field->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        display.field->render(&painter);
    }
}
BENCHMARK(BM_PaintSentence)->ArgName("marked")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tavora

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
