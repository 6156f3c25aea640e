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

// Each reads the guarded pointer once: every read of a QPointer may be null for the compiler.
int MpvVideoWindow::Width() const {
    const QWidget* control = control_;
    return control ? control->width() : 0;
}

int MpvVideoWindow::Height() const {
    const QWidget* control = control_;
    return control ? control->height() : 0;
}

void MpvVideoWindow::SetWidth(int width) {
    RequirePositive(width);
    if (QWidget* control = control_; control && control->width() != width)
        control->resize(width, control->height());
}

void MpvVideoWindow::SetHeight(int height) {
    RequirePositive(height);
    if (QWidget* control = control_; control && control->height() != height)
        control->resize(control->width(), height);
}

} // namespace tavora
