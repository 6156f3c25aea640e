#pragma once

#include "media/ActiveMovie.h"

#include <QPointer>

namespace tavora {

// The video window of a film with a picture: the area of the control the picture fills.
class MpvVideoWindow : public IVideoWindow {
public:
    explicit MpvVideoWindow(QWidget* control);

    int Width() const override;
    int Height() const override;
    // Throws std::invalid_argument for a size below 1.
    void SetWidth(int width) override;
    void SetHeight(int height) override;

private:
    QPointer<QWidget> control_;
};

} // namespace tavora
