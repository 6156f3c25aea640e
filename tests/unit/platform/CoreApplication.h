#pragma once

#include <QCoreApplication>

// Event-driven Qt classes (local sockets, processes, posted events) need an application object.
inline void EnsureCoreApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "platform-test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}
