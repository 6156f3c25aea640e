#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>

class QLabel;
class QPushButton;
class QRubberBand;
class QTimer;

namespace tavora {

// The program's title, the maker's name, logo and contact lines, and a banner that scrolls one
// character to the left every 200 ms. It has no frame: the user drags it by any part of its
// surface; an outline follows the mouse and the box moves there when the button is released.
// Created, shown modally and freed on each use.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    static constexpr int TimerInterval = 200;
    static const QString BannerText; // the maker's line, three times

    explicit TfrmAbout(QWidget* parent = nullptr);
    ~TfrmAbout() override;

    static void Execute(QWidget* parent);

    void Timer1Timer();
    bool Dragging() const { return dragging_; }
    QRect DragRect() const { return dragRect_; }
    // The outline shown while dragging.
    QRubberBand* Outline() const { return outline_; }

    QLabel* imgLogo;
    QLabel* lblAppName;
    QLabel* lblMaker;
    QLabel* lblMsg;
    QPushButton* BitBtn1;
    QTimer* Timer1;

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool dragging_ = false;
    QPoint dragStart_; // where the drag began, in client coordinates
    QRect dragRect_;   // on the screen
    QRubberBand* outline_;
};

} // namespace tavora
