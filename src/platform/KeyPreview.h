#pragma once

class QObject;
class QWidget;

namespace tavora {

// Key preview of a window: true when the watched object is the first to receive a key press (the
// focused widget, or else the active window) and lies in the window. The events its parents see
// afterwards are the same key again and give false.
bool IsFirstKeyReceiver(const QObject* watched, const QWidget* window);

} // namespace tavora
