#pragma once

#include "media/UiThreadWake.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <mpv/client.h>
#include <optional>

namespace tavora {

// One libmpv player handle set up for embedding: no window, key bindings, on-screen controller,
// terminal or scripts of its own; video goes to the render API; a file stays loaded and paused
// at its end. The audio output is $TAVORA_AUDIO ("null" in tests), libmpv's choice when unset or
// "auto". The wakeup callback only posts `onEvents` to the creating (user-interface) thread,
// which then takes the events with NextEvent.
class MpvClient {
public:
    // Throws std::runtime_error when libmpv cannot create or start a player.
    explicit MpvClient(std::function<void()> onEvents);
    ~MpvClient();
    MpvClient(const MpvClient&) = delete;
    MpvClient& operator=(const MpvClient&) = delete;

    mpv_handle* Handle() const { return handle_; }

    // The next pending event, or null when there is none.
    const mpv_event* NextEvent();

    // Loads the file (replacing any), returns its playlist entry id. Throws std::runtime_error.
    int64_t LoadFile(const QString& absolutePath);
    // Runs a command; throws std::runtime_error with libmpv's description when it fails.
    void Command(const QStringList& args);

    // Property writes throw std::runtime_error when refused.
    void SetFlag(const char* name, bool value);
    void SetDouble(const char* name, double value);
    std::optional<double> Double(const char* name) const;
    std::optional<int64_t> Int(const char* name) const;
    bool Flag(const char* name) const; // false when unavailable
    QString String(const char* name) const;
    void Observe(const char* name, mpv_format format);

private:
    static void Check(int error, const char* what);

    UiThreadWake wake_;
    mpv_handle* handle_ = nullptr;
};

} // namespace tavora
