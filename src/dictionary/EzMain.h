#pragma once

#include "dictionary/DictField.h"
#include "dictionary/LookupHistory.h"
#include "dictionary/SearchEngine.h"
#include "study/TextRun.h"

#include <QPixmap>
#include <QWidget>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRubberBand;
class QScrollBar;

namespace tavora {

class Dictionary;
class TMLField;
class TMMBtn;
class TPaintBox;

// The simple dictionary: incremental search in an edit box, a page of the nearest headwords on
// the left, the chosen entry on the right, a column splitter between them and the lookup history
// under a button. Lookups let pending events run once per headword, so typing, clicks, Esc and
// Close arrive while one runs: typing is caught by the running lookup, paging waits for it, Esc
// and Close ask it to stop. A closed window is freed; the next request makes a new one.
class TfrmEZMain : public QWidget, public LookupHistoryOwner {
    Q_OBJECT
public:
    static constexpr int HelpContext = 500;

    // Searches the dictionary's engine while it is open; clicks and typing make its sounds.
    explicit TfrmEZMain(Dictionary& dictionary, QWidget* parent = nullptr);
    ~TfrmEZMain() override;

    QLabel* imgBackGround;
    TMMBtn* btnHistory;
    TMLField* outSelect;
    TMLField* outMean;
    TPaintBox* imgColumn;
    QFrame* Bevel1;
    QLineEdit* inKeyin;
    QScrollBar* HSelScroll;
    QScrollBar* VMeanScroll;
    QPushButton* btnHelp;
    QPushButton* btnClose;

    // Shows the entry of the record in outMean.
    void ShowRecord(int32_t record);
    // Acts on line i of the page: a paging marker turns the page, any other line shows its
    // record and goes into the lookup history.
    void SelectLine(int i);
    // +1 the next page, -1 the previous one; nothing while a lookup runs.
    void TurnPage(int step);
    // Moves the splitter to x and lays both columns out again.
    void SetColumn(int x);
    // A line chosen in the lookup history: its text into the edit box without a search, and its
    // entry.
    void HistoryItemChosen(const TWordItem& item) override;

    // Closes and frees the window, at once, or when the running lookup has stopped.
    void Release();

    const std::vector<TWordItem>& Page() const { return PageItems; }
    int LinesOnPage() const { return PageCount; }
    bool IsBusy() const { return FormBusy; }

signals:
    // The window has closed for good (it is freed soon): the next request makes a new one.
    void Closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void ConnectControls();
    // The key preview of the whole window; true when the key is used up.
    bool PreviewKey(QObject* watched, const QKeyEvent& key);
    std::string EditText() const;
    TSearchEngine* Engine() const;
    // Asks the running page fill, if any, to stop.
    void CancelFill();
    void EndLookup();

    void inKeyinChange();
    // Searches the edit box's text, again and again while typing changes it.
    void SearchTyped();
    void inKeyinEnter();
    void ShowPage();
    void UpdateHSelScroll();
    void UpdateVMeanScroll();
    const TextRun* RunOfLine(int line) const;
    void outSelectMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void outSelectMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void outMeanMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void btnHistoryMouseDown();
    void imgColumnPaint(QPainter& canvas);
    void imgColumnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void imgColumnMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x,
                            int y);
    void imgColumnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void btnCloseClick();

    static constexpr int kMaxPageItems = 26;
    static constexpr int kNoDrag = -1;

    Dictionary& dictionary_;
    QPixmap background_;
    std::vector<TWordItem> PageItems = std::vector<TWordItem>(kMaxPageItems);
    int PageCount = 0;
    bool FormBusy = false;
    // Typing arrived while a lookup that does not watch the edit box ran: search it afterwards.
    bool typedWhileBusy_ = false;
    bool releaseWhenIdle_ = false;
    TDictField EntryField;
    // outSelect's tag: the line pressed last.
    int pressedLine_ = -1;
    // imgColumn's tag: the grab's x inside the splitter while dragging, else kNoDrag.
    int columnGrab_ = kNoDrag;
    QRect splitterRect_;
    QRubberBand* splitterOutline_;
};

} // namespace tavora
