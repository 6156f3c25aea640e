#include "study/PlayW.h"

#include "core/Console.h"
#include "core/Discovery.h"
#include "core/Startup.h"
#include "core/TimeFormat.h"
#include "media/ActiveMovie.h"
#include "platform/Drives.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"
#include "study/ReptTime.h"
#include "study/SubTitle.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QMessageBox>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>

namespace tavora {

namespace {

constexpr int TickInterval = 100;
constexpr int OpenErrorCode = 613;

QString ReadStringOr(const Registry& registry, const QString& name, const QString& missing) {
    try {
        return registry.ReadString(name);
    } catch (const RegistryError&) {
        return missing;
    }
}

int ReadIntegerOr(const Registry& registry, const QString& name, int missing) {
    try {
        return static_cast<int>(registry.ReadInteger(name));
    } catch (const RegistryError&) {
        return missing;
    }
}

} // namespace

TfrmPlayWindow::TfrmPlayWindow(TfrmConsole& console) : console_(console) {
    setObjectName("TfrmPlayWindow");
    setWindowTitle("播放視窗");
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->resize(width(), DesignPanelHeight);
    PanelHeight = Panel1->height();
    Timer1 = new QTimer(this);
    Timer1->setInterval(TickInterval);

    try {
        ActMovie1 = new TActiveMovie(this);
    } catch (const std::exception&) {
        playerMissing_ = true;
    }
    if (ActMovie1) {
        ActMovie1->move(0, 0);
        ActMovie1->SetShowControls(false);
        ActMovie1->SetShowDisplay(false);
        ActMovie1->SetShowPositionControls(false);
        ActMovie1->SetShowSelectionControls(false);
        ActMovie1->SetShowTracker(false);
        ActMovie1->SetEnableContextMenu(false);
        connect(ActMovie1, &TActiveMovie::OnMouseDown, this, &TfrmPlayWindow::MouseDown);
        connect(ActMovie1, &TActiveMovie::OnOpenComplete, this, &TfrmPlayWindow::OpenComplete);
        connect(ActMovie1, &TActiveMovie::OnStateChange, this,
                [this](int, int newState) { StateChange(newState); });
        connect(ActMovie1, &TActiveMovie::OnPositionChange, this,
                [this](double, double newPosition) { PositionChange(newPosition); });
        connect(
            ActMovie1, &TActiveMovie::OnError, this,
            [this](int16_t code, const QString& description, const QString&, bool&) {
                ShowError(code, description);
            },
            Qt::DirectConnection);
    }

    move(0, static_cast<int>(console_.frameGeometry().height() * 0.8));
    Panel1->setVisible(console_.StudyFeatures);
    if (!console_.StudyFeatures)
        Panel1->resize(Panel1->width(), 0);

    RepeatTimes = 2;
    PlayedTimes = 1;
    SubTitle = std::make_unique<TSubTitle>();

    AddKey(Qt::Key_F8, &TfrmPlayWindow::AddFavourite);
    AddKey(Qt::Key_F9, &TfrmPlayWindow::OrganiseFavourites);
    AddKey(Qt::Key_F10, &TfrmPlayWindow::Capture);
    AddKey(Qt::Key_F11, &TfrmPlayWindow::ShowConsole);
    PlaceControls();
}

TfrmPlayWindow::~TfrmPlayWindow() = default;

void TfrmPlayWindow::AddKey(int key, void (TfrmPlayWindow::*handler)()) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    connect(shortcut, &QShortcut::activated, this, handler);
}

void TfrmPlayWindow::AddFavourite() {
    console_.mnuAddBookMark->trigger();
}

void TfrmPlayWindow::OrganiseFavourites() {
    console_.mnuOBookMark->trigger();
}

void TfrmPlayWindow::Capture() {
    console_.sbnCapture->click();
}

void TfrmPlayWindow::ShowConsole() {
    console_.raise();
    console_.activateWindow();
}

void TfrmPlayWindow::OpenMovie(const QString& path) {
    SubtitlesLoaded = false;
    show();
    try {
        filmKey_ = FilmKeyOf(path);
    } catch (const std::runtime_error&) {
        // The control reports the file it cannot read; the film just has no settings.
        filmKey_.clear();
    }
    SubtitlePath.clear();
    FilmTitle.clear();
    GlossaryFile.clear();
    GlossaryChapter = -1;
    if (ClassroomMode && !filmKey_.isEmpty())
        ReadFilmSettings();
    LoadSubtitles();

    ActMovie1->hide();
    ActMovie1->SetFileName(path);
    ActMovie1->show();
}

void TfrmPlayWindow::ReadFilmSettings() {
    Registry registry;
    if (!registry.OpenKey(FilmRegistryKey(filmKey_), false))
        return;
    SubtitlePath = ReadStringOr(registry, "SubTitle", {});
    FilmTitle = ReadStringOr(registry, "Title", {});
    GlossaryFile = ReadStringOr(registry, "Glossary", {});
    GlossaryChapter = ReadIntegerOr(registry, "GNo", -1);
    registry.CloseKey();
}

void TfrmPlayWindow::LoadSubtitles() {
    if (Panel1->isHidden() || SubtitlePath.isEmpty())
        return;
    try {
        SubTitle->Open(Drives::ResolveRelative(ProgramDir(), SubtitlePath));
        SubTitle->Load();
        SubtitlesLoaded = true;
    } catch (const std::exception&) {
        // A film without readable subtitles plays without them.
        SubtitlesLoaded = false;
    }
}

void TfrmPlayWindow::OpenComplete() {
    console_.EnableMediaControls(false);
    try {
        FinishOpen();
    } catch (...) {
        console_.EnableMediaControls(true);
        throw;
    }
}

void TfrmPlayWindow::FinishOpen() {
    setWindowTitle(FilmTitle.isEmpty() ? ActMovie1->FileName() : "Tavora - " + FilmTitle);
    ActMovie1->SetSelectionStart(0);
    ActMovie1->SetSelectionEnd(ActMovie1->Duration());
    console_.tbrPosition->setMaximum(RoundSecondsHalfEven(ActMovie1->Duration()));
    console_.ApplyRepeatAndVolume();

    ActMovie1->SetMovieWindowSize(0);
    FitToMovie(1);
    TFilterGraph* graph = ActMovie1->FilterGraph();
    VideoWindow = graph ? graph->QueryVideoWindow() : nullptr;

    const QSize screenSize = screen()->size();
    const QSize frame = frameGeometry().size();
    move(static_cast<int>((screenSize.width() - frame.width()) * 0.5),
         static_cast<int>((screenSize.height() - frame.height()) * 0.5));

    ShownIndex = -1;
    if (SubtitlesLoaded)
        Timer1->start();
    else
        Timer1->stop();

    console_.cmbWindowSize->setCurrentIndex(0);
    console_.ApplyWindowSize();
    console_.ShowFilmTimes();

    console_.EnableMediaControls(true);
    try {
        StateChange(ActMovie1->CurrentState());
    } catch (const std::exception&) {
        // The state event that follows sets the buttons.
    }
    raise();
    activateWindow();
}

void TfrmPlayWindow::StateChange(int newState) {
    console_.ShowMovieState(newState);
}

void TfrmPlayWindow::PositionChange(double newPosition) {
    console_.ShowMoviePosition(newPosition);
}

QString TfrmPlayWindow::ErrorMessage(int code, const QString& description) {
    QString message = QString::number(code) + ", " + description;
    if (code == OpenErrorCode) {
        const QString indent(14, ' ');
        message += "\n\n此問題可能是: \n" + indent + "1.此檔案的檔案格式並不正確\n" + indent +
                   "2.你的光碟機並不支援 Video CD 格式\n" + indent +
                   "3.你的光碟機驅動程式太舊, 請更換新版的驅動程式";
    }
    return message;
}

void TfrmPlayWindow::ShowError(int code, const QString& description) {
    // Shown once the control has finished reporting, so that its events do not nest in the box.
    QTimer::singleShot(0, this, [this, message = ErrorMessage(code, description)] {
        QMessageBox::information(this, ApplicationTitle, message);
    });
}

void TfrmPlayWindow::MouseDown(Qt::MouseButton button, int x, int y) {
    if (button == Qt::LeftButton && !console_.ConsoleActivated) {
        console_.raise();
        console_.activateWindow();
    } else {
        console_.ConsoleActivated = false;
    }
    if (button == Qt::RightButton)
        console_.ShowPopupMenu(ActMovie1->mapToGlobal(QPoint(x, y)));
}

void TfrmPlayWindow::StopSubtitles() {
    SubtitlesLoaded = false;
    Timer1->stop();
}

void TfrmPlayWindow::FitToMovie(int extraHeight) {
    movieAligned_ = false;
    resize(ActMovie1->width(), ActMovie1->height() + Panel1->height() + extraHeight);
    movieAligned_ = true;
    PlaceControls();
}

void TfrmPlayWindow::RunResizeHandler() {
    ShownIndex = -1;
    if (VideoWindow) {
        try {
            VideoWindow->SetWidth(ActMovie1->width());
            VideoWindow->SetHeight(ActMovie1->height());
        } catch (const std::exception&) {
            // A film with sound only has no picture to size.
        }
    }
}

void TfrmPlayWindow::PlaceControls() {
    const int panel = Panel1->height();
    Panel1->setGeometry(0, height() - panel, width(), panel);
    if (ActMovie1 && movieAligned_)
        ActMovie1->setGeometry(0, 0, width(), height() - panel);
}

void TfrmPlayWindow::resizeEvent(QResizeEvent* event) {
    ConsolePlayWindow::resizeEvent(event);
    PlaceControls();
    RunResizeHandler();
}

void TfrmPlayWindow::closeEvent(QCloseEvent* event) {
    ConsolePlayWindow::closeEvent(event);
    console_.CloseFilm();
}

} // namespace tavora
