#include "study/PlayW.h"

#include "core/Console.h"
#include "core/Discovery.h"
#include "core/Startup.h"
#include "core/TimeFormat.h"
#include "media/ActiveMovie.h"
#include "platform/Drives.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"
#include "study/ChineseBand.h"
#include "study/Hide.h"
#include "study/MLField.h"
#include "study/MovieClock.h"
#include "study/ReptTime.h"
#include "study/SubTitle.h"
#include "study/SubtitleLayout.h"
#include "study/SubtitlePanel.h"
#include "study/SubtitleTicker.h"
#include "study/SubtitleWordClick.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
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
    Panel1 = new TSubtitlePanel(this);
    lblSubTitle = Panel1->lblSubTitle;
    EnableTools(false);
    PanelHeight = Panel1->height();
    pnlChiText = new TChineseBand(this);
    lblChiText = pnlChiText->lblChiText;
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
    if (console_.StudyFeatures) {
        pnlChiText->setVisible(!console_.mnuShowChiText->isChecked());
    } else {
        Panel1->resize(Panel1->width(), 0);
        pnlChiText->hide();
    }

    RepeatTimes = 2;
    PlayedTimes = 1;
    SubTitle = std::make_unique<TSubTitle>();
    CreateSubtitleParts();

    AddKey(Qt::Key_F8, &TfrmPlayWindow::AddFavourite);
    AddKey(Qt::Key_F9, &TfrmPlayWindow::OrganiseFavourites);
    AddKey(Qt::Key_F10, &TfrmPlayWindow::Capture);
    AddKey(Qt::Key_F11, &TfrmPlayWindow::ShowConsole);
    PlaceControls();
}

TfrmPlayWindow::~TfrmPlayWindow() = default;

void TfrmPlayWindow::CreateSubtitleParts() {
    connect(Timer1, &QTimer::timeout, this, &TfrmPlayWindow::Timer1Timer);
    if (ActMovie1) {
        clock_ = std::make_unique<MovieClock>(*ActMovie1);
        ticker_ = std::make_unique<TSubtitleTicker>(*SubTitle, *clock_, ShownIndex, PlayedTimes);
        wordClick_ = new TSubtitleWordClick(*lblSubTitle, *ActMovie1, this);
        connect(lblSubTitle, &TMLField::OnMouseDown, wordClick_,
                [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                    wordClick_->MouseDown(button, x, y);
                });
        connect(wordClick_, &TSubtitleWordClick::WordPicked, this, &TfrmPlayWindow::WordPicked);
    }
    ConnectTools();
    connect(console_.mnuHideWord, &QAction::toggled, this, &TfrmPlayWindow::mnuHideWordToggled);
    connect(console_.mnuShowEngText, &QAction::toggled, this,
            &TfrmPlayWindow::mnuShowEngTextToggled);
    connect(console_.mnuShowChiText, &QAction::toggled, this,
            &TfrmPlayWindow::mnuShowChiTextToggled);
}

void TfrmPlayWindow::ConnectTools() {
    TSubtitlePanel& p = *Panel1;
    connect(p.sbnPlay, &QToolButton::clicked, &console_, &TfrmConsole::sbnPlayClick);
    connect(p.sbnPause, &QToolButton::clicked, &console_, &TfrmConsole::sbnPauseClick);
    connect(p.sbnStop, &QToolButton::clicked, &console_, &TfrmConsole::sbnStopClick);
    connect(p.sbnUp, &QToolButton::clicked, this, &TfrmPlayWindow::sbnUpClick);
    connect(p.sbnDown, &QToolButton::clicked, this, &TfrmPlayWindow::sbnDownClick);
    connect(p.sbnEngText, &QToolButton::clicked, this, &TfrmPlayWindow::ForceRedisplay);
    connect(p.sbnChiText, &QToolButton::clicked, this, &TfrmPlayWindow::sbnChiTextClick);
    connect(p.sbnDefChiText, &QToolButton::clicked, this, &TfrmPlayWindow::sbnDefChiTextClick);
    connect(p.sbnHideWord, &QToolButton::clicked, this,
            [this] { console_.mnuHideWord->setChecked(Panel1->sbnHideWord->isChecked()); });
    if (ticker_) {
        connect(p.mnuRepeatSent, &QAction::toggled, this,
                [this](bool on) { ticker_->RepeatMode = on; });
        connect(&p, &TSubtitlePanel::RepeatCountChosen, this,
                [this](int times) { ticker_->ChooseRepeatCount(times); });
    }
    connect(p.mnuSetHideWord, &QAction::triggered, this, [this] { TfrmSetHide::Edit(this); });
    connect(p.mnuConsole, &QAction::triggered, this, &TfrmPlayWindow::ShowConsole);
    connect(p.mnuAddFavor, &QAction::triggered, this, &TfrmPlayWindow::AddFavourite);
    connect(p.mnuFavor, &QAction::triggered, this, &TfrmPlayWindow::OrganiseFavourites);
    connect(p.mnuCapture, &QAction::triggered, this, &TfrmPlayWindow::Capture);
}

void TfrmPlayWindow::EnableTools(bool on) {
    Panel1->EnableTools(on);
}

QByteArray TfrmPlayWindow::LastPickedWord() const {
    return wordClick_ ? wordClick_->LastPickedWord() : QByteArray();
}

void TfrmPlayWindow::Timer1Timer() {
    try {
        if (const std::optional<ShownSentence> shown = ticker_->Tick())
            Panel1->ShowSentence(*shown, console_.mnuHideWord->isChecked(), *pnlChiText);
    } catch (const std::exception&) {
        // A text that cannot be read, or the control between films: the next tick tries again.
    }
}

void TfrmPlayWindow::sbnUpClick() {
    if (!Timer1->isActive())
        return;
    try {
        ticker_->StepBack();
    } catch (const std::exception&) {
        // A damaged sentence on the way: the film stays where it is.
    }
}

void TfrmPlayWindow::sbnDownClick() {
    if (!Timer1->isActive())
        return;
    try {
        ticker_->StepForward();
    } catch (const std::exception&) {
        // A damaged sentence on the way: the film stays where it is.
    }
}

void TfrmPlayWindow::ForceRedisplay() {
    ShownIndex = -1;
}

void TfrmPlayWindow::sbnChiTextClick() {
    if (Panel1->sbnChiText->isChecked()) {
        pnlChiText->show();
        LayOutBand();
    } else {
        sbnDefChiTextClick();
    }
    ShownIndex = -1;
}

void TfrmPlayWindow::sbnDefChiTextClick() {
    if (Panel1->sbnChiText->isChecked())
        return;
    pnlChiText->setVisible(!Panel1->sbnDefChiText->isChecked());
    RunResizeHandler();
}

void TfrmPlayWindow::mnuHideWordToggled(bool on) {
    Panel1->sbnHideWord->setChecked(on);
    ShownIndex = -1;
}

void TfrmPlayWindow::mnuShowEngTextToggled(bool on) {
    if (!ActMovie1)
        return;
    const int panel = on ? PanelHeight : 0;
    movieAligned_ = false;
    Panel1->resize(width(), panel);
    resize(width(), ActMovie1->height() + panel);
    movieAligned_ = true;
    PlaceControls();
    RunResizeHandler();
}

void TfrmPlayWindow::mnuShowChiTextToggled(bool on) {
    pnlChiText->setVisible(!on);
    RunResizeHandler();
}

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
    EnableTools(true);
    Panel1->sbnListen->setEnabled(SubtitlesLoaded);
    Panel1->sbnTest->setEnabled(SubtitlesLoaded);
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
    ShowToolState(newState);
}

void TfrmPlayWindow::ShowToolState(int state) {
    if (state < TActiveMovie::Stopped || state > TActiveMovie::Running)
        return;
    Panel1->sbnPlay->setEnabled(state != TActiveMovie::Running);
    Panel1->sbnPause->setEnabled(state == TActiveMovie::Running);
    Panel1->sbnStop->setEnabled(state != TActiveMovie::Stopped);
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
    LayOutBand();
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

void TfrmPlayWindow::LayOutBand() {
    if (!pnlChiText->isHidden() && ActMovie1) {
        const BandGeometry band =
            ChineseBandGeometry(ActMovie1->height(), width(), height(), Panel1->height(),
                                Panel1->sbnChiText->isChecked());
        pnlChiText->setGeometry(band.Left, band.Top, band.Width, band.Height);
        pnlChiText->raise();
    }
    const int size = SubtitleFontSize(frameGeometry().width(), screen()->size().width());
    Panel1->SetFontSize(size);
    pnlChiText->SetFontSize(size + ChineseFontStep);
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

void TfrmPlayWindow::changeEvent(QEvent* event) {
    ConsolePlayWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && wordClick_)
        wordClick_->Reactivated();
}

void TfrmPlayWindow::closeEvent(QCloseEvent* event) {
    ConsolePlayWindow::closeEvent(event);
    console_.CloseFilm();
}

} // namespace tavora
