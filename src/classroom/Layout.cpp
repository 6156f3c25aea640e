/*
 * Remembers one number in the registry and turns it into an arrangement of the console. Arrange
 * hides the controls that vary, lines up the chosen ones in two rows, sets the info panel's height
 * and then calls FitConsole, which gives the window the height of its rows and ends in PlaceRows.
 * The order counts, because each step reads positions or heights set by the step before.
 */
#include "classroom/Layout.h"

#include "classroom/Console.h"
#include "core/Discovery.h"
#include "platform/Registry.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>

namespace tavora {

namespace {

constexpr char PanelValue[] = "Panel";
constexpr int RightMargin = 5;

// Places the widgets one after the other from the left, each shown; returns the next left.
int PlaceInRow(const QList<QWidget*>& widgets, int left) {
    for (QWidget* widget : widgets) {
        widget->move(left, 0);
        widget->show();
        // Widgets touch each other: widths 30, 30 and 50 from 0 start at 0, 30 and 60, and 110 is
        // returned.
        left += widget->width();
    }
    return left;
}

} // namespace

int Layout::ReadPanel(bool classroomMode, bool& studyFeatures) {
    Registry registry;
    if (!registry.OpenKey(SettingsKey, false))
        return Standard;
    studyFeatures = classroomMode;
    // The number is not checked against Kind. In Arrange a value other than 0 and 2 gets the same
    // controls as Standard.
    return static_cast<int>(registry.TryReadInteger(PanelValue).value_or(Standard));
}

void Layout::WritePanel(int kind) {
    Registry registry;
    // The layout is only a convenience; the next run starts with the standard one.
    if (registry.OpenKey(SettingsKey, true))
        registry.TryWriteInteger(PanelValue, static_cast<uint32_t>(kind));
}

void Layout::Arrange(TfrmConsole& c, Kind kind) {
    const QList<QWidget*> optional{c.Panel6,
                                   c.sbnFirst,
                                   c.sbnPrev,
                                   c.sbnNext,
                                   c.sbnLast,
                                   c.Panel1,
                                   c.sbnFullScreen,
                                   c.sbnRepeat,
                                   c.Panel7,
                                   c.sbnGoToBookMark,
                                   c.sbnAddBookMark,
                                   c.sbnCapture,
                                   c.sbnSelectionStart,
                                   c.sbnSelectionEnd,
                                   c.sbnSelectionCancel,
                                   c.sbnGoTo};
    // PlaceInRow shows the chosen ones again, so a change from Advanced to Basic leaves no extra
    // button behind.
    for (QWidget* widget : optional)
        widget->hide();

    // List order is screen order from left to right, which is why Advanced is tested twice around
    // the group it shares with Standard.
    QList<QWidget*> row{c.sbnPlay, c.sbnPause, c.sbnStop, c.sbnRate};
    QList<QWidget*> lower;
    if (kind == Advanced)
        row << c.Panel6 << c.sbnFirst << c.sbnPrev << c.sbnNext << c.sbnLast;
    if (kind != Basic)
        row << c.Panel1 << c.sbnFullScreen << c.sbnRepeat;
    if (kind == Advanced)
        row << c.Panel7 << c.sbnGoToBookMark << c.sbnAddBookMark;
    row << c.Panel2 << c.Image1 << c.tbrVolumn << c.Image2 << c.pnlMsg;
    if (kind != Basic)
        lower << c.sbnCapture;
    if (kind == Advanced)
        lower << c.sbnSelectionStart << c.sbnSelectionEnd << c.sbnSelectionCancel << c.sbnGoTo;
    // The position bar must come last: PlaceRows stretches it from its left edge towards the end
    // of the row.
    lower << c.tbrPosition;
    PlaceInRow(row, 0);
    PlaceInRow(lower, 0);

    c.Panel8->setVisible(kind != Basic);
    // Hiding a widget does not change its height, and FitConsole adds up heights without asking
    // about visibility, so Basic needs the explicit 0.
    c.Panel8->setFixedHeight(kind == Basic ? 0 : c.SavedInfoHeight);
    FitConsole(c);
}

void Layout::FitConsole(TfrmConsole& c) {
    const int rows =
        c.Panel8->height() + c.ToolBar1->height() + c.ToolBar2->height() + c.ToolBar3->height();
    // The menu bar and the status bar keep their heights; the rows between them change.
    c.layout()->activate();
    // What the window needs besides its rows: 300 high with a central widget of 220 gives 80, so
    // rows of 150 make the window 230 high.
    const int frame = c.height() - c.centralWidget()->height();
    c.centralWidget()->setFixedHeight(rows);
    c.layout()->activate(); // the window's smallest height follows the rows
    c.resize(c.width(), frame + rows);
    PlaceRows(c);
}

void Layout::PlaceRows(TfrmConsole& c) {
    const int width = c.centralWidget()->width();
    int top = 0;
    for (QWidget* row : {static_cast<QWidget*>(c.Panel8), static_cast<QWidget*>(c.ToolBar1),
                         static_cast<QWidget*>(c.ToolBar2), static_cast<QWidget*>(c.ToolBar3)}) {
        row->setGeometry(0, top, width, row->height());
        top += row->height();
    }
    // Read after the loop, which has just given ToolBar3 its width. A row of 500 with the bar at
    // 40 leaves 455; a row too narrow gives 0 instead of a negative width.
    c.tbrPosition->resize(std::max(0, c.ToolBar3->width() - c.tbrPosition->x() - RightMargin),
                          c.tbrPosition->height());
}

} // namespace tavora
