#pragma once

#include "dictionary/GraphicControl.h"

#include <QPixmap>
#include <QPointer>
#include <optional>

namespace tavora {

class TBackImg;

// An invisible hot area on a TBackImg: it paints its hover picture into the back image while the
// mouse is on it and its pressed picture while it is held (or, as a toggle, while it is on), and
// restores the clean background afterwards. It draws nothing itself.
class TImgBtn : public TGraphicControl {
    Q_OBJECT
public:
    enum ModeFlag {
        mbmToggle = 0x1,   // a click switches Value, which shows or hides the pressed picture
        mbmNoEffect = 0x2, // never paints and never becomes hot: the owner paints its pictures
    };
    Q_DECLARE_FLAGS(IMGB_Mode, ModeFlag)

    explicit TImgBtn(QWidget* parent = nullptr);

    TBackImg* BackImg() const { return backImg_; }
    void SetBackImg(TBackImg* backImg) { backImg_ = backImg; }

    IMGB_Mode Mode() const { return mode_; }
    void SetMode(IMGB_Mode mode) { mode_ = mode; }

    // Stores the state and, on a back image and without mbmNoEffect, shows it there.
    bool Value() const { return value_; }
    void SetValue(bool value);

    const QPixmap& DownBmp() const { return downBmp_; }
    // Copies the picture; with AutoSize a picture of positive size sizes the button.
    void SetDownBmp(const QPixmap& picture);
    const QPixmap& EnterBmp() const { return enterBmp_; }
    void SetEnterBmp(const QPixmap& picture) { enterBmp_ = picture.copy(); }

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on) { autoSize_ = on; }

    // Where in the back image the pictures go. Until set, where the button itself lies.
    QPoint DownPos() const;
    void SetDownPos(QPoint at) { downPos_ = at; }
    QPoint EnterPos() const;
    void SetEnterPos(QPoint at) { enterPos_ = at; }
    QRect DownRect() const { return QRect(DownPos(), downBmp_.size()); }
    QRect EnterRect() const { return QRect(EnterPos(), enterBmp_.size()); }

    // The back image found another hot button, or the mouse moved onto the bare picture.
    void Leave();

signals:
    void OnMouseEnter();
    void OnMouseLeave();

protected:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x,
                   int y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
    void Click() override;

private:
    // Presses paint the pressed picture only for a plain button that has one.
    bool PaintsPresses() const;
    QPoint OwnPlace() const;

    QPointer<TBackImg> backImg_;
    QPixmap enterBmp_;
    QPixmap downBmp_;
    IMGB_Mode mode_;
    bool value_ = false;
    bool autoSize_ = false;
    std::optional<QPoint> downPos_;
    std::optional<QPoint> enterPos_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TImgBtn::IMGB_Mode)

} // namespace tavora
