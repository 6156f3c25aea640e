#pragma once

#include "dictionary/GraphicControl.h"

#include <QPixmap>
#include <QPointer>

namespace tavora {

class TImgBtn;

// A window-sized picture that picture buttons (TImgBtn) lying on it paint their pressed and hover
// looks into. It keeps a clean copy of the picture to restore what a button painted over.
class TBackImg : public TGraphicControl {
    Q_OBJECT
public:
    explicit TBackImg(QWidget* parent = nullptr);

    // The picture on show, with whatever buttons painted into it.
    const QPixmap& Bitmap() const { return bitmap_; }
    // Shows a copy of the picture and keeps it as the clean background.
    void SetBitmap(const QPixmap& picture);

    // Sizes the control to its picture whenever the picture is set.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);

    // Copies the top-left part of the picture, of r's size, into r; without a picture copies r
    // back from the clean background. Both the screen and Bitmap take the change; only r is
    // repainted.
    void PaintArea(const QRect& r, const QPixmap* picture);

    // The button under the mouse; a new hot button first makes the old one leave.
    TImgBtn* HotButton() const { return hot_; }
    void SetHotButton(TImgBtn* button);

protected:
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x,
                   int y) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BitmapChanged();

    QPixmap bitmap_;
    QPixmap clean_;
    bool autoSize_ = false;
    QPointer<TImgBtn> hot_;
};

} // namespace tavora
