#pragma once

#include "study/WordMarks.h"

#include <QFont>
#include <QFrame>
#include <QPoint>
#include <array>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QToolButton;

namespace tavora {

class TChineseBand;
class TMLField;
struct ShownSentence;

// The play window's subtitle panel under the picture: the English sentence in a text field and,
// below it, the row of fourteen tool buttons with the options menu of sbnConsole. The panel keeps
// its own controls in order (layout, check marks, the repeat-mode item); what the buttons do to
// the film is the play window's.
class TSubtitlePanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int DesignHeight = 87;
    static constexpr int ToolRowHeight = 31;
    static constexpr int ButtonSize = 25;
    static constexpr int ToolCount = 14;

    explicit TSubtitlePanel(QWidget* parent = nullptr);

    // Enables or disables all fourteen tool buttons together.
    void EnableTools(bool on);
    // Without a glossary the glossary button stays off and its hint says why.
    void OfferGlossary(bool has);
    // Shows the English sentence wrapped in the field with every line centred; empty clears it.
    void ShowEnglish(const QByteArray& text);
    // Marks the learner's words in the English sentence from now on, the one on display at once.
    void SetWordMarks(WordMarker marker);
    const WordMarker& WordMarks() const { return wordMarks_; }
    void SetFontSize(int points);
    // Displays a sentence the tick found: the English text (partly hidden when hideWords is on)
    // while sbnEngText is down, the Chinese text in the band while sbnChiText is down; each is
    // emptied otherwise.
    void ShowSentence(const ShownSentence& sentence, bool hideWords, TChineseBand& band);

    // Opens the options menu at PopupPoint (sbnConsole's click). Tool buttons the row has no room
    // for head the menu, so that every command stays in reach in a small window.
    void sbnConsoleClick();
    // Asks for any repeat count (mnuRepN): the check marks stay as they are.
    void mnuRepNClick();
    std::array<QToolButton*, ToolCount> Tools() const;

    // Last mouse position over sbnConsole or sbnOption, in the button's coordinates.
    QPoint PopupPoint;

signals:
    // mnuRep2, mnuRep3 or mnuRep5 chosen: the count is the item's tag.
    void RepeatCountChosen(int times);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The play window gives the tools and the options menu their work.
    friend class TfrmPlayWindow;

    TMLField* lblSubTitle;
    QFrame* pnlTools;
    QToolButton* sbnListen;
    QToolButton* sbnTest;
    QToolButton* sbnGlossary;
    QToolButton* sbnPlay;
    QToolButton* sbnPause;
    QToolButton* sbnStop;
    QToolButton* sbnUp;
    QToolButton* sbnDown;
    QToolButton* sbnOption;
    QToolButton* sbnEngText;
    QToolButton* sbnChiText;
    QToolButton* sbnDefChiText;
    QToolButton* sbnHideWord;
    QToolButton* sbnConsole;

    // The options menu.
    QMenu* PopupMenu2;
    QMenu* mnuSentRepCount;
    QAction* mnuRep2;
    QAction* mnuRep3;
    QAction* mnuRep5;
    QAction* mnuRepN;
    QAction* mnuSetHideWord;
    QAction* mnuAutoPause; // check item: pause the film at the end of each sentence
    QAction* mnuConsole;
    QAction* mnuAddFavor; // hidden: reached by F8 only
    QAction* mnuFavor;    // hidden: F9
    QAction* mnuCapture;  // hidden: F10
    // Hidden item whose check mark is the repeat mode; follows sbnOption.
    QAction* mnuRepeatSent;

    QToolButton* NewTool(const QString& name, const QString& hint, const QIcon& icon,
                         bool toggle = false, bool down = false);
    void CreateTools();
    // The field fills the panel above the tool row at its bottom.
    void PlaceControls();
    // The buttons left to right; when the row is too narrow for all, sbnConsole takes the last
    // place that fits and the buttons after it are hidden.
    void PlaceTools();
    // Menu items at the head of the options menu for the hidden tool buttons, made afresh.
    void FillOverflowItems();
    void CreateMenus();
    QAction* NewRepeatItem(const QString& name, const QString& caption, int tag,
                           const QString& hint);
    QAction* NewItem(const QString& name, const QString& caption, const QString& hint = {});

    QActionGroup* repeatCounts_;
    std::vector<QAction*> overflowItems_;
    QFont sentenceFont_; // the print the window's size asks for; a long sentence may get less
    WordMarker wordMarks_;
};

} // namespace tavora
