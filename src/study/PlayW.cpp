/*
 * Plays a film in a window with its subtitles in a panel below and a band for the Chinese text.
 * OpenMovie loads the settings and subtitles and gives the path to the playback control;
 * OpenComplete then fits the window and starts Timer1 if there are subtitles. Each tick first lets
 * endPause_ hold the film, then asks ticker_ for a sentence to show. Setting ShownIndex to -1 has
 * the sentence shown anew. Without a playback control the clock, ticker, pause and word click are
 * not created, so code that needs them checks first or is reached only with a film.
 */
#include "study/PlayW.h"

#include "core/Discovery.h"
#include "core/MovieError.h"
#include "core/PlayWindowHost.h"
#include "core/PlayerSession.h"
#include "core/Startup.h"
#include "media/ActiveMovie.h"
#include "platform/Big5.h"
#include "platform/BusyCursor.h"
#include "platform/ErrorReport.h"
#include "platform/MessagePump.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"
#include "study/ChineseBand.h"
#include "study/FilmState.h"
#include "study/Hide.h"
#include "study/Listen.h"
#include "study/MLField.h"
#include "study/MovieClock.h"
#include "study/PrintText.h"
#include "study/PrnPreview.h"
#include "study/ReptTime.h"
#include "study/SentenceEndPause.h"
#include "study/StudyLog.h"
#include "study/StudySettings.h"
#include "study/SubTitle.h"
#include "study/SubtitleLayout.h"
#include "study/SubtitleLocation.h"
#include "study/SubtitlePanel.h"
#include "study/SubtitleSwitches.h"
#include "study/SubtitleTicker.h"
#include "study/SubtitleWordClick.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tavora {

namespace {

// Milliseconds; a new sentence can appear about a tenth of a second late.
constexpr int TickInterval = 100;
constexpr char AutoPauseValue[] = "AutoPause";

// A key that does not open or a value that cannot be read counts as off, a number other than 0 as
// on.
bool ReadAutoPause() {
    Registry registry;
    return registry.OpenKey(SettingsKey, false) &&
           registry.TryReadInteger(AutoPauseValue).value_or(0) != 0;
}

void WriteAutoPause(bool on) {
    Registry registry;
    // Only a convenience: the next film starts with the option as it was stored.
    if (registry.OpenKey(SettingsKey, true))
        registry.TryWriteInteger(AutoPauseValue, on ? 1 : 0);
}

} // namespace

TfrmPlayWindow::TfrmPlayWindow(PlayerSession& session, PlayWindowHost& host,
                               SubtitleSwitches& switches)
    : session_(session), host_(host), switches_(switches) {
    setObjectName("TfrmPlayWindow");
    setWindowTitle("播放視窗");
    Panel1 = new TSubtitlePanel(this);
    lblSubTitle = Panel1->lblSubTitle;
    EnableTools(false);
    // Kept before the panel may be shrunk to nothing below; mnuShowEngTextToggled needs it to
    // bring the panel back.
    PanelHeight = Panel1->height();
    pnlChiText = new TChineseBand(this);
    lblChiText = pnlChiText->lblChiText;
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(TickInterval);

    try {
        ActMovie1 = new TActiveMovie(this);
        ActMovie1->setObjectName("ActMovie1");
    } catch (const std::exception& error) {
        // The window is still built, with ActMovie1 left null, which the checks for it further on
        // rely on.
        qCWarning(lcStudy) << "no playback control:" << error.what();
        playerMissing_ = true;
    }
    if (ActMovie1) {
        // Over a picture in a window of its own, the band must be a window too to be seen.
        if (ActMovie1->testAttribute(Qt::WA_NativeWindow))
            pnlChiText->setAttribute(Qt::WA_NativeWindow);
        ActMovie1->move(0, 0);
        ActMovie1->SetShowControls(false);
        ActMovie1->SetShowDisplay(false);
        ActMovie1->SetShowPositionControls(false);
        ActMovie1->SetShowSelectionControls(false);
        ActMovie1->SetShowTracker(false);
        ActMovie1->SetEnableContextMenu(false);
        connect(ActMovie1, &TActiveMovie::OnMouseDown, this,
                Guarded(this, &TfrmPlayWindow::MouseDown));
        connect(ActMovie1, &TActiveMovie::OnOpenComplete, this,
                Guarded(this, &TfrmPlayWindow::OpenComplete));
        connect(&session_, &PlayerSession::StateChanged, this, &TfrmPlayWindow::ShowToolState);
        connect(&session_, &PlayerSession::MediaControlsEnabledChanged, this,
                &TfrmPlayWindow::EnableTools);
        // The signal carries a bool by reference, which a queued call could not deliver. ShowError
        // itself puts the message box off.
        connect(
            ActMovie1, &TActiveMovie::OnError, this,
            [this](int16_t code, const QString& description, const QString&, bool&) {
                ShowError(code, description);
            },
            Qt::DirectConnection);
    }

    // With a console 200 pixels high the window's top goes to 160.
    move(0, static_cast<int>(host_.ConsoleWindow()->frameGeometry().height() * 0.8));
    Panel1->setVisible(Startup.StudyFeatures);
    if (Startup.StudyFeatures) {
        // A checked mnuShowChiText hides the band, here as in mnuShowChiTextToggled.
        pnlChiText->setVisible(!switches_.mnuShowChiText->isChecked());
    } else {
        // At height 0 the panel takes no room, and PlaceControls leaves the whole window to the
        // film.
        Panel1->resize(Panel1->width(), 0);
        pnlChiText->hide();
    }

    Study.RepeatTimes = 2;
    PlayedTimes = 1;
    // Must exist before CreateSubtitleParts, which builds the ticker and the pause on it.
    SubTitle = std::make_unique<TSubTitle>();
    CreateSubtitleParts();

    AddKey(Qt::Key_F8, &PlayWindowHost::AddFavourite);
    AddKey(Qt::Key_F9, &PlayWindowHost::OrganiseFavourites);
    AddKey(Qt::Key_F10, &PlayWindowHost::Capture);
    AddKey(Qt::Key_F11, &PlayWindowHost::ShowConsole);
    PlaceControls();
}

TfrmPlayWindow::~TfrmPlayWindow() = default;

void TfrmPlayWindow::CreateSubtitleParts() {
    connect(Timer1, &QTimer::timeout, this, &TfrmPlayWindow::Timer1Timer);
    if (ActMovie1) {
        clock_ = std::make_unique<MovieClock>(*ActMovie1);
        ticker_ = std::make_unique<TSubtitleTicker>(*SubTitle, *clock_, ShownIndex, PlayedTimes);
        endPause_ = std::make_unique<TSentenceEndPause>(*SubTitle);
        wordClick_ = new TSubtitleWordClick(*lblSubTitle, *ActMovie1, this);
        connect(lblSubTitle, &TMLField::OnMouseDown, wordClick_,
                [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                    wordClick_->MouseDown(button, x, y);
                });
        connect(wordClick_, &TSubtitleWordClick::WordPicked, this, &TfrmPlayWindow::WordPicked);
    }
    // Comes after the ticker and the pause are made, since the repeat and pause options are
    // connected only if they exist.
    ConnectTools();
    // The switch outlives the film: the button starts in its state.
    Panel1->sbnHideWord->setChecked(switches_.mnuHideWord->isChecked());
    connect(switches_.mnuHideWord, &QAction::toggled, this, &TfrmPlayWindow::mnuHideWordToggled);
    connect(switches_.mnuShowEngText, &QAction::toggled, this,
            &TfrmPlayWindow::mnuShowEngTextToggled);
    connect(switches_.mnuShowChiText, &QAction::toggled, this,
            &TfrmPlayWindow::mnuShowChiTextToggled);
}

void TfrmPlayWindow::ConnectTools() {
    TSubtitlePanel& p = *Panel1;
    // Drops the checked flag that clicked() carries, so the handlers below need no parameter.
    auto onClick = [this](QToolButton* button, auto handler) {
        connect(button, &QToolButton::clicked, this, Guarded([handler](bool) { handler(); }));
    };
    onClick(p.sbnPlay, [this] { session_.Play(); });
    onClick(p.sbnPause, [this] { session_.Pause(); });
    onClick(p.sbnStop, [this] { session_.Stop(); });
    onClick(p.sbnUp, [this] { sbnUpClick(); });
    onClick(p.sbnDown, [this] { sbnDownClick(); });
    onClick(p.sbnListen, [this] { sbnListenClick(); });
    onClick(p.sbnTest, [this] { sbnTestClick(); });
    onClick(p.sbnEngText, [this] { ForceRedisplay(); });
    onClick(p.sbnChiText, [this] { sbnChiTextClick(); });
    onClick(p.sbnDefChiText, [this] { sbnDefChiTextClick(); });
    // The button changes the menu switch and not the display; mnuHideWordToggled then follows the
    // switch, so both stay in one state wherever the change began.
    onClick(p.sbnHideWord, [this] { switches_.mnuHideWord->toggle(); });
    onClick(p.sbnGlossary,
            [this] { emit GlossaryRequested(Film.GlossaryFile, Film.GlossaryChapter); });
    if (ticker_) {
        connect(p.mnuRepeatSent, &QAction::toggled, this,
                [this](bool on) { ticker_->RepeatMode = on; });
        connect(&p, &TSubtitlePanel::RepeatCountChosen, this,
                [this](int times) { ticker_->ChooseRepeatCount(times); });
        // Set before toggled is connected, so reading the option does not write it back; for the
        // same reason the pause has to be given its state by hand.
        p.mnuAutoPause->setChecked(ReadAutoPause());
        endPause_->On = p.mnuAutoPause->isChecked();
        connect(p.mnuAutoPause, &QAction::toggled, this, [this](bool on) {
            endPause_->On = on;
            WriteAutoPause(on);
        });
    }
    connect(p.mnuSetHideWord, &QAction::triggered, this, [this] { TfrmSetHide::Edit(this); });
    connect(p.mnuConsole, &QAction::triggered, this,
            Guarded([this](bool) { host_.ShowConsole(); }));
    connect(p.mnuAddFavor, &QAction::triggered, this,
            Guarded([this](bool) { host_.AddFavourite(); }));
    connect(p.mnuFavor, &QAction::triggered, this,
            Guarded([this](bool) { host_.OrganiseFavourites(); }));
    connect(p.mnuCapture, &QAction::triggered, this, Guarded([this](bool) { host_.Capture(); }));
}

void TfrmPlayWindow::EnableTools(bool on) {
    Panel1->EnableTools(on);
    // The panel has just switched its tools on together; the practice and the test are then held
    // back if the film has no subtitles.
    if (on) {
        Panel1->sbnListen->setEnabled(SubtitlesLoaded);
        Panel1->sbnTest->setEnabled(SubtitlesLoaded);
    }
    // A film of the learner's own has no glossary: nothing to open.
    Panel1->OfferGlossary(!Film.GlossaryFile.isEmpty());
}

QByteArray TfrmPlayWindow::LastPickedWord() const {
    return wordClick_ ? wordClick_->LastPickedWord() : QByteArray();
}

// Puts together the sentence last shown and its span in the film. A start of 12.5 and a next start
// of 15.25 seconds give 12500 and 15250; the last sentence ends with the film.
MetSentence TfrmPlayWindow::ShownMetSentence() const {
    MetSentence met{.FilmKey = filmKey_,
                    .English = Big5ToUnicode(shownEnglish_),
                    .Chinese = Big5ToUnicode(shownChinese_)};
    const int index = shownSentenceIndex_;
    // Without a valid sentence the texts are returned with both times 0, so HasSpan is false.
    if (!SubTitle || index < 0 || index >= SubTitle->Count())
        return met;
    const std::vector<SubtitleEntry>& entries = SubTitle->Entries();
    const double start = entries[static_cast<size_t>(index)].Start;
    const double end = index + 1 < SubTitle->Count() ? entries[static_cast<size_t>(index) + 1].Start
                                                     : session_.Duration();
    met.StartMs = std::llround(start * 1000);
    // An end before the start, as when the film is shorter than its subtitles, is raised to the
    // start and so counts as no span.
    met.EndMs = std::max(met.StartMs, std::llround(end * 1000));
    return met;
}

// Timer1 is started where a film with subtitles is open, so the control and the parts built on it
// are used here without a check.
void TfrmPlayWindow::Timer1Timer() {
    try {
        const bool running = ActMovie1->CurrentState() == TActiveMovie::Running;
        const std::optional<double> hold = endPause_->Tick(clock_->CurrentPosition(), running,
                                                           ShownIndex, ticker_->GoesOnAfterShown());
        // The pause is asked before the ticker, and the return skips the ticker, so the sentence
        // just heard stays on display. The position is set once the film no longer runs.
        if (hold) {
            session_.Pause();
            clock_->SetCurrentPosition(*hold);
            return;
        }
        if (const std::optional<ShownSentence> shown = ticker_->Tick()) {
            Panel1->ShowSentence(*shown, switches_.mnuHideWord->isChecked(), *pnlChiText);
            // Remembered for ShownMetSentence, which may be asked long after this tick.
            shownEnglish_ = shown->English;
            shownChinese_ = shown->Chinese;
            shownSentenceIndex_ = shown->Index;
        }
    } catch (const std::exception& error) {
        // A text that cannot be read, or the control between films: the next tick tries again.
        qCDebug(lcStudy) << "subtitle tick skipped:" << error.what();
    }
}

void TfrmPlayWindow::sbnUpClick() {
    // A running tick means a film with subtitles is open, so the ticker and the pause exist.
    if (!Timer1->isActive())
        return;
    try {
        // The pause is told only of a step that was really made, so it does not go by the old
        // position.
        if (ticker_->StepBack())
            endPause_->FilmMoved();
    } catch (const std::exception& error) {
        // A damaged sentence on the way: the film stays where it is.
        qCWarning(lcStudy) << "step to the previous sentence failed:" << error.what();
    }
}

void TfrmPlayWindow::sbnDownClick() {
    if (!Timer1->isActive())
        return;
    try {
        if (ticker_->StepForward())
            endPause_->FilmMoved();
    } catch (const std::exception& error) {
        // A damaged sentence on the way: the film stays where it is.
        qCWarning(lcStudy) << "step to the next sentence failed:" << error.what();
    }
}

void TfrmPlayWindow::sbnListenClick() {
    // The practice exists only inside Execute, so this callback is the place to reach it: its
    // picked words go on as this window's own signal, and it gets the same word marks as the
    // panel.
    RunHidden([this] {
        TfrmListen::Execute(session_, *SubTitle, [this](TfrmListen& practice) {
            connect(&practice, &TfrmListen::WordPicked, this, &TfrmPlayWindow::StudyWordPicked);
            practice.SetWordMarks(Panel1->WordMarks());
        });
    });
    PumpMessages();
}

void TfrmPlayWindow::SetWordMarks(WordStatusOf statusOf, bool underlineUnknown) {
    Panel1->SetWordMarks(WordMarker(std::move(statusOf), underlineUnknown));
}

void TfrmPlayWindow::sbnTestClick() {
    // The window comes back as soon as the signal returns, so the test has to run to its end
    // inside a directly connected slot.
    RunHidden([this] { emit TestRequested(); });
}

void TfrmPlayWindow::RunHidden(const std::function<void()>& run) {
    if (!ActMovie1 || !SubtitlesLoaded)
        return;
    // Stopped before anything else, so that no tick pauses or moves the film while another window
    // uses it.
    Timer1->stop();
    // Taken before the pause below, so a film that was running is noted as running and put back
    // so.
    const FilmState found = FilmState::Of(*ActMovie1);
    if (found.State == TActiveMovie::Running)
        ActMovie1->Pause();
    hide();
    // Lets the hiding take effect before the study window comes up.
    PumpMessages();
    // However the study window is left, the play window comes back with its film as it was, its
    // tick and its tools; unless the film closed meanwhile, which takes the window with it.
    const QPointer<TfrmPlayWindow> alive(this);
    struct Restore {
        const QPointer<TfrmPlayWindow>& window;
        const FilmState& found;
        ~Restore() {
            // Read once: the guarded pointer is checked and used as the same value.
            TfrmPlayWindow* const shown = window.data();
            // Nothing is put back if the window is gone, the session has another play window, or
            // its film is closed.
            if (!shown || shown->session_.PlayWindow() != shown || !shown->session_.HasFilm())
                return;
            shown->endPause_->SetListening(false);
            // An exception leaving a destructor would end the program, so a failure is logged and
            // the window still comes back.
            try {
                found.RestoreTo(*shown->ActMovie1);
            } catch (const std::exception& error) {
                qCWarning(lcStudy) << "the film's state could not be put back:" << error.what();
            }
            shown->ShownIndex = -1;
            shown->Timer1->start();
            shown->show();
        }
    };
    endPause_->SetListening(true);
    // Declared after the two values it refers to, so it is destroyed before them, also when run()
    // throws.
    const Restore restore{alive, found};
    run();
}

void TfrmPlayWindow::ForceRedisplay() {
    ShownIndex = -1;
}

// Pressed, this button shows the band whatever sbnDefChiText says; released, it leaves the choice
// to that button again.
void TfrmPlayWindow::sbnChiTextClick() {
    if (Panel1->sbnChiText->isChecked()) {
        pnlChiText->show();
        // Laid out after show(), because LayOutBand does not place a hidden band.
        LayOutBand();
    } else {
        sbnDefChiTextClick();
    }
    ShownIndex = -1;
}

void TfrmPlayWindow::sbnDefChiTextClick() {
    if (Panel1->sbnChiText->isChecked())
        return;
    // A pressed sbnDefChiText hides the band.
    pnlChiText->setVisible(!Panel1->sbnDefChiText->isChecked());
    RunResizeHandler();
}

void TfrmPlayWindow::mnuHideWordToggled(bool on) {
    // setChecked does not emit clicked, so the button does not toggle the switch back.
    Panel1->sbnHideWord->setChecked(on);
    ShownIndex = -1;
}

void TfrmPlayWindow::mnuShowEngTextToggled(bool on) {
    if (!ActMovie1)
        return;
    const int panel = on ? PanelHeight : 0;
    // While the window changes height, its resize handling must not stretch the film. With a film
    // 480 high and a panel of 90, the window goes between 570 and 480 and the film stays 480.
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

void TfrmPlayWindow::AddKey(int key, void (PlayWindowHost::*command)()) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    connect(shortcut, &QShortcut::activated, this,
            Guarded([this, command] { (host_.*command)(); }));
}

void TfrmPlayWindow::OpenMovie(const QString& path) {
    // Cleared first, so a film without subtitles does not go by those of the film before.
    SubtitlesLoaded = false;
    show();
    filmKey_ = OpenedFilmKey(path);
    // Outside the classroom, or without a key, the settings stay empty instead of keeping the
    // previous film's title and glossary.
    Film.Reset();
    if (Startup.ClassroomMode && !filmKey_.isEmpty())
        Film = FilmSettings::Read(filmKey_);
    // Done before the control gets the path, because FinishOpen decides by SubtitlesLoaded whether
    // to start the tick.
    LoadSubtitles();

    ActMovie1->hide();
    ActMovie1->SetFileName(path);
    ActMovie1->show();
}

void TfrmPlayWindow::LoadSubtitles() {
    // Isn't tied to the window being shown: isHidden() is true only if the panel itself was
    // hidden, as it is without the study features.
    if (Panel1->isHidden() || Film.SubtitlePath.isEmpty())
        return;
    // A value leading outside the subtitles' folders names no subtitles.
    const std::optional<QString> base = SubtitleBasePath(Film.SubtitlePath, ProgramDir());
    if (!base)
        return;
    try {
        SubTitle->Open(*base);
        SubTitle->Load();
        // Set only after both steps, so a file that opens but fails to load counts as no
        // subtitles.
        SubtitlesLoaded = true;
    } catch (const std::exception& error) {
        // A film without readable subtitles plays without them.
        qCWarning(lcStudy) << "subtitles" << *base << "not loaded:" << error.what();
        SubtitlesLoaded = false;
    }
}

void TfrmPlayWindow::OpenComplete() {
    try {
        FinishOpen();
    } catch (...) {
        // The film stays usable: the console's controls and the tool buttons come back on.
        session_.EnableMediaControls(true);
        throw;
    }
}

void TfrmPlayWindow::FinishOpen() {
    session_.BeginOpenComplete();
    setWindowTitle(Film.FilmTitle.isEmpty() ? ActMovie1->FileName() : "Tavora - " + Film.FilmTitle);

    ActMovie1->SetMovieWindowSize(0);
    // Follows the sizing of the picture, from which the window takes its own size.
    FitToMovie(1);
    TFilterGraph* graph = ActMovie1->FilterGraph();
    // Without a graph this is null, and RunResizeHandler then leaves the picture alone.
    VideoWindow = graph ? graph->QueryVideoWindow() : nullptr;

    const QSize screenSize = screen()->size();
    const QSize frame = frameGeometry().size();
    // Centres the window: on a screen 1920 wide, a frame of 800 starts at 560.
    move(static_cast<int>((screenSize.width() - frame.width()) * 0.5),
         static_cast<int>((screenSize.height() - frame.height()) * 0.5));

    ShownIndex = -1;
    // The other branch also ends a tick still running from the film before.
    if (SubtitlesLoaded)
        Timer1->start();
    else
        Timer1->stop();

    session_.EndOpenComplete();
    raise();
    activateWindow();
}

void TfrmPlayWindow::ShowToolState(int state) {
    // Leaves the buttons alone for values outside the known states. Stopped enables Play alone,
    // Running enables Pause and Stop, and a state between them Play and Stop.
    if (state < TActiveMovie::Stopped || state > TActiveMovie::Running)
        return;
    Panel1->sbnPlay->setEnabled(state != TActiveMovie::Running);
    Panel1->sbnPause->setEnabled(state == TActiveMovie::Running);
    Panel1->sbnStop->setEnabled(state != TActiveMovie::Stopped);
}

void TfrmPlayWindow::ShowError(int code, const QString& description) {
    // Shown once the control has finished reporting, so that its events do not nest in the box.
    QTimer::singleShot(0, this, [this, message = MovieErrorMessage(code, description)] {
        QMessageBox::information(this, ApplicationTitle, message);
    });
}

void TfrmPlayWindow::MouseDown(Qt::MouseButton button, int x, int y) {
    // The point counts from the control's corner, so the control and not the window turns it into
    // a screen position.
    host_.FilmMouseDown(button, ActMovie1->mapToGlobal(QPoint(x, y)));
}

void TfrmPlayWindow::StopSubtitles() {
    // Clearing the flag also keeps the practice, the test and the print preview from starting.
    SubtitlesLoaded = false;
    Timer1->stop();
}

void TfrmPlayWindow::FitToMovie(int extraHeight) {
    movieAligned_ = false;
    // With movieAligned_ off, resizing the window leaves the film's size alone. A film 480 high, a
    // panel of 90 and 1 extra make 571, and PlaceControls then gives the film the remaining 481.
    resize(ActMovie1->width(), ActMovie1->height() + Panel1->height() + extraHeight);
    movieAligned_ = true;
    PlaceControls();
}

void TfrmPlayWindow::RunResizeHandler() {
    LayOutBand();
    // The fonts may have changed with the width, so the sentence has to be set again.
    ShownIndex = -1;
    if (VideoWindow) {
        try {
            VideoWindow->SetWidth(ActMovie1->width());
            VideoWindow->SetHeight(ActMovie1->height());
        } catch (const std::exception& error) {
            // A film with sound only has no picture to size.
            qCDebug(lcStudy) << "no picture to size:" << error.what();
        }
    }
}

// Needs the film and the panel in their final places, so resizeEvent calls PlaceControls first.
// The fonts are set even while the band is hidden.
void TfrmPlayWindow::LayOutBand() {
    if (!pnlChiText->isHidden() && ActMovie1) {
        const BandGeometry band =
            ChineseBandGeometry(ActMovie1->height(), width(), height(), Panel1->height(),
                                Panel1->sbnChiText->isChecked());
        pnlChiText->setGeometry(band.Left, band.Top, band.Width, band.Height);
        // Keeps the band above the film, which it may overlap.
        pnlChiText->raise();
    }
    const int size = SubtitleFontSize(frameGeometry().width(), screen()->size().width());
    Panel1->SetFontSize(size);
    pnlChiText->SetFontSize(size + ChineseFontStep);
}

// Puts the panel at the bottom and the film above it: in a window 600 high, a panel of 90 starts
// at 510. The film is left out while the window is being fitted to it.
void TfrmPlayWindow::PlaceControls() {
    const int panel = Panel1->height();
    Panel1->setGeometry(0, height() - panel, width(), panel);
    if (ActMovie1 && movieAligned_)
        ActMovie1->setGeometry(0, 0, width(), height() - panel);
}

bool TfrmPlayWindow::event(QEvent* event) {
    // The hints of the buttons and of the menu items rise to the window; the console shows them.
    if (event->type() == QEvent::StatusTip) {
        host_.ShowHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return SessionPlayWindow::event(event);
}

void TfrmPlayWindow::resizeEvent(QResizeEvent* event) {
    SessionPlayWindow::resizeEvent(event);
    PlaceControls();
    RunResizeHandler();
}

void TfrmPlayWindow::changeEvent(QEvent* event) {
    SessionPlayWindow::changeEvent(event);
    // Change events can arrive while the window is still being built, or without a playback
    // control, when wordClick_ is null.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && wordClick_)
        wordClick_->Reactivated();
}

void TfrmPlayWindow::closeEvent(QCloseEvent* event) {
    SessionPlayWindow::closeEvent(event);
    // Closing the window ends the session's film too.
    session_.Close();
}

// Puts the play window back as it was before the preview, however the preview ends: the shown
// sentence, the film running, the tick, and the printer object discarded.
class TfrmPlayWindow::PreviewRestorer {
public:
    // The tick and the film's state are read before the timer is stopped here and before the
    // caller pauses the film.
    PreviewRestorer(TfrmPlayWindow& window, PlayerSession& session)
        : window_(window), session_(session), ticking_(window.Timer1->isActive()),
          shownIndex_(window.ShownIndex),
          running_(window.ActMovie1 && window.ActMovie1->CurrentState() == TActiveMovie::Running) {
        window.Timer1->stop();
    }
    ~PreviewRestorer() {
        // Put back before the tick starts again, so the first tick goes by the sentence from
        // before the preview.
        window_.ShownIndex = shownIndex_;
        if (running_)
            session_.Play();
        SubtitlePrinter.reset();
        if (ticking_)
            window_.Timer1->start();
    }
    // A second copy would start the film and the tick twice.
    PreviewRestorer(const PreviewRestorer&) = delete;
    PreviewRestorer& operator=(const PreviewRestorer&) = delete;
    bool WasRunning() const { return running_; }

private:
    TfrmPlayWindow& window_;
    PlayerSession& session_;
    bool ticking_;
    int shownIndex_;
    bool running_;
};

void TfrmPlayWindow::PreviewSubtitles() {
    if (!SubtitlesLoaded || !PrinterReady(this))
        return;
    // Made only after the checks above, so a refused preview leaves the film and the tick
    // untouched.
    PreviewRestorer restorer(*this, session_);
    QByteArray text;
    {
        // The block ends the busy cursor before the preview opens.
        BusyCursor busy;
        if (restorer.WasRunning())
            session_.Pause();
        text = SubtitlePrintText(*SubTitle);
    }
    PrnPreview(this).setWindowTitle(QStringLiteral("預覽字幕"));
    // Printing still happens with the film paused, as the restorer acts only when this method
    // ends.
    if (ShowPrintPreview(text))
        PrintSubtitles(text, Film.FilmTitle, this);
}

} // namespace tavora
