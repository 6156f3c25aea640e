#pragma once

#include "dictionary/GraphicControl.h"

#include <QPixmap>
#include <QString>

namespace tavora {

// A picture button that shows its down picture while pressed and its up picture when released;
// as a toggle, a click switches Value and the picture that stays on show.
class TMMBtn : public TGraphicControl {
    Q_OBJECT
public:
    enum ModeFlag { mbmToggle = 0x1 };
    Q_DECLARE_FLAGS(MBM_Mode, ModeFlag)

    explicit TMMBtn(QWidget* parent = nullptr);

    // A file of the wave folder the owner window may play on mouse down; the button never plays it.
    QString WaveName;

    MBM_Mode Mode() const { return mode_; }
    void SetMode(MBM_Mode mode) { mode_ = mode; }
    bool Value() const { return value_; }
    void SetValue(bool value) { value_ = value; }

    // Setting a picture shows the one that fits the button's state at rest.
    const QPixmap& DownPict() const { return downPict_; }
    void SetDownPict(const QPixmap& picture);
    const QPixmap& UpPict() const { return upPict_; }
    void SetUpPict(const QPixmap& picture);

    // Sizes the button to each non-empty picture it shows.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on) { autoSize_ = on; }

    // The picture on show; an empty one lets what lies under the button show through.
    const QPixmap& Picture() const { return picture_; }

protected:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
    void Click() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowPicture(const QPixmap& picture);
    const QPixmap& RestingPicture() const;

    MBM_Mode mode_;
    bool value_ = false;
    bool autoSize_ = false;
    QPixmap downPict_;
    QPixmap upPict_;
    QPixmap picture_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TMMBtn::MBM_Mode)

} // namespace tavora
