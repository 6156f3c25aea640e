#include "filmimport/FilmProbe.h"

#include "core/MovieError.h"
#include "media/ActiveMovie.h"

#include <QEventLoop>
#include <QTimer>

namespace tavora {
namespace {

// A control that neither opens nor refuses a file in this time counts as refusing it.
constexpr int AnswerLimitMs = 60000;
constexpr int Silent = -10000;

} // namespace

std::optional<QString> FilmProbe::ErrorOf(const QString& path) {
    TActiveMovie control;
    control.SetVolume(Silent);
    std::optional<QString> error = MovieErrorMessage(OpenErrorCode, "no answer");
    bool answered = false;
    QEventLoop loop;
    QObject::connect(&control, &TActiveMovie::OnOpenComplete, &loop, [&] {
        answered = true;
        error.reset();
        loop.quit();
    });
    QObject::connect(
        &control, &TActiveMovie::OnError, &loop,
        [&](int16_t code, const QString& description, const QString&, bool& cancelDisplay) {
            cancelDisplay = true;
            answered = true;
            error = MovieErrorMessage(code, description);
            loop.quit();
        },
        Qt::DirectConnection);
    QTimer::singleShot(AnswerLimitMs, &loop, &QEventLoop::quit);
    control.SetFileName(path);
    // The control may answer at once, before the loop runs.
    if (!answered)
        loop.exec();
    return error;
}

} // namespace tavora
