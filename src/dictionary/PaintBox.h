#pragma once

#include "dictionary/GraphicControl.h"

class QPainter;

namespace tavora {

// A control whose owner does all the drawing, in its OnPaint handler.
class TPaintBox : public TGraphicControl {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);

signals:
    void OnPaint(QPainter& canvas);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavora
