#pragma once

#include "dictionary/DictField.h"
#include "study/WordStatus.h"

#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QRubberBand;

namespace tavora {

class TMLField;

// Where the pop-up takes the mouse position and the screen from; tests replace them.
struct PopUpScreen {
    std::function<QPoint()> CursorPos;            // in screen pixels
    std::function<QRect(const QPoint&)> ScreenAt; // the screen holding a point
    static PopUpScreen System();
};

// The pop-up's width for an entry text of `length` bytes: longer entries get wider windows.
int PopUpWidth(qsizetype length);

// The small window that shows a looked-up word's entry near the mouse. A click on it closes it,
// a drag moves it (an outline follows the mouse, the window moves on release), and it closes as
// soon as another window becomes active. It never takes the keyboard: the window the word was
// clicked in keeps its keys while the meaning is up, and Esc there puts the meaning away.
class TfrmPopUp : public QFrame {
    Q_OBJECT
public:
    explicit TfrmPopUp(QWidget* parent = nullptr);
    ~TfrmPopUp() override;

    void SetScreen(PopUpScreen screen) { screen_ = std::move(screen); }

    // Lays the entry out at the pop-up's width for its length, centred on the screen, below the
    // mouse in the upper half of the screen and above it in the lower half; shows the window in
    // front.
    void ShowEntry(const QByteArray& headword, const QByteArray& entry);

    // The row of notebook status buttons under the entry, for while the notebook is on: the
    // word's status checked, none for a word not kept. Called before ShowEntry, which makes room
    // for the row.
    void ShowStatusButtons(std::optional<WordStatus> current);
    void HideStatusButtons();

    TMLField* outMean;

    // Space below the last line, and between the window and the mouse.
    static constexpr int kBottomMargin = 10;
    static constexpr int kMouseGap = 8;

signals:
    // A status button was pressed; the button stays checked.
    void StatusChosen(WordStatus status);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void outMeanMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void outMeanMouseMove(Qt::KeyboardModifiers modifiers, int x, int y);
    void outMeanClick();
    void outMeanMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void EndDrag();
    void PlaceAt(const QPoint& cursor, const QRect& screen, int width, int height);
    void FocusWindowChanged(QWindow* window);
    void LayOutContents();
    int StatusRowHeight() const;

    enum { kNoDrag = -1, kDragging = 0 };

    PopUpScreen screen_ = PopUpScreen::System();
    TDictField dictField_;
    // The drag outline is a window of its own, without a parent.
    std::unique_ptr<QRubberBand> outline_;
    QRect dragRect_;
    QPoint grab_;
    int dragState_ = kNoDrag;
    // The window that had the keyboard when the meaning came up; another taking it closes us.
    QPointer<QWindow> keyboardWindow_;
    QWidget* pnlStatus_;
    QButtonGroup* statusButtons_;
};

} // namespace tavora
