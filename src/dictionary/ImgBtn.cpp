/*
 * Holds the pictures of an invisible button and has the back image paint them: PaintArea with a
 * picture shows it, with null it clears the area again. A plain button shows its pressed picture
 * from MouseDown to MouseUp, a toggle shows it through SetValue. Hover begins in MouseMove, which
 * makes this the back image's hot button, and ends in Leave.
 */
#include "dictionary/ImgBtn.h"

#include "dictionary/BackImg.h"

namespace tavora {

TImgBtn::TImgBtn(QWidget* parent) : TGraphicControl(parent) {}

QPoint TImgBtn::OwnPlace() const {
    if (!backImg_)
        return pos();
    // Going through global coordinates gives the right place even when the button is not a direct
    // child of the back image.
    return backImg_->mapFromGlobal(mapToGlobal(QPoint(0, 0)));
}

QPoint TImgBtn::DownPos() const {
    return downPos_.value_or(OwnPlace());
}

QPoint TImgBtn::EnterPos() const {
    return enterPos_.value_or(OwnPlace());
}

void TImgBtn::SetValue(bool value) {
    value_ = value;
    if (backImg_ && !mode_.testFlag(mbmNoEffect))
        backImg_->PaintArea(DownRect(), value ? &downBmp_ : nullptr);
}

void TImgBtn::SetDownBmp(const QPixmap& picture) {
    downBmp_ = picture.copy();
    if (autoSize_ && picture.width() > 0 && picture.height() > 0)
        resize(picture.size());
}

// Toggles are excluded because SetValue paints their picture; a release would otherwise wipe the
// picture of a toggle that is on.
bool TImgBtn::PaintsPresses() const {
    return backImg_ && !mode_.testFlag(mbmNoEffect) && !mode_.testFlag(mbmToggle) &&
           !downBmp_.isNull();
}

void TImgBtn::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
    TGraphicControl::MouseDown(button, modifiers, x, y);
    if (PaintsPresses())
        backImg_->PaintArea(DownRect(), &downBmp_);
}

void TImgBtn::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
    TGraphicControl::MouseUp(button, modifiers, x, y);
    if (PaintsPresses())
        backImg_->PaintArea(DownRect(), nullptr);
}

// Hover is painted once on entering; the back image takes it away again through Leave.
// The guarded back image is read once: for the compiler each read of a QPointer may be null.
void TImgBtn::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y) {
    TBackImg* backImg = backImg_;
    if (backImg && !mode_.testFlag(mbmNoEffect) && backImg->HotButton() != this) {
        // Being hot makes the test above fail on further moves, so the picture and OnMouseEnter
        // come once per visit.
        backImg->SetHotButton(this);
        if (!enterBmp_.isNull())
            backImg->PaintArea(EnterRect(), &enterBmp_);
        emit OnMouseEnter();
    }
    TGraphicControl::MouseMove(buttons, modifiers, x, y);
}

void TImgBtn::Leave() {
    if (mode_.testFlag(mbmNoEffect))
        return;
    if (backImg_ && !enterBmp_.isNull())
        backImg_->PaintArea(EnterRect(), nullptr);
    emit OnMouseLeave();
}

void TImgBtn::Click() {
    if (mode_.testFlag(mbmToggle))
        SetValue(!value_);
    TGraphicControl::Click();
}

} // namespace tavora
