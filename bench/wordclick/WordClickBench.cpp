// Cost of one word click on a subtitle, up to the pop-up's content laid out: the word under the
// mouse, its headword in any form, the entry read, and the entry laid out at the pop-up's width.
// Painting and window placement are left out.
#include "dictionary/DictField.h"
#include "dictionary/DictionaryLibrary.h"
#include "dictionary/PhoneticFont.h"
#include "dictionary/PopUp.h"
#include "dictionary/SearchEngine.h"
#include "dictionary/WordForms.h"
#include "study/MLField.h"
#include "study/SubtitleWord.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace tavora {
namespace {

const QByteArray kSentence = "Do you watch what he watches, or the qwzx?";

void Report(const QString& text) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
}

DictionaryLibrary& Library() {
    static DictionaryLibrary library;
    return library;
}

TSearchEngine& Engine() {
    static TSearchEngine engine(Library(), Report);
    return engine;
}

// The subtitle line and the pop-up's field, made as the windows make them; the pop-up stays
// hidden.
struct Scene {
    TMLField subtitle;
    TfrmPopUp popUp;
    TDictField dict;

    Scene() {
        QFont font(QStringLiteral("Times New Roman"));
        font.setBold(true);
        font.setPixelSize(24);
        subtitle.setFont(font);
        subtitle.resize(640, 60);
        subtitle.SetText(kSentence);
    }

    // The mouse on the middle of the first byte of the word.
    QPoint PointOn(const QByteArray& word) const {
        const int at = static_cast<int>(kSentence.indexOf(word));
        const auto measurer = subtitle.Measurer(subtitle.font());
        int before = 0;
        int after = 0;
        measurer->Measure(kSentence.constData(), at, &before);
        measurer->Measure(kSentence.constData(), at + 1, &after);
        return QPoint((before + after) / 2, 5);
    }

    // Gives whether an entry was laid out.
    bool Click(QPoint at) {
        const std::optional<RunHit> hit = subtitle.HitTest(at.x(), at.y());
        if (!hit)
            return false;
        const std::string word =
            SubtitleWordAt(std::string_view(hit->Run.Text, hit->Run.Len), hit->Offset);
        TSearchEngine& engine = Engine();
        if (!FindAnyForm(engine, word))
            return false;
        const QByteArray headword = QByteArray::fromStdString(engine.ReadField(engine.WordField));
        const QByteArray entry = QByteArray::fromStdString(engine.ReadField(engine.ExplainField));
        TMLField& field = *popUp.outMean;
        field.resize(PopUpWidth(entry.size()) - 2 * popUp.frameWidth(), field.height());
        dict.Show(field, entry, headword);
        return field.RunCount() > 0;
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void WordClick(benchmark::State& state, const QByteArray& word, bool known) {
    Scene& scene = TheScene();
    const QPoint at = scene.PointOn(word);
    if (scene.Click(at) != known) {
        state.SkipWithError("the click did not find what it should");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.Click(at));
}

void BM_WordClickHeadword(benchmark::State& state) {
    WordClick(state, "watch", true);
}
BENCHMARK(BM_WordClickHeadword);

void BM_WordClickInflected(benchmark::State& state) {
    WordClick(state, "watches", true);
}
BENCHMARK(BM_WordClickInflected);

void BM_WordClickUnknown(benchmark::State& state) {
    WordClick(state, "qwzx", false);
}
BENCHMARK(BM_WordClickUnknown);

} // namespace
} // namespace tavora

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TAVORA_AUDIO", "null");
    QApplication app(argc, argv);
    using namespace tavora;
    if (!Library().Bind(
            [](const QString& title, const QString& text) { Report(title + ": " + text); }))
        return 1;
    if (!InstallPhoneticFont(Report, QStringLiteral(TAVORA_PROGRAM_DIR_PATH "/mlphon.ttf")))
        return 1;
    Engine().OpenDatabase(QStringLiteral(TAVORA_PROGRAM_DIR_PATH "/vezed.xdb"));
    if (Engine().FBase < 0)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
