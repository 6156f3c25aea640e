#pragma once

#include <QString>
#include <optional>

namespace tavora {

// Whether the playback control can play a file: it opens the file in a hidden, silent control
// and waits (running the event loop) until the control has opened it or reports an error.
class FilmProbe {
public:
    // The control's error message for the file, as a play window shows it; nothing when the
    // file opened.
    static std::optional<QString> ErrorOf(const QString& path);
};

} // namespace tavora
