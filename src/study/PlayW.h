#pragma once

#include "core/SessionPlayWindow.h"
#include "study/FilmSettings.h"
#include "study/MetSentence.h"
#include "study/WordStatus.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QTimer;

namespace tavora {

class IVideoWindow;
class MovieClock;
class PlayWindowHost;
class PlayerSession;
class SubtitleSwitches;
class TActiveMovie;
class TChineseBand;
class TMLField;
class TSubTitle;
class TSubtitlePanel;
class TSubtitleTicker;
class TSentenceEndPause;
class TSubtitleWordClick;

// The classroom's window in which a film plays: the video control above the subtitle panel. One
// exists per open film; the session creates it and releases it when the film closes. It follows
// the classroom's subtitle switches and reaches the console only through its host.
class TfrmPlayWindow : public SessionPlayWindow {
    Q_OBJECT
public:
    TfrmPlayWindow(PlayerSession& session, PlayWindowHost& host, SubtitleSwitches& switches);
    ~TfrmPlayWindow() override;

    // SessionPlayWindow
    TActiveMovie* Movie() const override { return ActMovie1; }
    bool PlayerMissing() const override { return playerMissing_; }
    void OpenMovie(const QString& path) override;
    QString FilmKey() const override { return filmKey_; }
    void StopSubtitles() override;
    void FitToMovie(int extraHeight) override;
    void RunResizeHandler() override;

    // Follows the media controls: all fourteen tool buttons together, listening practice and
    // test only with subtitles.
    void EnableTools(bool on);
    // The subtitle tick: shows the sentence at the film position when it has changed, or pauses
    // the film where the sentence on display ends when "句末暫停" is checked.
    void Timer1Timer();
    // Previous and next sentence with English text (only while the tick runs).
    void sbnUpClick();
    void sbnDownClick();
    // The listening practice and test: the window hides and its tick stops while they run; the
    // play state, the position and the selection they found come back afterwards.
    void sbnListenClick();
    void sbnTestClick();
    // The subtitle preview: the English and Chinese lines of every sentence with English, shown
    // in the print preview and printed when the learner confirms. Nothing without subtitles or
    // a printer. The film and the tick are paused meanwhile and go on as before.
    void PreviewSubtitles();
    // Marks the learner's words in the English sentence and the listening practice's lines: kept
    // words not yet known in a colour of their own, with underlineUnknown every word not known
    // underlined. An empty statusOf marks nothing. The sentence on display is marked at once.
    void SetWordMarks(WordStatusOf statusOf, bool underlineUnknown);
    // The word the learner last clicked in the English sentence; empty before the first.
    QByteArray LastPickedWord() const;
    // The English sentence shown last, without hidden words; empty before the first.
    QByteArray ShownEnglish() const { return shownEnglish_; }
    // The sentence shown last, with its film, span and Chinese line; empty before the first.
    MetSentence ShownMetSentence() const;

    std::unique_ptr<TSubTitle> SubTitle;
    FilmSettings Film; // the registered values of the film, read by OpenMovie
    bool SubtitlesLoaded = false;
    int ShownIndex = -1;
    int PlayedTimes = 1;
    int PanelHeight = 0;

signals:
    // A word of the English sentence was clicked: the word to look up and where on the screen.
    void WordPicked(const QByteArray& word, const QPoint& globalPos);
    // The glossary button: the film's glossary file (in the program folder) and its chapter.
    void GlossaryRequested(const QString& file, int chapter);
    // A word was clicked in a sentence of the listening practice (Big5 word and sentence).
    void StudyWordPicked(const QByteArray& word, const QByteArray& sentence);
    // The listening test is to run now, modally, while the window is hidden.
    void TestRequested();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class PreviewRestorer;

    void LoadSubtitles();
    void OpenComplete();
    void FinishOpen();
    void ShowError(int code, const QString& description);
    void MouseDown(Qt::MouseButton button, int x, int y);
    void PlaceControls();
    void CreateSubtitleParts();
    void ConnectTools();
    void LayOutBand();
    void sbnChiTextClick();
    void sbnDefChiTextClick();
    void ForceRedisplay();
    void mnuHideWordToggled(bool on);
    void mnuShowEngTextToggled(bool on);
    void mnuShowChiTextToggled(bool on);
    void ShowToolState(int state);
    void RunHidden(const std::function<void()>& run);
    void AddKey(int key, void (PlayWindowHost::*command)());

    TActiveMovie* ActMovie1 = nullptr; // null when the control could not be created
    TSubtitlePanel* Panel1;            // the subtitle panel under the video
    TMLField* lblSubTitle;             // the English sentence, in Panel1
    TChineseBand* pnlChiText;          // the band over the bottom of the picture
    QLabel* lblChiText;                // the Chinese sentence, in pnlChiText
    QTimer* Timer1;                    // the subtitle tick, 100 ms
    IVideoWindow* VideoWindow = nullptr;

    PlayerSession& session_;
    PlayWindowHost& host_;
    SubtitleSwitches& switches_;
    std::unique_ptr<MovieClock> clock_;
    std::unique_ptr<TSubtitleTicker> ticker_;
    std::unique_ptr<TSentenceEndPause> endPause_;
    TSubtitleWordClick* wordClick_ = nullptr;
    bool playerMissing_ = false;
    bool movieAligned_ = true;
    QString filmKey_;
    QByteArray shownEnglish_;
    QByteArray shownChinese_;
    int shownSentenceIndex_ = -1;
};

} // namespace tavora
