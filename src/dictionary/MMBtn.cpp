#include "dictionary/MMBtn.h"

#include <QPainter>

namespace tavora {

TMMBtn::TMMBtn(QWidget* parent) : TGraphicControl(parent) {}

void TMMBtn::SetDownPict(const QPixmap& picture) {
    downPict_ = picture.copy();
    ShowPicture(RestingPicture());
}

void TMMBtn::SetUpPict(const QPixmap& picture) {
    upPict_ = picture.copy();
    ShowPicture(RestingPicture());
}

const QPixmap& TMMBtn::RestingPicture() const {
    return mode_.testFlag(mbmToggle) && value_ ? downPict_ : upPict_;
}

void TMMBtn::ShowPicture(const QPixmap& picture) {
    picture_ = picture;
    if (autoSize_ && picture.width() > 0 && picture.height() > 0)
        resize(picture.size());
    repaint();
}

// A pressed toggle that is on shows the up picture: it is about to switch off.
void TMMBtn::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
    ShowPicture(mode_.testFlag(mbmToggle) && value_ ? upPict_ : downPict_);
    TGraphicControl::MouseDown(button, modifiers, x, y);
}

// The click has already switched a toggle's Value when the button is released.
void TMMBtn::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
    ShowPicture(RestingPicture());
    TGraphicControl::MouseUp(button, modifiers, x, y);
}

void TMMBtn::Click() {
    if (mode_.testFlag(mbmToggle))
        value_ = !value_;
    TGraphicControl::Click();
}

void TMMBtn::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

} // namespace tavora
