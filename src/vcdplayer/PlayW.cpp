#include "vcdplayer/PlayW.h"

#include "core/Discovery.h"
#include "core/MovieError.h"
#include "core/PlayWindowHost.h"
#include "core/PlayerSession.h"
#include "media/ActiveMovie.h"
#include "platform/ErrorReport.h"
#include "vcdplayer/VcdPlayerLog.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <stdexcept>

namespace lindel {

using tavora::Guarded;
using tavora::TActiveMovie;

TfrmPlayWindow::TfrmPlayWindow(tavora::PlayerSession& session, tavora::PlayWindowHost& host)
    : session_(session), host_(host) {
    setObjectName("TfrmPlayWindow");
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle("播放視窗");
    try {
        ActMovie = new TActiveMovie(this);
    } catch (const std::exception& error) {
        // The session reports the missing control.
        qCWarning(tavora::lcVcdPlayer) << "no playback control:" << error.what();
        return;
    }
    ActMovie->move(0, 0);
    ActMovie->SetShowControls(false);
    ActMovie->SetEnableContextMenu(false);
    resize(ActMovie->size());
    connect(ActMovie, &TActiveMovie::OnOpenComplete, this,
            Guarded(this, &TfrmPlayWindow::ActMovieOpenComplete));
    connect(ActMovie, &TActiveMovie::OnMouseDown, this,
            Guarded([this](Qt::MouseButton button, int x, int y) {
                host_.FilmMouseDown(button, ActMovie->mapToGlobal(QPoint(x, y)));
            }));
    connect(&session_, &tavora::PlayerSession::WindowSizeApplied, this, [this] {
        if (session_.PlayWindow() == this)
            CentreOnScreen();
    });
    connect(
        ActMovie, &TActiveMovie::OnError, this,
        [this](int16_t code, const QString& description, const QString&, bool&) {
            ActMovieError(code, description);
        },
        Qt::DirectConnection);
}

void TfrmPlayWindow::OpenMovie(const QString& path) {
    path_ = path;
    // A missing file or a folder never reaches the control, which would not say why.
    if (const tavora::FilmFileProblem problem = tavora::CheckFilmFile(path);
        problem != tavora::FilmFileProblem::None) {
        ReportFailedOpen(problem, tavora::OpenErrorCode, {});
        return;
    }
    filmKey_ = tavora::OpenedFilmKey(path);
    show();
    ActMovie->SetFileName(path);
}

void TfrmPlayWindow::ActMovieOpenComplete() {
    VideoWindow = nullptr;
    opened_ = true;
    // The film keeps the selection, rate and play count it opened with; repeat and rate are
    // sent only to the film open when they are chosen.
    session_.BeginOpenComplete(tavora::PlayerSession::OpenedFilm::AsOpened);
    setWindowTitle(ActMovie->FileName());
    ActMovie->move(0, 0);
    FitToMovie(0);
    CentreOnScreen();
    tavora::TFilterGraph* graph = ActMovie->FilterGraph();
    VideoWindow = graph ? graph->QueryVideoWindow() : nullptr;
    // Media controls on, size mode 0 fitted and centred; the console then brings this window to
    // the front.
    session_.EndOpenComplete();
    raise();
    activateWindow();
}

void TfrmPlayWindow::ReportFailedOpen(tavora::FilmFileProblem problem, int code,
                                      const QString& description) {
    const QString message = tavora::FailedOpenMessage(path_, problem, code, description);
    qCInfo(tavora::lcVcdPlayer).noquote() << "film not opened:" << message;
    // Queued, so that the listener may release this window once the control has finished.
    QMetaObject::invokeMethod(
        this, [this, message] { emit OpenFailed(message); }, Qt::QueuedConnection);
}

void TfrmPlayWindow::ActMovieError(int code, const QString& description) {
    if (!opened_) {
        ReportFailedOpen(tavora::FilmFileProblem::NotAFilm, code, description);
        return;
    }
    lastError_ = tavora::MovieErrorMessage(code, description);
    // Shown once the control has finished reporting, so that its events do not nest in the box.
    QTimer::singleShot(0, this, [this, message = lastError_] {
        QMessageBox::information(this, "Lindel", message);
    });
}

void TfrmPlayWindow::FitToMovie(int extraHeight) {
    const QSize movie = ActMovie->size();
    resize(movie.width(), movie.height() + extraHeight);
    ActMovie->setGeometry(rect());
}

void TfrmPlayWindow::RunResizeHandler() {
    ActMovie->setGeometry(rect());
    if (!VideoWindow)
        return;
    try {
        VideoWindow->SetWidth(ActMovie->width());
        VideoWindow->SetHeight(ActMovie->height());
    } catch (const std::exception& error) {
        // A film with sound only refuses a size; the control keeps its own.
        qCDebug(tavora::lcVcdPlayer) << "no picture to size:" << error.what();
    }
}

void TfrmPlayWindow::CentreOnScreen() {
    const QSize screenSize = screen()->size();
    const QSize frame = frameGeometry().size();
    move(static_cast<int>((screenSize.width() - frame.width()) * 0.5),
         static_cast<int>((screenSize.height() - frame.height()) * 0.5));
}

void TfrmPlayWindow::keyPressEvent(QKeyEvent* event) {
    tavora::RunGuarded([&] {
        switch (event->key()) {
        case Qt::Key_F8:
            host_.AddFavourite();
            break;
        case Qt::Key_F9:
            host_.OrganiseFavourites();
            break;
        case Qt::Key_F10:
            host_.Capture();
            break;
        case Qt::Key_F11:
            host_.ShowConsole();
            break;
        default:
            break;
        }
    });
    SessionPlayWindow::keyPressEvent(event);
}

void TfrmPlayWindow::resizeEvent(QResizeEvent* event) {
    SessionPlayWindow::resizeEvent(event);
    if (ActMovie)
        RunResizeHandler();
}

void TfrmPlayWindow::closeEvent(QCloseEvent* event) {
    SessionPlayWindow::closeEvent(event);
    VideoWindow = nullptr;
    session_.Close();
}

} // namespace lindel
