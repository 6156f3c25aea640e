#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace tavora {

// A frameless top-level window over the whole screen that shows the film's picture; Esc or a
// double click closes it (it then deletes itself).
class FullScreenView : public QWidget {
    Q_OBJECT
public:
    // `frame` gives the picture to paint; the owner calls update() when it changes.
    FullScreenView(QScreen* screen, std::function<QImage()> frame);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::function<QImage()> frame_;
};

} // namespace tavora
