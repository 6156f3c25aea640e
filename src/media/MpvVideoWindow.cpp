#include "media/MpvVideoWindow.h"

#include <stdexcept>

namespace tavora {
namespace {

void RequirePositive(int size) {
    if (size < 1)
        throw std::invalid_argument("a video window needs a size of at least one pixel");
}

} // namespace

MpvVideoWindow::MpvVideoWindow(QWidget* control) : control_(control) {}

int MpvVideoWindow::Width() const {
    return control_ ? control_->width() : 0;
}

int MpvVideoWindow::Height() const {
    return control_ ? control_->height() : 0;
}

void MpvVideoWindow::SetWidth(int width) {
    RequirePositive(width);
    if (control_ && control_->width() != width)
        control_->resize(width, control_->height());
}

void MpvVideoWindow::SetHeight(int height) {
    RequirePositive(height);
    if (control_ && control_->height() != height)
        control_->resize(control_->width(), height);
}

} // namespace tavora
