#pragma once

#include <QString>
#include <memory>

class QLocalServer;

namespace tavora {

// The per-user stand-in of looking for a top-level window by window class and caption: a running
// program holds a local-socket name made from the user, the class and the caption.
class SingleInstance {
public:
    // Takes the name while this object lives. A socket left behind by a program that crashed is
    // taken over; a live holder keeps it, and IsHeld() is then false.
    SingleInstance(const QString& windowClass, const QString& caption);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    bool IsHeld() const;

    // True when a program of this user holds the name.
    static bool IsRunning(const QString& windowClass, const QString& caption);
    // The socket path of the name (in the user's private runtime folder when there is one).
    static QString ServerName(const QString& windowClass, const QString& caption);

private:
    std::unique_ptr<QLocalServer> server_;
};

} // namespace tavora
