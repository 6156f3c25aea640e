#pragma once

#include <QLoggingCategory>

// Each source folder logs through a category of its own ("tavora.<folder>"), declared in its
// <Folder>Log.h, so a user can turn one part's messages on or off with QT_LOGGING_RULES. Debug
// messages (what happens often and is expected, such as a tick that skips) are off by default.
namespace tavora {
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
} // namespace tavora
